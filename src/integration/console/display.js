// A display's page: its card, its rows as the window's row table shows them, the row editor and
// the notification form.

import { api, displayPath } from "./api.js";
import { DisplayCard } from "./display-card.js";
import { choice, el, field, labelOf, reported, table, tableRow } from "./dom.js";
import { onEvent } from "./events.js";
import labels from "./labels.js";
import { rowEditor } from "./row-editor.js";

const Captions = ["Status", "Text/Parameterval", "Font", "Justering", "Färg", "Bakgrund", "Scroll", "Visningstid(msec)", "Visas", ""];

function notificationForm(name) {
  const status = el("p", { className: "status", role: "status" });
  const form = el("form", { className: "notify", "aria-label": "Meddelande" },
    el("h2", {}, "Meddelande"),
    el("div", { className: "fields" },
      field("Text", el("input", { name: "text", required: true, maxLength: 500 })),
      field("Fält", choice("area", labels.area, 2)),
      field("Färg", choice("color", labels.colors, 1)),
      field("Bakgrund", choice("background", labels.colors, 0)),
      field("Sekunder", el("input", { name: "seconds", type: "number", min: 1, max: 60, value: 5, required: true }))),
    el("label", { className: "toggle" }, el("input", { type: "checkbox", name: "all" }), "Till alla skärmar"),
    el("div", { className: "buttons" }, el("button", { type: "submit" }, "Skicka")),
    status);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    const value = (key) => form.elements[key].value;
    const message = { text: value("text"), area: Number(value("area")), color: Number(value("color")),
                      background: Number(value("background")), ms: Number(value("seconds")) * 1000 };
    const send = form.elements.all.checked
      ? () => api("POST", "/api/v1/notify", { displays: "*", ...message })
      : () => api("POST", displayPath(name, "/notify"), message);
    reported(status, send, "Skickat");
  });
  return form;
}

// The cells of a row as the window's table shows it, with the row's buttons.
function rowCells(row, count, edit) {
  // The window's status shape: green while the row is on the display, a clock when it has a rule.
  const mark = el("span", { className: row.onShow ? "mark on" : "mark", title: row.onShow ? "Visas just nu" : "" },
    row.rule ? el("span", { "aria-hidden": "true" }, "◷") : null,
    el("span", { className: "hidden" }, (row.onShow ? "Visas just nu" : "") + (row.rule ? " Har regel" : "")));
  const button = (text, label, action, disabled = false) =>
    el("button", { type: "button", "aria-label": label + " rad " + (row.index + 1), disabled, onclick: action }, text);
  return [
    el("td", {}, mark),
    el("td", {}, row.parameter ? el("span", { className: "parameter" }, row.text) : row.text),
    el("td", {}, labelOf(labels.area, row.size)),
    el("td", {}, labelOf(labels.align, row.align)),
    el("td", {}, labelOf(labels.colors, row.foreground)),
    el("td", {}, labelOf(labels.colors, row.background)),
    el("td", {}, labelOf(labels.scroll, row.scrollSpeed)),
    el("td", {}, String(row.timeout)),
    el("td", { className: row.showsNow ? "" : "muted" }, row.showsNow ? "Visas nu" : row.reasonText),
    el("td", { className: "actions" },
      button("Ändra", "Ändra", () => edit(row)),
      button("Ta bort", "Ta bort", () => edit(row, "delete")),
      button("Upp", "Flytta upp", () => edit(row, "up"), row.index === 0),
      button("Ner", "Flytta ner", () => edit(row, "down"), row.index === count - 1)),
  ];
}

class RowsView {
  constructor(name, scope) {
    this.name = name;
    this.scope = scope;
    this.body = el("tbody");
    this.status = el("p", { className: "status", role: "status" });
    this.editorPlace = el("div");
    this.sourceNames = [];
    this.element = el("section", { "aria-label": "Rader" },
      el("div", { className: "heading" }, el("h2", {}, "Rader"),
        el("button", { type: "button", onclick: () => this.openEditor(null) }, "Lägg till rad")),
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
    this.rows = rows;
    const edit = (row, action) => this.edit(row, action);
    this.body.replaceChildren(...rows.map((row) =>
      tableRow(Captions, { className: row.onShow ? "on-show" : "" }, rowCells(row, rows.length, edit))));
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
    reported(this.status, async () => this.show(await runs[action]()), "Sparat");
  }

  openEditor(row) {
    const close = () => this.editorPlace.replaceChildren();
    const save = async (changed, rule) => {
      await this.save(row, changed, rule);
      close();
    };
    const editor = rowEditor(this.name, row, this.sourceNames, save, close, this.scope);
    this.editorPlace.replaceChildren(editor);
    editor.elements.text.focus();
  }

  // Stores the row, then its rule when it has one or had one.
  async save(row, changed, rule) {
    const rows = row
      ? await api("PUT", displayPath(this.name, "/rows/" + row.index), changed)
      : await api("POST", displayPath(this.name, "/rows"), changed);
    const index = row ? row.index : rows.length - 1;
    const rulePath = displayPath(this.name, "/rows/" + index + "/rule");
    if (rule) {
      await api("PUT", rulePath, rule);
    } else if (row && row.rule) {
      await api("DELETE", rulePath);
    }
    this.show(rule || (row && row.rule) ? await api("GET", displayPath(this.name, "/rows")) : rows);
  }
}

export async function showDisplay(main, scope, name) {
  const display = (await api("GET", "/api/v1/displays")).find((each) => each.name === name);
  if (!display) {
    main.append(el("h1", {}, "Skärmen finns inte"), el("p", {}, name));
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
