#pragma once

#include <QStringList>

class QWidget;

// Every text `root` and the widgets inside it show the operator (labels, buttons, titles, tooltips,
// placeholders, list entries, column captions), one line each: the widget's path of names, what
// the text is, and the text with line breaks as \n. Contents that are data (log lines, table cells,
// typed text) are left out.
QStringList WindowTexts(const QWidget* root);
