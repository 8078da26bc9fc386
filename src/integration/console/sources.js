// The sources: each with its value, its age and its error, and a field to set the value of those
// that take one from outside (REST sources, and static ones marked changeable; a date picker for
// a static date, as on the window's data-source page).

import { api } from "./api.js";
import { el, labelOf, reported, table, tableRow } from "./dom.js";
import { onEvent } from "./events.js";
import options from "./options.js";
import { UiText, filled } from "./texts.js";

const Static = 1;
const Rest = 3;
const DateType = 10;
const Captions = Array.of(UiText("TSourcesDialog", "Namn"), UiText("TFrameDatasource", "Källatyp"),
  UiText("TFrameDatasource", "Datatyp"), UiText("TFrameDatasource", "Värde"), UiText("Console", "Ålder"),
  UiText("Console", "Fel"), UiText("TRowTable", "Ändra"));

function ageText(changed) {
  if (!changed) {
    return "–";
  }
  const seconds = Math.max(0, Math.round((Date.now() - new Date(changed)) / 1000));
  if (seconds < 120) {
    return seconds + " s";
  }
  return seconds < 7200 ? Math.round(seconds / 60) + " min" : Math.round(seconds / 3600) + " h";
}

// "2026-12-24" of a value that starts with an ISO date; empty otherwise.
function isoDate(line) {
  const match = /^\d{4}-\d{2}-\d{2}/.exec(line || "");
  return match ? match[0] : "";
}

// The form that sets a source's value, or null for a source that takes none.
function valueForm(source) {
  const changeable = source.kind === Rest || (source.kind === Static && source.public);
  if (!changeable) {
    return null;
  }
  const date = source.kind === Static && source.valueType === DateType;
  const label = date ? UiText("TFrameDatasource", "Statiskt datumvärde") : UiText("Console", "Nytt värde");
  const value = el("input", { name: "value", type: date ? "date" : "text", required: date,
                              "aria-label": filled(UiText("Console", "%1 för %2"), label, source.name) });
  value.value = date ? isoDate(source.lines[0]) : source.lines.join("\n");
  const status = el("span", { className: "status", role: "status" });
  const form = el("form", { className: "value" }, value,
    el("button", { type: "submit" }, date ? UiText("TFrameDatasource", "Spara ändringar") : UiText("TFrameDisplay", "Spara")), status);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    reported(status, () => api("PUT", "/api/v1/sources/" + encodeURIComponent(source.name), { value: value.value }), UiText("Console", "Sparat"));
  });
  return form;
}

class SourceRow {
  constructor(source) {
    this.value = el("td", { className: "value-text" });
    this.age = el("td");
    this.error = el("td", { className: "error" });
    this.element = tableRow(Captions, {}, [
      el("th", { scope: "row" }, source.name),
      el("td", {}, labelOf(options.sourceKinds, source.kind)),
      el("td", {}, labelOf(options.valueTypes, source.valueType)),
      this.value, this.age, this.error,
      el("td", {}, valueForm(source))]);
    this.update(source);
  }

  update(source) {
    this.source = source;
    this.value.textContent = source.lines.join(" ⏎ ");
    this.error.textContent = source.error || "";
    this.tick();
  }

  tick() {
    this.age.textContent = ageText(this.source.changed);
  }
}

export function showSources(main, scope) {
  const body = el("tbody");
  const rows = new Map();
  main.append(el("h1", {}, UiText("Console", "Datakällor")), table(Captions, body));
  const show = (source) => {
    if (rows.has(source.name)) {
      rows.get(source.name).update(source);
    } else {
      rows.set(source.name, new SourceRow(source));
      body.append(rows.get(source.name).element);
    }
  };
  const load = async () => {
    const sources = await api("GET", "/api/v1/sources");
    for (const [name, row] of rows) {
      if (!sources.some((source) => source.name === name)) {
        row.element.remove();
        rows.delete(name);
      }
    }
    sources.forEach(show);
  };
  scope.add(onEvent("source", show));
  scope.add(onEvent("source-removed", ({ name }) => {
    rows.get(name)?.element.remove();
    rows.delete(name);
  }));
  scope.add(onEvent("open", load));
  const ticker = setInterval(() => rows.forEach((row) => row.tick()), 1000);
  scope.add(() => clearInterval(ticker));
  return load();
}
