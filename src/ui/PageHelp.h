#pragma once

class QWidget;

// The pages F1 explains.
enum class THelpTopic {
    DisplayPage,
    SourcesPage,
};

// Opens a short help window over `parent` on what the page shown offers and its keys; one at a
// time, brought to the front when it is already open.
void ShowPageHelp(QWidget* parent, THelpTopic topic);
