// The program's option tables, [code, label] in the order the window lists them, with their labels
// in the page's language.

import labels from "./labels.js";
import { translatedPairs } from "./texts.js";

export default {
  area: translatedPairs("ConfigurationTexts", labels.area),
  align: translatedPairs("ConfigurationTexts", labels.align),
  colors: translatedPairs("ConfigurationTexts", labels.colors),
  scroll: translatedPairs("ConfigurationTexts", labels.scroll),
  sourceKinds: translatedPairs("DataSourceKinds", labels.sourceKinds),
  valueTypes: translatedPairs("DatasourceTexts", labels.valueTypes),
};
