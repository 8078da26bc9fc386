#include "ui/ErrorBox.h"

#include "ui/SwedishMessages.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace {

// The box is made wide enough for its longest word, such as a path, which it would otherwise break
// anywhere; never wider than most of the screen.
void KeepWordsWhole(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr) {
        return;
    }
    int widest = 0;
    for (const QString& word : box.text().split(QRegularExpression(QStringLiteral("\\s+")))) {
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(word));
    }
    const int room = box.screen()->availableGeometry().width() * 8 / 10;
    label->setMinimumWidth(std::min(widest + label->fontMetrics().averageCharWidth(), room));
}

} // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Vorlix Förkonfigurerad klient"), text,
                                QMessageBox::Ok, parent);
    KeepWordsWhole(*box);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void AskQuestion(QWidget* parent, const QString& question, bool yesByDefault,
                 const std::function<void(bool yes)>& answered) {
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Vorlix Förkonfigurerad klient"),
                                question, QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(QStringLiteral("Question"));
    box->button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box->button(QMessageBox::No)->setText(QStringLiteral("Nej"));
    box->setDefaultButton(yesByDefault ? QMessageBox::Yes : QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    KeepWordsWhole(*box);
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
