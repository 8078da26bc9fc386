// Small helpers for building the page. Every text goes in as a text node, never as markup.

// An element with properties (on... ones become event listeners; others properties or, when the
// element has none of that name, attributes) and children (texts become text nodes; null and
// undefined are left out).
export function el(tag, properties = {}, ...children) {
  const element = document.createElement(tag);
  for (const [key, value] of Object.entries(properties)) {
    if (key.startsWith("on")) {
      element.addEventListener(key.slice(2), value);
    } else if (key in element) {
      element[key] = value;
    } else {
      element.setAttribute(key, value);
    }
  }
  element.append(...children.filter((child) => child !== null && child !== undefined));
  return element;
}

// A labelled field: the label's text above the control; "wide" or "narrow" as `size` says.
export function field(text, control, size = "") {
  return el("label", { className: ("field " + size).trim() }, el("span", {}, text), control);
}

// A drop-down list of [code, label] pairs with `value` chosen.
export function choice(name, pairs, value) {
  const select = el("select", { name });
  for (const [code, label] of pairs) {
    select.append(el("option", { value: String(code) }, label));
  }
  select.value = String(value);
  return select;
}

// The label of `code` in a table of [code, label] pairs; the code itself when it has none.
export function labelOf(pairs, code) {
  const found = pairs.find(([key]) => key === code);
  return found ? found[1] : String(code);
}

// A table under `captions` whose rows stack into labelled blocks on a narrow screen.
export function table(captions, body) {
  const head = el("thead", {}, el("tr", {}, ...captions.map((caption) => el("th", { scope: "col" }, caption))));
  return el("div", { className: "table" }, el("table", { className: "stack" }, head, body));
}

// A row of such a table, each cell labelled with its caption for the narrow screen.
export function tableRow(captions, properties, cells) {
  cells.forEach((cell, index) => {
    cell.dataset.label = captions[index];
  });
  return el("tr", properties, ...cells);
}

// "14:03:05" of an ISO time, "–" for none.
export function clockText(iso) {
  return iso ? new Date(iso).toLocaleTimeString("sv-SE") : "–";
}

// A line that says how a request went: `run` is awaited, and its error shown in red.
export async function reported(status, run, doneText) {
  status.textContent = "";
  status.className = "status";
  try {
    await run();
    status.textContent = doneText;
  } catch (error) {
    status.textContent = error.message;
    status.className = "status error";
  }
}

// The things a view holds on to while it shows, ended together when it goes.
export class Scope {
  constructor() {
    this.endings = [];
  }
  add(ending) {
    this.endings.push(ending);
  }
  close() {
    this.endings.splice(0).forEach((ending) => ending());
  }
}
