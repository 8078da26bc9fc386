// The row editor of a display's page: the row's options with the window's labels, when it may
// show (its rule), and a preview drawn by the program from the row as it stands in the form.

import { displayPath, pictureUrl } from "./api.js";
import { choice, el, field } from "./dom.js";
import options from "./options.js";
import { UiText, filled } from "./texts.js";

const Days = Object.entries({
  mon: UiText("RowRuleTexts", "mån"), tue: UiText("RowRuleTexts", "tis"), wed: UiText("RowRuleTexts", "ons"),
  thu: UiText("RowRuleTexts", "tor"), fri: UiText("RowRuleTexts", "fre"), sat: UiText("RowRuleTexts", "lör"),
  sun: UiText("RowRuleTexts", "sön"),
});
const NewRow = { text: "", parameter: false, size: 2, align: 0, foreground: 1, background: 0, scrollSpeed: 0, timeout: 1000, rule: null };

function input(name, properties = {}) {
  return el("input", { name, ...properties });
}

// The row's text, with the sources' names as suggestions.
function textInput(text) {
  const box = input("text", { value: text, required: true, autocomplete: "off" });
  box.setAttribute("list", "source-names");
  return box;
}

function ruleFields(rule) {
  const days = el("fieldset", { className: "days" }, el("legend", {}, UiText("Console", "Veckodagar")),
    ...Days.map(([code, label]) => el("label", { className: "toggle" },
      input("day", { type: "checkbox", value: code, checked: rule.days?.includes(code) ?? false }), label)));
  // Text, not a time field: "24:00" ends the day.
  const time = (name, value) => input(name, { value: value ?? "", placeholder: UiText("TRowRuleGroup", "TT:MM"), pattern: "\\d{1,2}:\\d{2}", inputMode: "numeric" });
  const date = (name, value) => input(name, { type: "date", value: value ?? "" });
  return el("fieldset", { className: "rule" }, el("legend", {}, UiText("TRowRuleGroup", "Visas")),
    days,
    el("div", { className: "fields" },
      field(UiText("TRowRuleGroup", "Från"), time("from", rule.from)),
      field(UiText("TRowRuleGroup", "Till"), time("to", rule.to)),
      field(UiText("TRowRuleGroup", "Från datum"), date("firstDate", rule.firstDate)),
      field(UiText("TRowRuleGroup", "Till datum"), date("lastDate", rule.lastDate)),
      field(UiText("TRowRuleGroup", "Max ålder (s)"), input("maxAge", { type: "number", min: 1, value: rule.maxAge ?? "" })),
      field(UiText("TRowRuleGroup", "Villkor"), input("when", { value: rule.when ?? "", placeholder: "[Besokare] > 100" }))),
    el("label", { className: "toggle" }, input("fallback", { type: "checkbox", checked: rule.fallback ?? false }),
      UiText("TRowRuleGroup", "Reserv")));
}

// The rule in the form; null when no field limits anything.
function ruleOf(form) {
  const rule = {};
  const days = [...form.querySelectorAll("input[name=day]:checked")].map((box) => box.value);
  if (days.length > 0) {
    rule.days = days;
  }
  for (const name of ["from", "to", "firstDate", "lastDate", "when"]) {
    if (form.elements[name].value !== "") {
      rule[name] = form.elements[name].value;
    }
  }
  if (form.elements.maxAge.value !== "") {
    rule.maxAge = Number(form.elements.maxAge.value);
  }
  if (form.elements.fallback.checked) {
    rule.fallback = true;
  }
  return Object.keys(rule).length > 0 ? rule : null;
}

// The row in the form with its rule, as the API's row edits take it.
function rowOf(form) {
  const number = (name) => Number(form.elements[name].value);
  return {
    rule: ruleOf(form),
    text: form.elements.text.value,
    parameter: form.elements.parameter.checked,
    size: number("size"),
    align: number("align"),
    foreground: number("foreground"),
    background: number("background"),
    scrollSpeed: number("scrollSpeed"),
    timeout: number("timeout"),
  };
}

// Opens the editor on `row` (a new one when null) of display `name`; `save(row)` stores it
// and `close()` ends the editing. `sourceNames` fill the text's suggestions.
export function rowEditor(name, row, sourceNames, save, close, scope) {
  const shown = row || NewRow;
  const preview = el("img", { className: "frame", alt: UiText("Console", "Så här visar skärmen raden") });
  const problem = el("p", { className: "status", role: "status" });
  const title = row ? filled(UiText("Console", "Ändra rad %1"), row.index + 1) : UiText("Console", "Ny rad");
  const form = el("form", { className: "editor", "aria-label": title },
    el("h2", {}, title),
    el("div", { className: "fields" },
      field(UiText("TRowTableModel", "Text/Parameterval"), textInput(shown.text), "wide"),
      el("label", { className: "toggle" }, input("parameter", { type: "checkbox", checked: shown.parameter }),
        UiText("TFrameDisplay", "Datakälla")),
      field(UiText("TRowTableModel", "Font"), choice("size", options.area, shown.size)),
      field(UiText("TRowTableModel", "Justering"), choice("align", options.align, shown.align)),
      field(UiText("TRowTableModel", "Färg"), choice("foreground", options.colors, shown.foreground)),
      field(UiText("TRowTableModel", "Bakgrund"), choice("background", options.colors, shown.background)),
      field(UiText("TRowTableModel", "Scroll"), choice("scrollSpeed", options.scroll, shown.scrollSpeed)),
      field(UiText("TRowTableModel", "Visningstid(msec)"), input("timeout", { type: "number", min: 1, max: 60000, value: shown.timeout, required: true }))),
    el("datalist", { id: "source-names" }, ...sourceNames.map((source) => el("option", { value: source }))),
    ruleFields(shown.rule || {}),
    preview,
    problem,
    el("div", { className: "buttons" },
      el("button", { type: "submit" }, UiText("TFrameDisplay", "Spara")),
      el("button", { type: "button", onclick: close }, UiText("TFrameDisplay", "Återställ"))));
  form.addEventListener("submit", async (event) => {
    event.preventDefault();
    try {
      await save(rowOf(form));
    } catch (error) {
      problem.textContent = error.message;
      problem.className = "status error";
    }
  });
  form.addEventListener("keydown", (event) => event.key === "Escape" && close());
  followPreview(name, form, preview, scope);
  return form;
}

// Draws the row again a moment after the form last changed.
function followPreview(name, form, preview, scope) {
  let timer = 0;
  const draw = async () => {
    try {
      const url = await pictureUrl(displayPath(name, "/preview.png?scale=4"),
        { method: "POST", body: JSON.stringify(rowOf(form)), headers: { "Content-Type": "application/json" } });
      URL.revokeObjectURL(preview.src);
      preview.src = url;
      preview.alt = UiText("Console", "Så här visar skärmen raden");
    } catch (error) {
      preview.alt = error.message;
    }
  };
  form.addEventListener("input", () => {
    clearTimeout(timer);
    timer = setTimeout(draw, 250);
  });
  scope.add(() => {
    clearTimeout(timer);
    URL.revokeObjectURL(preview.src);
  });
  draw();
}
