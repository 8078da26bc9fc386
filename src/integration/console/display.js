// A display's page: its card, its rows as the window's row table shows them, the row editor and
// the notification form.

import { api, displayPath } from "./api.js";
import { DisplayCard } from "./display-card.js";
import { choice, el, field, reported, table, tableRow } from "./dom.js";
import { onEvent } from "./events.js";
import options from "./options.js";
import { rowEditor } from "./row-editor.js";
import { UiText, filled, translated } from "./texts.js";

const Captions = Array.of(UiText("TRowTableModel", "Status"), UiText("TRowTableModel", "Text/Parameterval"),
  UiText("TRowTableModel", "Font"), UiText("TRowTableModel", "Justering"), UiText("TRowTableModel", "Färg"),
  UiText("TRowTableModel", "Bakgrund"), UiText("TRowTableModel", "Scroll"),
  UiText("TRowTableModel", "Visningstid(msec)"), UiText("TRowRuleGroup", "Visas"), "");

function notificationForm(name) {
  const status = el("p", { className: "status", role: "status" });
  const form = el("form", { className: "notify", "aria-label": UiText("Console", "Meddelande") },
    el("h2", {}, UiText("Console", "Meddelande")),
    el("div", { className: "fields" },
      field(UiText("Console", "Text"), el("input", { name: "text", required: true, maxLength: 500 }), "wide"),
      field(UiText("Console", "Fält"), choice("area", options.area, 2)),
      field(UiText("TRowTableModel", "Färg"), choice("color", options.colors, 1)),
      field(UiText("TRowTableModel", "Bakgrund"), choice("background", options.colors, 0)),
      field(UiText("Console", "Sekunder"),
        el("input", { name: "seconds", type: "number", min: 1, max: 60, value: 5, required: true }))),
    el("label", { className: "toggle" }, el("input", { type: "checkbox", name: "all" }),
      UiText("Console", "Till alla skärmar")),
    el("div", { className: "buttons" }, el("button", { type: "submit" }, UiText("Console", "Skicka"))),
    status);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    const value = (key) => form.elements[key].value;
    const message = { text: value("text"), area: Number(value("area")), color: Number(value("color")),
                      background: Number(value("background")), ms: Number(value("seconds")) * 1000 };
    const send = form.elements.all.checked
      ? () => api("POST", "/api/v1/notify", { displays: "*", ...message })
      : () => api("POST", displayPath(name, "/notify"), message);
    reported(status, send, UiText("Console", "Skickat"));
  });
  return form;
}

// What may change of a row while it stays as it is: whether it is on show and may show, and the
// texts, which show the values of sources.
const Passing = ["onShow", "showsNow", "reason", "reasonText", "labels"];
const Labelled = ["text", "size", "align", "foreground", "background", "scrollSpeed", "timeout"];

// A row of the table as the window's table shows it, with its buttons. Whether it is on show
// changes in place, so that a button keeps the keyboard's focus while rows go out.
class RowLine {
  constructor(row, count, edit) {
    this.key = RowLine.keyOf(row, count);
    const button = (text, label, action, disabled = false) =>
      el("button", { type: "button", "aria-label": filled(label, row.index + 1), disabled, onclick: action }, text);
    // The window's status shape: green while the row is on the display, a clock when it has a rule.
    this.mark = el("span", { className: "mark" }, row.rule ? el("span", { "aria-hidden": "true" }, "◷") : null);
    this.markText = el("span", { className: "hidden" });
    this.shows = el("td");
    this.labelCells = Labelled.map(() => el("td"));
    this.element = tableRow(Captions, {}, [
      el("td", {}, this.mark, this.markText),
      ...this.labelCells,
      this.shows,
      el("td", { className: "actions" },
        button(UiText("TRowTable", "Ändra"), UiText("Console", "Ändra rad %1"), () => edit(row)),
        button(UiText("TRowTable", "Ta bort"), UiText("Console", "Ta bort rad %1"), () => edit(row, "delete")),
        button(UiText("TRowTable", "Upp"), UiText("Console", "Flytta upp rad %1"), () => edit(row, "up"),
          row.index === 0),
        button(UiText("TRowTable", "Ner"), UiText("Console", "Flytta ner rad %1"), () => edit(row, "down"),
          row.index === count - 1))]);
  }

  static keyOf(row, count) {
    return JSON.stringify(row, (key, value) => (Passing.includes(key) ? undefined : value)) + count;
  }

  showState(row) {
    Labelled.forEach((member, index) => {
      // The row's own text stays as it is; the others are labels of the option tables.
      const label = row.labels[member];
      this.labelCells[index].textContent = member === "text" ? label : translated("ConfigurationTexts", label);
    });
    this.element.className = row.onShow ? "on-show" : "";
    this.mark.className = row.onShow ? "mark on" : "mark";
    this.mark.title = row.onShow ? UiText("Console", "Visas just nu") : "";
    this.markText.textContent = (row.onShow ? UiText("Console", "Visas just nu.") + " " : "") +
      (row.rule ? UiText("Console", "Har regel.") : "");
    this.shows.className = row.showsNow ? "" : "muted";
    this.shows.textContent = row.showsNow ? UiText("TRowTableModel", "Visas nu")
                                          : translated("RowRuleTexts", row.reasonText);
  }
}

class RowsView {
  constructor(name, scope) {
    this.name = name;
    this.scope = scope;
    this.body = el("tbody");
    this.status = el("p", { className: "status", role: "status" });
    this.editorPlace = el("div");
    this.sourceNames = [];
    this.lines = [];
    this.element = el("section", { "aria-label": UiText("Console", "Rader") },
      el("div", { className: "heading" }, el("h2", {}, UiText("Console", "Rader")),
        el("button", { type: "button", onclick: () => this.openEditor(null) }, UiText("Console", "Lägg till rad"))),
      this.editorPlace,
      table(Captions, this.body),
      this.status);
  }

  async load() {
    this.show(await api("GET", displayPath(this.name, "/rows")));
  }

  async loadSourceNames() {
    this.sourceNames = (await api("GET", "/api/v1/sources")).map((source) => source.name);
  }

  show(rows) {
    const edit = (row, action) => this.edit(row, action);
    const before = this.lines;
    this.lines = rows.map((row, index) => {
      const kept = before[index];
      const line = kept && kept.key === RowLine.keyOf(row, rows.length) ? kept : new RowLine(row, rows.length, edit);
      line.showState(row);
      return line;
    });
    if (before.length !== rows.length) {
      this.body.replaceChildren(...this.lines.map((line) => line.element));
      return;
    }
    this.lines.forEach((line, index) => line === before[index] || before[index].element.replaceWith(line.element));
  }

  edit(row, action) {
    const path = displayPath(this.name, "/rows/" + row.index);
    const runs = {
      delete: () => api("DELETE", path),
      up: () => api("POST", path + "/move?to=" + (row.index - 1)),
      down: () => api("POST", path + "/move?to=" + (row.index + 1)),
    };
    if (!action) {
      this.openEditor(row);
      return;
    }
    if (action === "delete" && !confirm(filled(UiText("Console", "Ta bort rad %1?"), row.index + 1))) {
      return;
    }
    reported(this.status, async () => this.show(await runs[action]()), UiText("Console", "Sparat"));
  }

  openEditor(row) {
    const close = () => this.editorPlace.replaceChildren();
    const save = async (changed) => {
      await this.save(row, changed);
      close();
    };
    const editor = rowEditor(this.name, row, this.sourceNames, save, close, this.scope);
    this.editorPlace.replaceChildren(editor);
    editor.elements.text.focus();
  }

  async save(row, changed) {
    this.show(row
      ? await api("PUT", displayPath(this.name, "/rows/" + row.index), changed)
      : await api("POST", displayPath(this.name, "/rows"), changed));
  }
}

export async function showDisplay(main, scope, name) {
  const display = (await api("GET", "/api/v1/displays")).find((each) => each.name === name);
  if (!display) {
    main.append(el("h1", {}, UiText("Console", "Skärmen finns inte")), el("p", {}, name));
    return;
  }
  const card = new DisplayCard(display, scope, false);
  const rows = new RowsView(name, scope);
  main.append(el("div", { className: "display-page" }, card.element, notificationForm(name)), rows.element);
  scope.add(onEvent("display", (changed) => {
    if (changed.name === name) {
      card.update(changed);
    }
  }));
  // The row on show and what may show change with every row sent.
  scope.add(onEvent("row", (sent) => sent.display === name && rows.load()));
  scope.add(onEvent("open", () => rows.load()));
  await Promise.all([rows.load(), rows.loadSourceNames()]);
}
