#pragma once

#include "rows/RowRuleFields.h"
#include "ui/WeekdayBoxes.h"

#include <QCoreApplication>
#include <QGroupBox>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class TLocalViewModel;

// The row editor's group "Visas": when the row may show, as TRowRuleFields holds it. A field that
// cannot be read turns red (the editor's check says why); the condition shows its value as it is
// typed, as an expression source's does.
class TRowRuleGroup : public QGroupBox {
    Q_DECLARE_TR_FUNCTIONS(TRowRuleGroup)

public:
    TRowRuleGroup(const TLocalViewModel& model, QWidget* parent);

    void Show(const TRowRuleFields& fields);
    TRowRuleFields Fields() const;
    // Raised whenever the operator changes a field.
    void SetOnChanged(std::function<void()> handler) { FChanged = std::move(handler); }
    // Says why the display's rules file did not load (empty: it loaded). Until it loads the rules
    // cannot be saved, so the fields cannot be edited.
    void ShowRulesNotLoaded(const std::string& reason);

private:
    void FieldChanged();
    void Recheck();
    // Nothing to compute while the condition cannot be read.
    void ShowCondition(bool unreadable);

    const TLocalViewModel& FModel;
    std::function<void()> FChanged;
    TWeekdayBoxes FDays{};
    QLineEdit* EdFrom;
    QLineEdit* EdTo;
    QLineEdit* EdFirstDate;
    QLineEdit* EdLastDate;
    QLineEdit* EdWhen;
    QLabel* LblWhenResult;
    QLineEdit* EdMaxAge;
    QCheckBox* CbFallback;
};
