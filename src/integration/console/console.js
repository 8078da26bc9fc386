// The web console's start: one view at a time by the address's fragment (#/, #/display/NAME,
// #/sources, #/log), and the event stream that keeps the views live.

import { showDisplay } from "./display.js";
import { Scope, el } from "./dom.js";
import { startEvents } from "./events.js";
import { showLog } from "./log.js";
import { showOverview } from "./overview.js";
import { showSources } from "./sources.js";
import { UiText, chooseLanguage, language } from "./texts.js";

const main = document.getElementById("main");
let scope = new Scope();

// The page's own texts, in the page's language.
function showPageTexts() {
  document.documentElement.lang = language;
  const byId = (id) => document.getElementById(id);
  byId("pages").setAttribute("aria-label", UiText("Console", "Sidor"));
  const pages = { overview: UiText("Console", "Översikt"), sources: UiText("Console", "Datakällor"),
                  log: UiText("Console", "Logg") };
  for (const link of byId("pages").querySelectorAll("a")) {
    link.textContent = pages[link.dataset.page];
  }
  byId("live").textContent = UiText("StatusMark", "Ansluter");
  byId("token-title").textContent = UiText("Console", "Nyckel behövs");
  byId("token-text").textContent =
    UiText("Console", "Programmet släpper bara in den som har dess nyckel (API-token).");
  byId("token-label").textContent = UiText("Console", "Nyckel");
  byId("token-button").textContent = UiText("Console", "Logga in");
  const switcher = byId("language");
  switcher.setAttribute("aria-label", UiText("Console", "Språk"));
  switcher.value = language;
  switcher.addEventListener("change", () => chooseLanguage(switcher.value));
}

// The view of the fragment and the page it belongs to in the navigation.
function viewOf(fragment) {
  const display = /^#\/display\/(.+)$/.exec(fragment);
  if (display) {
    return ["overview", (place, ends) => showDisplay(place, ends, decodeURIComponent(display[1]))];
  }
  const views = { "#/sources": ["sources", showSources], "#/log": ["log", showLog] };
  return views[fragment] || ["overview", showOverview];
}

async function route() {
  scope.close();
  scope = new Scope();
  main.replaceChildren();
  const [page, show] = viewOf(location.hash);
  for (const link of document.querySelectorAll("nav a")) {
    if (link.dataset.page === page) {
      link.setAttribute("aria-current", "page");
    } else {
      link.removeAttribute("aria-current");
    }
  }
  try {
    await show(main, scope);
  } catch (error) {
    main.append(el("p", { className: "status error", role: "alert" }, error.message));
  }
}

showPageTexts();
window.addEventListener("hashchange", () => {
  route();
  main.focus();
});
route();
startEvents(document.getElementById("live"));
