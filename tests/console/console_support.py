"""Real parts for the web console's browser tests: a configuration directory in the program's own
file format, loopback displays that keep every byte, the real vorlix-headless, and headless
Chromium through chromedriver."""

import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

# What the test runner takes as a skipped test.
SKIPPED = 77


def wait_until(condition, seconds=10.0, step=0.05):
    """The first true result of `condition` within `seconds`; None after."""
    end = time.monotonic() + seconds
    while True:
        result = condition()
        if result or time.monotonic() > end:
            return result
        time.sleep(step)


class LoopbackDisplay:
    """A display on a free loopback port: accepts every connection and keeps what it is sent."""

    def __init__(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(4)
        self.listener.settimeout(0.1)
        self.lock = threading.Lock()
        self.bytes = b""
        self.stopping = False
        self.connections = []
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    @property
    def address(self):
        return "127.0.0.1:%d" % self.listener.getsockname()[1]

    def received(self):
        with self.lock:
            return self.bytes.decode("latin-1")

    def wait_for(self, text, seconds=10.0):
        return wait_until(lambda: text in self.received(), seconds)

    def _serve(self):
        while not self.stopping:
            try:
                connection, _ = self.listener.accept()
                connection.settimeout(0.1)
                self.connections.append(connection)
            except socket.timeout:
                pass
            for connection in list(self.connections):
                self._read(connection)

    def _read(self, connection):
        try:
            data = connection.recv(65536)
        except socket.timeout:
            return
        except OSError:
            data = b""
        if not data:
            self.connections.remove(connection)
            connection.close()
            return
        with self.lock:
            self.bytes += data

    def close(self):
        self.stopping = True
        self.thread.join()
        for connection in self.connections:
            connection.close()
        self.listener.close()


def refusing_address():
    """An address on which nothing listens: connections to it are refused."""
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    address = "127.0.0.1:%d" % probe.getsockname()[1]
    probe.close()
    return address


def _list_file(item_type, items):
    """A list file as the program writes it: each item's fields under its type."""
    entries = [{"type": item_type, "id": i + 2, "fields": fields} for i, fields in enumerate(items)]
    return {
        "type": "JSONBaseObject.TBaseObjectList<%s>" % item_type,
        "id": 1,
        "fields": {
            "FOwnsObjects": False,
            "FItems": entries,
            "FCount": len(entries),
            "FArrayManager": {
                "type": "System.Generics.Collections.TMoveArrayManager<%s>" % item_type,
                "id": len(entries) + 2,
                "fields": {},
            },
        },
    }


def text_row(text, timeout=1000, parameter=False):
    """A row in the large area, left, red on nothing."""
    return {"FLastFetchedArea": 0, "FScrollSpeed": 0, "FSize": 2, "FAlign": 0, "FBackgroundColor": 0,
            "FForegroundColor": 1, "TextIsParameter": parameter, "Text": text, "Timeout": timeout}


class ConfigurationDir:
    """A configuration directory in a temporary folder: TCP displays, sources and rows."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="vorlix-console-")
        self.displays = []
        self.sources = []

    def add_display(self, name, address, rows):
        self.displays.append({"FName": name, "FDisplayType": 4, "FWidth": 64, "FBrightness": 100,
                              "FDisplaySettings": address, "FConfigurationString": ""})
        self._write(self.rows_file(name), _list_file("ConfigurationRow.TConfigurationRow", rows))

    def add_source(self, name, kind, value_type=0, configuration="", public=False):
        self.sources.append({"FName": name, "FDescription": "", "FPublicChangeable": public,
                             "FDataSourceType": kind, "FValueType": value_type, "FTimeout": 0,
                             "FConfiguration": configuration, "FValue": ""})

    def rows_file(self, name):
        return os.path.join(self.path, "Frame_%s-definedrows.json" % name.replace(" ", "_"))

    def write(self):
        self._write(os.path.join(self.path, "local-displays.json"),
                    _list_file("JSONBaseObject.TVDisplay", self.displays))
        self._write(os.path.join(self.path, "local-datasources.json"),
                    _list_file("JSONBaseObject.TVDataSource", self.sources))

    def _write(self, path, document):
        with open(path, "w", encoding="ascii") as file:
            json.dump(document, file)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Program:
    """vorlix-headless with its API on a free loopback port; its output is kept."""

    def __init__(self, program, directory, *options):
        self.output = ""
        self.process = subprocess.Popen(
            [program, "--api", "127.0.0.1:0", *options, directory],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        listening = wait_until(lambda: re.search(r"API listening on 127\.0\.0\.1:(\d+)\n", self.output), 15)
        if not listening:
            self.stop()
            raise RuntimeError("vorlix-headless did not start its API:\n" + self.output)
        self.url = "http://127.0.0.1:%s" % listening.group(1)

    def _read(self):
        for line in self.process.stdout:
            self.output += line

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join()


def start_browser(width=1280, height=900, language="sv-SE"):
    """Headless Chromium through chromedriver, preferring `language`; exits the test run as skipped
    when it cannot start (and as failed under CI, where it must)."""
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError as error:
        _cannot_start("python3-selenium is missing (%s)" % error)
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=%d,%d" % (width, height), "--lang=" + language):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    try:
        return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                                options=options)
    except Exception as error:  # any reason the browser does not come up
        _cannot_start("%s: %s" % (type(error).__name__, error))


def emulate_width(browser, width, height=800):
    """A viewport `width` CSS pixels wide as a phone has it (a headless window has a least width)."""
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})


def _cannot_start(reason):
    message = "The browser cannot start, so the web console's browser tests do not run: " + reason
    if os.environ.get("CI"):
        print("FAILED under CI, where they must run. " + message, file=sys.stderr)
        sys.exit(1)
    print("SKIPPED. " + message, file=sys.stderr)
    sys.exit(SKIPPED)
