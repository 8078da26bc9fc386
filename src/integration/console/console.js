// The web console's start: one view at a time by the address's fragment (#/, #/display/NAME,
// #/sources, #/log), and the event stream that keeps the views live.

import { showDisplay } from "./display.js";
import { Scope, el } from "./dom.js";
import { startEvents } from "./events.js";
import { showLog } from "./log.js";
import { showOverview } from "./overview.js";
import { showSources } from "./sources.js";

const main = document.getElementById("main");
let scope = new Scope();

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

window.addEventListener("hashchange", () => {
  route();
  main.focus();
});
route();
startEvents(document.getElementById("live"));
