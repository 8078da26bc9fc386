#pragma once

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <string>

class QPushButton;
class TRowSendCycle;
class TWeekStripView;

// The display page's look at its rules: the coming week (TWeekStripView), followed minute by minute,
// and the button "Ljusstyrka per tid" that edits the display's brightness windows.
class TWeekPanel : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TWeekPanel)

public:
    // `save` saves the whole configuration; false when that failed (the window says why).
    TWeekPanel(TRowSendCycle& cycle, std::function<bool()> save, QWidget* parent);

    // Takes the rows and their rules anew.
    void Refresh();
    // Says why the display's rules file did not load (empty: it loaded); until it does, the
    // brightness windows cannot be saved.
    void ShowRulesNotLoaded(const std::string& reason);

private:
    void EditBrightness();

    TRowSendCycle& FCycle;
    const std::function<bool()> FSave;
    TWeekStripView* FStrip;
    QPushButton* BtnBrightness;
};
