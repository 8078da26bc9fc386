// Requests to the program's API. With a token the program answers 401 until the page sends it:
// the page then asks for it once and keeps it in the tab's session storage only, so that it
// reaches no other tab, no URL and no cookie.

const TokenKey = "vorlix-token";
const dialog = document.getElementById("token-dialog");
const input = document.getElementById("token-input");
let asking = null;
let tokenTaken = null;

// The form stays until it is filled in.
dialog.addEventListener("cancel", (event) => event.preventDefault());
dialog.addEventListener("close", () => {
  sessionStorage.setItem(TokenKey, input.value);
  input.value = "";
  asking = null;
  tokenTaken();
});

function tokenHeaders() {
  const token = sessionStorage.getItem(TokenKey);
  return token ? { Authorization: "Bearer " + token } : {};
}

// Every request that met a 401 while the form shows waits for the same answer.
function askToken() {
  if (!asking) {
    asking = new Promise((resolve) => {
      tokenTaken = resolve;
    });
    dialog.showModal();
    input.focus();
  }
  return asking;
}

// fetch() with the token; asks for it again while the program refuses it.
export async function authorizedFetch(path, options = {}) {
  for (;;) {
    const response = await fetch(path, { ...options, headers: { ...options.headers, ...tokenHeaders() } });
    if (response.status !== 401) {
      return response;
    }
    sessionStorage.removeItem(TokenKey);
    await askToken();
  }
}

// The response when it is a success; an Error with the program's reason otherwise.
async function succeeded(response) {
  if (!response.ok) {
    const document = await response.json().catch(() => null);
    throw new Error(document && document.error ? document.error : "HTTP " + response.status);
  }
  return response;
}

// The answer's document.
export async function api(method, path, body) {
  const options = { method };
  if (body !== undefined) {
    options.body = JSON.stringify(body);
    options.headers = { "Content-Type": "application/json" };
  }
  return (await succeeded(await authorizedFetch(path, options))).json();
}

// A picture from the API as an object URL for an <img>; the caller revokes it.
export async function pictureUrl(path, options) {
  const response = await succeeded(await authorizedFetch(path, options));
  return URL.createObjectURL(await response.blob());
}

export function displayPath(name, rest = "") {
  return "/api/v1/displays/" + encodeURIComponent(name) + rest;
}
