/*
 * Moves weekdays between seven check boxes and a bitmask in which bit d stands for box d. Each box
 * is labelled with WeekdayLabel of its index.
 */
#include "ui/WeekdayBoxes.h"

#include "rows/RowRuleTexts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>

TWeekdayBoxes AddWeekdayBoxes(QBoxLayout* layout, QWidget* parent, const std::array<const char*, 7>& names,
                              const QString& tip) {
    TWeekdayBoxes boxes{};
    for (std::size_t day = 0; day < boxes.size(); ++day) {
        const std::string label = WeekdayLabel(static_cast<int>(day));
        boxes[day] = new QCheckBox(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())), parent);
        if (names[day] != nullptr) {
            boxes[day]->setObjectName(QString::fromLatin1(names[day]));
        }
        boxes[day]->setToolTip(tip);
        layout->addWidget(boxes[day]);
    }
    return boxes;
}

void ShowWeekdays(const TWeekdayBoxes& boxes, TWeekdays days) {
    for (std::size_t day = 0; day < boxes.size(); ++day) {
        // Blocking signals keeps toggled handlers from running for this change made in code.
        const QSignalBlocker quiet(boxes[day]);
        // Days 0b101 tick boxes 0 and 2 and clear the rest.
        boxes[day]->setChecked((days >> day & 1u) != 0);
    }
}

TWeekdays TickedWeekdays(const TWeekdayBoxes& boxes) {
    TWeekdays days = 0;
    for (std::size_t day = 0; day < boxes.size(); ++day) {
        if (boxes[day]->isChecked()) {
            days = static_cast<TWeekdays>(days | 1u << day);
        }
    }
    // An empty choice is widened to EveryWeekday, so the result is never 0.
    return days == 0 ? EveryWeekday : days;
}

QString WrongFieldStyle() {
    return QStringLiteral("QLineEdit { color: rgb(217, 32, 50); }");
}
