// Made by cmake/ConsoleTranslations.cmake from the window's translation file at build time.
export default {
  "Först": {
    "Ja & nej; [x] <b> \"citat\" 'a' \\n": "Yes &amp; no; [x] <b> \"quote\" 'a' \\n",
    "Rad %1 av %2": "Row %1 of %2",
    "Tecken \u0041\u0042\ud83d\ude00": "Signs \u0041\u0042\ud83d\ude00\non two lines"
  },
  "Sist": {
    "Sista": "Last"
  }
};
