#pragma once

#include "rows/BrightnessWindowFields.h"
#include "ui/WeekdayBoxes.h"

#include <QCoreApplication>
#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

// "Ljusstyrka per tid": the display's brightness windows, one line each (weekdays, from, to,
// value 0–100), the first that holds winning. "Spara" saves them with the display's rules and
// closes; a time that cannot be read turns red, says why, and "Spara" waits.
class TBrightnessWindowsDialog : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(TBrightnessWindowsDialog)

public:
    // Saves the windows; false when that failed (the window says why), and the dialog stays open.
    using TSave = std::function<bool(std::vector<TBrightnessWindow> windows)>;

    TBrightnessWindowsDialog(const std::vector<TBrightnessWindow>& windows, TSave save, QWidget* parent);

    // The windows as the lines give them.
    std::vector<TBrightnessWindow> Windows() const;

private:
    struct TLine {
        TBrightnessWindow Before;
        QWidget* Widget = nullptr;
        TWeekdayBoxes Days{};
        QLineEdit* From = nullptr;
        QLineEdit* To = nullptr;
        QSpinBox* Value = nullptr;

        TBrightnessWindowFields Fields() const;
    };

    void AddLine(const TBrightnessWindow& window);
    void RemoveLine(const QWidget* widget);
    void Recheck();
    void SaveClick();

    TSave FSave;
    std::vector<TLine> FLines;
    QVBoxLayout* FLinesLayout;
    QLabel* LblProblems;
    QPushButton* BtnSave;
};
