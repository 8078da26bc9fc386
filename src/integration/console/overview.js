// The overview: a card for every display, kept up to date from the event stream.

import { api } from "./api.js";
import { DisplayCard } from "./display-card.js";
import { el } from "./dom.js";
import { onEvent } from "./events.js";
import { UiText } from "./texts.js";

export function showOverview(main, scope) {
  const list = el("div", { className: "cards" });
  const cards = new Map();
  main.append(el("h1", {}, UiText("TDisplaysDialog", "Skärmar")), list);

  const show = (display) => {
    const card = cards.get(display.name);
    if (card) {
      card.update(display);
      return;
    }
    const added = new DisplayCard(display, scope, true);
    cards.set(display.name, added);
    list.append(added.element);
  };
  const load = async () => {
    const displays = await api("GET", "/api/v1/displays");
    for (const name of cards.keys()) {
      if (!displays.some((display) => display.name === name)) {
        cards.get(name).element.remove();
        cards.delete(name);
      }
    }
    displays.forEach(show);
    list.replaceChildren(...displays.map((display) => cards.get(display.name).element));
  };
  scope.add(onEvent("display", show));
  scope.add(onEvent("display-removed", ({ name }) => {
    cards.get(name)?.element.remove();
    cards.delete(name);
  }));
  scope.add(onEvent("open", load));
  return load();
}
