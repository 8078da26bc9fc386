// The page's language. Its texts are written in Swedish through UiText(context, text), which the
// window's translation tool collects as it does the core's; translations.js holds the window's
// finished English translations, made from the same file at build time. The page speaks English
// when the browser's first language is English, or when the switch on the page chose it.
//
// The tool reads the scripts as C++, whose reader passes over [ ] at a file's top level: texts in
// a table there go in Array.of() or an object. They are written in double quotes.

import translations from "./translations.js";

const LanguageKey = "vorlix-language";
const Languages = ["sv", "en"];

function browserLanguage() {
  const first = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return first.toLowerCase().startsWith("en") ? "en" : "sv";
}

export const language = Languages.includes(localStorage.getItem(LanguageKey))
  ? localStorage.getItem(LanguageKey)
  : browserLanguage();

// Chooses the page's language and shows the page again in it.
export function chooseLanguage(chosen) {
  localStorage.setItem(LanguageKey, chosen);
  location.reload();
}

const table = language === "en" ? translations : {};

// The translation of a Swedish text written in the page.
export function UiText(context, swedish) {
  return table[context]?.[swedish] ?? swedish;
}

// `text` with %1, %2, ... replaced by `values` in turn.
export function filled(text, ...values) {
  return text.replace(/%(\d)/g, (placeholder, number) => String(values[number - 1] ?? placeholder));
}

const Placeholder = /%[sd1-9]/g;
const templates = new Map();

// The texts of a context that hold placeholders beside other text, as patterns of the Swedish
// text that capture what stands in each placeholder. What they capture is shorter than the text.
function templatesOf(context) {
  if (!templates.has(context)) {
    const made = Object.entries(table[context] || {})
      .filter(([swedish]) => swedish.search(Placeholder) >= 0 && swedish.replace(Placeholder, "") !== "")
      .map(([swedish, english]) => {
        const pieces = swedish.split(Placeholder).map((piece) => piece.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"));
        return { pattern: new RegExp("^" + pieces.join("(.+?)") + "$"), holders: swedish.match(Placeholder), english };
      });
    templates.set(context, made);
  }
  return templates.get(context);
}

// The translation of a text the program made from a template of `context` with values in it, the
// values themselves translated in turn; `text` itself when it is none of them.
function fromTemplate(context, text) {
  for (const { pattern, holders, english } of templatesOf(context)) {
    const match = pattern.exec(text);
    if (match) {
      const values = match.slice(1).map((value) => translated(context, value));
      let next = 0;
      return english.replace(Placeholder, (holder) =>
        /\d/.test(holder[1]) ? values[holders.indexOf(holder)] : values[next++]);
    }
  }
  return null;
}

// The translation of a text the program sent in Swedish, such as a label of its option tables or
// the reason why a row does not show: whole, from one of the context's templates, or piece by
// piece between the separators its composed texts use.
export function translated(context, text) {
  if (table[context]?.[text] !== undefined) {
    return table[context][text];
  }
  const whole = fromTemplate(context, text);
  if (whole !== null) {
    return whole;
  }
  for (const separator of [", ", " ", "–"]) {
    if (text.includes(separator)) {
      return text.split(separator).map((piece) => translated(context, piece)).join(separator);
    }
  }
  return text;
}

// [code, label] pairs of the program's option tables with their labels translated.
export function translatedPairs(context, pairs) {
  return pairs.map(([code, label]) => [code, translated(context, label)]);
}
