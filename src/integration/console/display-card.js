// A display at a glance: its state, its live LED picture, the row on show and its switches. The
// overview shows one per display; a display's page shows one above its rows.

import { api, displayPath, pictureUrl } from "./api.js";
import { clockText, el, reported } from "./dom.js";
import { UiText, filled } from "./texts.js";

// The window's states and their words; the colours are in console.css.
function stateOf(display) {
  if (display.connected) {
    return display.paused ? ["paused", UiText("StatusMark", "Uppkopplad, utskick pausat")]
                           : ["sending", UiText("StatusMark", "Uppkopplad, skickar rader")];
  }
  if (!display.connectionWanted) {
    return ["offline", UiText("StatusMark", "Ej uppkopplad")];
  }
  // A display that keeps failing stays marked failed while it tries again.
  return display.lastError ? ["failed", UiText("StatusMark", "Anslutningen misslyckades")]
                           : ["connecting", UiText("StatusMark", "Ansluter")];
}

// The LED picture of what the display shows, fetched again when asked to; one request at a time,
// and one more after it when asked meanwhile.
class LivePicture {
  constructor(name, scope) {
    this.name = name;
    this.image = el("img", { className: "frame", alt: UiText("TFrameDisplay", "Det skärmen visar just nu") });
    this.busy = false;
    this.again = false;
    scope.add(() => URL.revokeObjectURL(this.image.src));
  }
  async refresh() {
    if (this.busy) {
      this.again = true;
      return;
    }
    this.busy = true;
    try {
      const url = await pictureUrl(displayPath(this.name, "/frame.png?scale=4"));
      URL.revokeObjectURL(this.image.src);
      this.image.src = url;
    } catch (error) {
      this.image.alt = filled(UiText("Console", "Ingen bild: %1"), error.message);
    }
    this.busy = false;
    if (this.again) {
      this.again = false;
      this.refresh();
    }
  }
}

// "Rad 2 · Välkommen", or "Meddelande · ..." for a notification.
function currentRowText(row) {
  if (!row) {
    return "–";
  }
  const what = row.index === null ? UiText("Console", "Meddelande")
                                  : filled(UiText("Console", "Rad %1"), row.index + 1);
  return row.text ? what + " · " + row.text : what;
}

// A switch that sends its new state as {member: checked} to the display's `path`.
function displaySwitch(name, text, path, member, status) {
  const input = el("input", { type: "checkbox", className: "switch" });
  input.addEventListener("change", () =>
    reported(status, () => api("PUT", displayPath(name, path), { [member]: input.checked }), ""),
  );
  return [input, el("label", { className: "toggle" }, input, text)];
}

export class DisplayCard {
  // `linked`: the name leads to the display's page.
  constructor(display, scope, linked) {
    this.name = display.name;
    this.picture = new LivePicture(display.name, scope);
    this.dot = el("span", { className: "dot", "aria-hidden": "true" });
    this.stateText = el("span");
    this.row = el("dd");
    this.lastSent = el("dd");
    this.error = el("p", { className: "error" });
    this.switchStatus = el("p", { className: "status", role: "status" });
    [this.connectedSwitch, this.connectedLabel] = displaySwitch(
      display.name, UiText("Console", "Uppkopplad"), "/connected", "connected", this.switchStatus);
    [this.pausedSwitch, this.pausedLabel] = displaySwitch(
      display.name, UiText("Console", "Pausa Utskick"), "/paused", "paused", this.switchStatus);
    const title = linked ? el("a", { href: "#/display/" + encodeURIComponent(display.name) }, display.name)
                         : display.name;
    this.element = el("article", { className: "card" },
      el(linked ? "h2" : "h1", { className: "name" }, title),
      el("p", { className: "state" }, this.dot, this.stateText),
      this.picture.image,
      el("dl", {},
        el("dt", {}, UiText("Console", "På skärmen")), this.row,
        el("dt", {}, UiText("Console", "Senast skickat")), this.lastSent),
      this.error,
      el("div", { className: "switches" }, this.connectedLabel, this.pausedLabel),
      this.switchStatus);
    this.shown = {};
    this.update(display);
  }

  // Shows the display's document; a new picture when it sent a row or connected again.
  update(display) {
    const [state, text] = stateOf(display);
    this.dot.className = "dot " + state;
    this.stateText.textContent = text;
    this.row.textContent = currentRowText(display.currentRow);
    this.row.title = display.currentRow ? display.currentRow.command : "";
    this.lastSent.textContent = clockText(display.lastSent);
    this.error.textContent = display.lastError ? filled(UiText("TFrameDatasource", "Fel: %1"), display.lastError) : "";
    this.connectedSwitch.checked = display.connectionWanted;
    this.pausedSwitch.checked = display.paused;
    if (display.lastSent !== this.shown.lastSent || display.connections !== this.shown.connections) {
      this.picture.refresh();
    }
    this.shown = display;
  }
}
