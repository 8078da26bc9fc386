// The log: the newest lines first, filtered by text and level, errors in red as in the window.

import { api } from "./api.js";
import { el, field } from "./dom.js";
import { onEvent } from "./events.js";
import { UiText } from "./texts.js";

// As many as the page keeps; the program keeps its own number.
const MaxLines = 2000;

export function showLog(main, scope) {
  const filter = el("input", { type: "search", placeholder: UiText("TLogView", "Filtrera loggen") });
  const level = el("select", {},
    el("option", { value: "" }, UiText("Console", "Alla")), el("option", { value: "error" }, UiText("Console", "Fel")),
    el("option", { value: "info" }, UiText("Console", "Info")));
  const list = el("ol", { className: "log", reversed: true });
  let lines = [];

  const fits = (line) => (!level.value || line.level === level.value) &&
    line.text.toLowerCase().includes(filter.value.toLowerCase());
  const item = (line) => el("li", { className: line.level === "error" ? "error" : "" },
    // The time of day; the whole time, with its date, on hovering.
    el("time", { dateTime: line.time, title: line.time }, line.time.slice(11, 19)), " ", line.text);
  const render = () => list.replaceChildren(...lines.filter(fits).map(item));

  filter.addEventListener("input", render);
  level.addEventListener("change", render);
  main.append(el("h1", {}, UiText("Console", "Logg")),
    el("div", { className: "fields" }, field(UiText("Console", "Filter"), filter, "wide"), field(UiText("Console", "Nivå"), level, "narrow")),
    list);
  scope.add(onEvent("log", (line) => {
    lines.unshift(line);
    lines.length = Math.min(lines.length, MaxLines);
    if (fits(line)) {
      list.prepend(item(line));
      list.children[MaxLines]?.remove();
    }
  }));
  const load = async () => {
    lines = await api("GET", "/api/v1/log");
    render();
  };
  scope.add(onEvent("open", load));
  return load();
}
