#pragma once

#include "rows/RowRule.h"

#include <QString>

#include <array>

class QBoxLayout;
class QCheckBox;
class QWidget;

// The check boxes "mån" … "sön" with which the row editor and the brightness windows pick weekdays.
using TWeekdayBoxes = std::array<QCheckBox*, 7>;

// The boxes in `layout`, each named `names[day]` (nullptr: unnamed), with the tooltip `tip`.
TWeekdayBoxes AddWeekdayBoxes(QBoxLayout* layout, QWidget* parent, const std::array<const char*, 7>& names,
                              const QString& tip);
void ShowWeekdays(const TWeekdayBoxes& boxes, TWeekdays days);
// The days ticked; none ticked is every day, as all ticked is.
TWeekdays TickedWeekdays(const TWeekdayBoxes& boxes);

// The style of a text field whose text cannot be read.
QString WrongFieldStyle();
