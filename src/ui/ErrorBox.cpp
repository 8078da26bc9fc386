#include "ui/ErrorBox.h"

#include "ui/SwedishMessages.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace {

// The box is made wide enough for its longest line, so that a path in it, which a line may break
// after any "/", stays whole; never wider than two thirds of the screen. The box sizes itself by
// its layout, so the room is kept by an empty item below the text.
void KeepLinesWhole(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int place = grid != nullptr && label != nullptr ? grid->indexOf(label) : -1;
    if (place < 0) {
        return;
    }
    int widest = 0;
    for (const QString& line : box.text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    const int room = box.screen()->availableGeometry().width() * 2 / 3;
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(place, &row, &column, &rowSpan, &columnSpan);
    grid->addItem(new QSpacerItem(std::min(widest + label->fontMetrics().averageCharWidth(), room), 0),
                  grid->rowCount(), column, 1, columnSpan);
}

} // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical,
                                QCoreApplication::translate("ErrorBox", "Vorlix Förkonfigurerad klient"),
                                text, QMessageBox::Ok, parent);
    KeepLinesWhole(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void AskQuestion(QWidget* parent, const QString& question, bool yesByDefault,
                 const std::function<void(bool yes)>& answered) {
    auto* box = new QMessageBox(QMessageBox::Question,
                                QCoreApplication::translate("ErrorBox", "Vorlix Förkonfigurerad klient"),
                                question, QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("Question"));
    box->button(QMessageBox::Yes)->setText(QCoreApplication::translate("ErrorBox", "Ja"));
    box->button(QMessageBox::No)->setText(QCoreApplication::translate("ErrorBox", "Nej"));
    box->setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    KeepLinesWhole(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered](int) {
        answered(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->open();
}

void RunGuarded(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowErrorBox(parent, QString::fromStdString(SwedishMessage(error.what())));
    }
}
