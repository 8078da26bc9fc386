"""The web console in a real browser (headless Chromium) against the real vorlix-headless, whose
TCP displays are loopback listeners that keep every byte.

Usage: console_test.py PATH/TO/vorlix-headless"""

import json
import os
import sys
import unittest
import urllib.request
import xml.etree.ElementTree

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from console_support import ConfigurationDir, LoopbackDisplay, Program, refusing_address, start_browser, text_row

PROGRAM = None
browser = None

# Markup that would run or show as an element if the page ever inserted a name as HTML.
HOSTILE_NAME = "Foyer <script>window.hacked=1<script> <img src=x onerror=window.hacked=2>"


def setUpModule():
    global browser
    browser = start_browser()


def tearDownModule():
    browser.quit()


def wait(condition, seconds=10):
    return WebDriverWait(browser, seconds, poll_frequency=0.05).until(lambda _: condition())


def open_page(url):
    browser.get(url)
    wait(lambda: browser.execute_script("return document.readyState") == "complete")


def page_errors():
    """What the page reported as errors since last asked (script errors, refused content), leaving
    out the answers of the API that the page reports itself."""
    return [entry["message"] for entry in browser.get_log("browser")
            if entry["level"] == "SEVERE" and "Failed to load resource" not in entry["message"]]


def card(name):
    """The overview's card of the display `name`, found by the text of its heading."""
    for element in browser.find_elements(By.CSS_SELECTOR, "article.card"):
        if element.find_element(By.CSS_SELECTOR, ".name").text == name:
            return element
    return None


def picture_of(element):
    """The pixels of the <img> as a data URL, once it has loaded a picture; None before."""
    return browser.execute_script(
        """const image = arguments[0];
        if (!image.complete || image.naturalWidth === 0) return null;
        const canvas = document.createElement("canvas");
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        canvas.getContext("2d").drawImage(image, 0, 0);
        return canvas.toDataURL();""", element)


def fill(form, name, value):
    control = form.find_element(By.NAME, name)
    control.clear()
    control.send_keys(value)


class WithoutToken(unittest.TestCase):
    """One program with three displays, one of them named with markup and one that refuses every
    connection, and a REST source."""

    @classmethod
    def setUpClass(cls):
        cls.hall = LoopbackDisplay()
        cls.foyer = LoopbackDisplay()
        cls.config = ConfigurationDir()
        cls.config.add_source("Counter", 3)
        cls.config.add_display("Hall", cls.hall.address,
                               [text_row("Alfa", 700), text_row("Counter", 700, parameter=True)])
        cls.config.add_display(HOSTILE_NAME, cls.foyer.address, [text_row("Foyer", 60000)])
        cls.config.add_display("Kiosk", refusing_address(), [text_row("Kiosk", 60000)])
        cls.config.write()
        cls.program = Program(PROGRAM, cls.config.path)

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()
        cls.hall.close()
        cls.foyer.close()
        cls.config.remove()

    def setUp(self):
        open_page(self.program.url + "/")

    def tearDown(self):
        self.assertEqual(page_errors(), [])

    def test_the_overview_lists_every_display_with_its_state(self):
        wait(lambda: len(browser.find_elements(By.CSS_SELECTOR, "article.card")) == 3)
        names = [element.text for element in browser.find_elements(By.CSS_SELECTOR, "article.card .name")]
        self.assertEqual(names, ["Hall", HOSTILE_NAME, "Kiosk"])
        # The window's words and colours.
        states = {"Hall": ("Uppkopplad, skickar rader", "sending", "rgba(14, 197, 18, 1)"),
                  HOSTILE_NAME: ("Uppkopplad, skickar rader", "sending", "rgba(14, 197, 18, 1)"),
                  "Kiosk": ("Anslutningen misslyckades", "failed", "rgba(217, 32, 50, 1)")}
        for name, (text, state, colour) in states.items():
            wait(lambda: card(name).find_element(By.CSS_SELECTOR, ".state").text == text)
            dot = card(name).find_element(By.CSS_SELECTOR, ".dot")
            self.assertEqual(dot.get_attribute("class"), "dot " + state)
            self.assertEqual(dot.value_of_css_property("background-color"), colour)
        self.assertTrue(card("Kiosk").find_element(By.CSS_SELECTOR, ".error").text.startswith("Fel: "))

    def test_a_name_holding_markup_shows_as_text(self):
        wait(lambda: card(HOSTILE_NAME) is not None)
        foyer = card(HOSTILE_NAME)
        self.assertEqual(foyer.find_elements(By.CSS_SELECTOR, ".name script, .name img"), [])
        self.assertEqual(browser.find_elements(By.CSS_SELECTOR, "img[src='x']"), [])
        self.assertIsNone(browser.execute_script("return window.hacked"))
        foyer.find_element(By.CSS_SELECTOR, ".name a").click()
        wait(lambda: browser.find_elements(By.CSS_SELECTOR, "h1.name"))
        self.assertEqual(browser.find_element(By.CSS_SELECTOR, "h1.name").text, HOSTILE_NAME)
        self.assertIsNone(browser.execute_script("return window.hacked"))

    def test_the_led_picture_changes_when_the_row_changes(self):
        wait(lambda: card("Hall") is not None)
        image = card("Hall").find_element(By.CSS_SELECTOR, "img.frame")
        first = wait(lambda: picture_of(image))
        wait(lambda: picture_of(image) not in (None, first), 5)

    def test_a_notification_from_the_form_reaches_the_display(self):
        open_page(self.program.url + "/#/display/Hall")
        form = wait(lambda: browser.find_element(By.CSS_SELECTOR, "form.notify"))
        fill(form, "text", "Brand 14")
        fill(form, "seconds", "1")
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        wait(lambda: form.find_element(By.CSS_SELECTOR, ".status").text == "Skickat")
        self.assertTrue(self.hall.wait_for('-t"Brand 14"'), self.hall.received())

    def test_a_row_added_on_the_display_page_is_saved_and_sent(self):
        open_page(self.program.url + "/#/display/Hall")
        wait(lambda: browser.find_elements(By.CSS_SELECTOR, "tbody tr"))
        browser.find_element(By.XPATH, "//button[text()='Lägg till rad']").click()
        form = browser.find_element(By.CSS_SELECTOR, "form.editor")
        fill(form, "text", "Gamma")
        fill(form, "timeout", "700")
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        # Read at once: the rows are drawn again as rows go out.
        wait(lambda: "Gamma" in browser.execute_script("return document.querySelector('tbody').textContent"))
        with open(self.config.rows_file("Hall"), encoding="utf-8-sig", errors="replace") as file:
            texts = [row["fields"]["Text"] for row in json.load(file)["fields"]["FItems"] if row]
        self.assertEqual(texts[-1], "Gamma")
        self.assertTrue(self.hall.wait_for('-t"Gamma"'), self.hall.received())

    def test_a_source_value_set_in_the_page_reaches_the_display(self):
        open_page(self.program.url + "/#/sources")
        row = wait(lambda: next((r for r in browser.find_elements(By.CSS_SELECTOR, "tbody tr")
                                 if r.find_element(By.TAG_NAME, "th").text == "Counter"), None))
        form = row.find_element(By.CSS_SELECTOR, "form.value")
        fill(form, "value", "4711")
        form.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        wait(lambda: form.find_element(By.CSS_SELECTOR, ".status").text == "Sparat")
        self.assertTrue(self.hall.wait_for('-t"4711"'), self.hall.received())


def english(context, swedish):
    """The window's English for a Swedish text, as its translation file says."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "src", "ui", "translations", "vorlix_en.ts")
    for element in xml.etree.ElementTree.parse(path).getroot():
        if element.findtext("name") == context:
            for message in element.iter("message"):
                if message.findtext("source") == swedish:
                    return message.findtext("translation")
    raise KeyError(context + ": " + swedish)


class HallProgram(unittest.TestCase):
    """A program with one loopback display, "Hall", that shows the row "Alfa"."""

    @classmethod
    def start_hall(cls, token=None):
        """With `token`, the program wants it, from a file in the configuration directory."""
        cls.hall = LoopbackDisplay()
        cls.config = ConfigurationDir()
        cls.config.add_display("Hall", cls.hall.address, [text_row("Alfa", 60000)])
        cls.config.write()
        options = []
        if token:
            token_file = cls.config.path + "/token"
            with open(token_file, "w") as file:
                file.write(token + "\n")
            options = ["--api-token-file", token_file]
        cls.program = Program(PROGRAM, cls.config.path, *options)

    @classmethod
    def tearDownClass(cls):
        cls.program.stop()
        cls.hall.close()
        cls.config.remove()


class Languages(HallProgram):
    """The page in the browser's language or the one chosen on it: the window's English for its
    own texts, the program's labels and the reasons it sends in Swedish."""

    @classmethod
    def setUpClass(cls):
        cls.start_hall()
        row = {"text": "Beta", "parameter": False, "size": 2, "align": 0, "foreground": 1, "background": 0,
               "scrollSpeed": 3, "timeout": 1000, "rule": {"days": ["mon", "tue", "wed"], "firstDate": "2099-01-01"}}
        request = urllib.request.Request(cls.program.url + "/api/v1/displays/Hall/rows", json.dumps(row).encode(),
                                         {"Content-Type": "application/json"}, method="POST")
        urllib.request.urlopen(request, timeout=10).close()

    def tearDown(self):
        self.assertEqual(page_errors(), [])

    def state_and_switches(self):
        wait(lambda: card("Hall") is not None and card("Hall").find_element(By.CSS_SELECTOR, ".state").text != "")
        found = card("Hall")
        return [found.find_element(By.CSS_SELECTOR, ".state").text] + \
            [label.text for label in found.find_elements(By.CSS_SELECTOR, ".switches label")]

    def choose(self, language):
        browser.find_element(By.CSS_SELECTOR, "#language option[value=%s]" % language).click()
        wait(lambda: browser.execute_script("return document.documentElement.lang") == language)

    def test_the_switch_puts_the_page_in_english_and_back(self):
        open_page(self.program.url + "/")
        self.addCleanup(browser.execute_script, "localStorage.clear()")
        swedish = ["Uppkopplad, skickar rader", "Uppkopplad", "Pausa Utskick"]
        wait(lambda: self.state_and_switches() == swedish)
        self.assertEqual(browser.execute_script("return document.documentElement.lang"), "sv")

        self.choose("en")
        wait(lambda: self.state_and_switches() == [english("StatusMark", "Uppkopplad, skickar rader"),
                                                   english("Console", "Uppkopplad"),
                                                   english("Console", "Pausa Utskick")])
        self.assertEqual(english("Console", "Pausa Utskick"), "Pause sending")
        self.assertEqual(browser.find_element(By.CSS_SELECTOR, "nav a[data-page=sources]").text,
                         english("Console", "Datakällor"))
        self.assertEqual(browser.execute_script("return localStorage.getItem('vorlix-language')"), "en")

        # A display's page: captions, the program's labels, and why a row does not show.
        open_page(self.program.url + "/#/display/Hall")
        rows = wait(lambda: browser.find_elements(By.CSS_SELECTOR, "tbody tr")
                    if len(browser.find_elements(By.CSS_SELECTOR, "tbody tr")) == 2 else None)
        cells = rows[1].find_elements(By.TAG_NAME, "td")
        self.assertEqual(cells[1].get_attribute("data-label"), english("TRowTableModel", "Text/Parameterval"))
        self.assertEqual([cell.get_attribute("textContent") for cell in cells[1:5]],
                         ["Beta", english("ConfigurationTexts", "Stor, Hela Vorlix"),
                          english("ConfigurationTexts", "Vänster"), english("ConfigurationTexts", "Röd")])
        self.assertEqual(cells[6].get_attribute("textContent"), english("ConfigurationTexts", "Hast.%d").replace("%d", "3"))
        schedule = "%s–%s, %s" % (english("RowRuleTexts", "mån"), english("RowRuleTexts", "ons"),
                                  english("RowRuleTexts", "från %s").replace("%s", "2099-01-01"))
        self.assertEqual(cells[8].text, english("RowRuleTexts", "Visas %s").replace("%s", schedule))
        area = browser.find_element(By.CSS_SELECTOR, "form.notify select[name=area] option")
        self.assertEqual(area.text, english("ConfigurationTexts", "Stor, Hela Vorlix"))

        self.choose("sv")
        wait(lambda: browser.find_elements(By.CSS_SELECTOR, "tbody tr")[1:] and
             browser.find_elements(By.CSS_SELECTOR, "tbody tr")[1].find_elements(By.TAG_NAME, "td")[8].text ==
             "Visas mån–ons, från 2099-01-01")
        self.assertEqual(browser.find_element(By.CSS_SELECTOR, "nav a[data-page=sources]").text, "Datakällor")

    def test_a_browser_that_prefers_english_starts_in_english(self):
        english_browser = start_browser(language="en-US")
        try:
            english_browser.get(self.program.url + "/")
            WebDriverWait(english_browser, 10).until(
                lambda _: english_browser.find_element(By.CSS_SELECTOR, "article.card .state").text ==
                english("StatusMark", "Uppkopplad, skickar rader"))
            self.assertEqual(english_browser.execute_script("return document.documentElement.lang"), "en")
            self.assertEqual(english_browser.find_element(By.ID, "language").get_attribute("value"), "en")
        finally:
            english_browser.quit()


class WithToken(HallProgram):
    """A program that wants a token: the page asks for it before it shows anything."""

    @classmethod
    def setUpClass(cls):
        cls.start_hall(token="e2e-secret")

    def test_the_page_asks_for_the_token_and_shows_nothing_without_it(self):
        open_page(self.program.url + "/")
        dialog = browser.find_element(By.ID, "token-dialog")
        wait(lambda: dialog.get_attribute("open") is not None)
        self.assertEqual(browser.find_elements(By.CSS_SELECTOR, "article.card"), [])
        self.assertNotIn("Hall", browser.find_element(By.ID, "main").text)

        browser.find_element(By.ID, "token-input").send_keys("wrong")
        browser.find_element(By.CSS_SELECTOR, "#token-form button").click()
        wait(lambda: dialog.get_attribute("open") is not None)
        self.assertEqual(browser.find_elements(By.CSS_SELECTOR, "article.card"), [])

        browser.find_element(By.ID, "token-input").send_keys("e2e-secret")
        browser.find_element(By.CSS_SELECTOR, "#token-form button").click()
        wait(lambda: card("Hall") is not None)
        self.assertEqual(browser.execute_script("return sessionStorage.getItem('vorlix-token')"), "e2e-secret")
        self.assertEqual(browser.execute_script("return document.cookie"), "")
        self.assertNotIn("e2e-secret", browser.current_url)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
