/*
 * Builds a question box over the parent with named buttons and opens it window-modal without
 * waiting. The answer leaves only through the callback, which runs once when the box finishes; the
 * box then deletes itself.
 */
#include "ui/UnsavedQuestion.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

void AskUnsaved(QWidget* parent, const QString& question, bool offerSave,
                const std::function<void(TUnsavedAnswer answer)>& answered) {
    auto* box =
        new QMessageBox(QMessageBox::Question,
                        QCoreApplication::translate("UnsavedQuestion", "Vorlix Förkonfigurerad klient"),
                        question, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("UnsavedQuestion"));
    box->setInformativeText(QCoreApplication::translate("UnsavedQuestion", "Ändringarna är inte sparade."));
    QPushButton* save = nullptr;
    if (offerSave) {
        save =
            box->addButton(QCoreApplication::translate("UnsavedQuestion", "Spara"), QMessageBox::AcceptRole);
        save->setObjectName(QStringLiteral("BtnSaveChanges"));
    }
    QPushButton* discard =
        box->addButton(QCoreApplication::translate("UnsavedQuestion", "Kasta"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("BtnDiscardChanges"));
    QPushButton* cancel =
        box->addButton(QCoreApplication::translate("UnsavedQuestion", "Avbryt"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnKeepEditing"));
    // Cancel is both the default and the escape button, so Enter and Esc both keep the changes.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda captures `answered` by value, so the caller's function object need not outlive
    // this call.
    QObject::connect(box, &QMessageBox::finished, box, [box, save, discard, answered](int) {
        const QAbstractButton* clicked = box->clickedButton();
        // Without offerSave, `save` is null, and so is clickedButton() when the box is closed
        // without a click; the null check stops that pair from reporting Save.
        if (clicked != nullptr && clicked == save) {
            answered(TUnsavedAnswer::Save);
        } else if (clicked == discard) {
            answered(TUnsavedAnswer::Discard);
        } else {
            answered(TUnsavedAnswer::Cancel);
        }
    });
    box->open();
}
