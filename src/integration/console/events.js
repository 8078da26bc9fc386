// The program's event stream, read with fetch() since EventSource cannot send the token. A lost
// stream is opened again after a pause that doubles up to half a minute; each time it opens, the
// views read the whole state again, since changes may have passed meanwhile.

import { authorizedFetch } from "./api.js";
import { UiText } from "./texts.js";

const listeners = new Map();
const FirstPause = 1000;
const LongestPause = 30000;

// Calls `handler` with each event's document of `type` ("open" when the stream has opened) until
// the function returned is called.
export function onEvent(type, handler) {
  if (!listeners.has(type)) {
    listeners.set(type, new Set());
  }
  listeners.get(type).add(handler);
  return () => listeners.get(type).delete(handler);
}

function dispatch(type, document) {
  for (const handler of [...(listeners.get(type) || [])]) {
    try {
      handler(document);
    } catch (error) {
      console.error(error);
    }
  }
}

// One event's block of lines: "event: type" and "data: json".
function dispatchBlock(block) {
  let type = "message";
  const data = [];
  for (const line of block.split(/\r?\n/)) {
    if (line.startsWith("event:")) {
      type = line.slice(6).trim();
    } else if (line.startsWith("data:")) {
      data.push(line.slice(5).trimStart());
    }
  }
  if (data.length > 0) {
    dispatch(type, JSON.parse(data.join("\n")));
  }
}

async function readStream(live) {
  const response = await authorizedFetch("/api/v1/events", { headers: { Accept: "text/event-stream" } });
  if (!response.ok || !response.body) {
    throw new Error("HTTP " + response.status);
  }
  live.textContent = UiText("Console", "Live");
  live.className = "live on";
  dispatch("open", null);
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let text = "";
  for (;;) {
    const { value, done } = await reader.read();
    if (done) {
      return;
    }
    text += decoder.decode(value, { stream: true });
    const blocks = text.split(/\r?\n\r?\n/);
    text = blocks.pop();
    blocks.forEach(dispatchBlock);
  }
}

// Keeps the stream open for as long as the page is; `live` says how it goes.
export async function startEvents(live) {
  let pause = FirstPause;
  for (;;) {
    const opened = Date.now();
    try {
      await readStream(live);
    } catch (error) {
      console.warn("Händelseströmmen:", error);
    }
    live.textContent = UiText("Console", "Återansluter");
    live.className = "live off";
    // A stream that stayed open a while starts the pauses over.
    if (Date.now() - opened > LongestPause) {
      pause = FirstPause;
    }
    await new Promise((resolve) => setTimeout(resolve, pause));
    pause = Math.min(pause * 2, LongestPause);
  }
}
