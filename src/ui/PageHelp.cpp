/*
 * Builds and shows the F1 help window for the two pages. Each topic's text is an HTML fragment
 * that ends inside an open table, and HelpText appends the key rows both pages share and then
 * closes that table. ShowPageHelp keeps a single dialog per parent, which it finds again by its
 * object name. Later calls only replace the label's text, so pressing F1 on the other page
 * switches the open window's topic instead of opening a second window.
 */
#include "ui/PageHelp.h"

#include "ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Table rows only, with no table tags: they are valid only inside the table that each page's text
// leaves open.
QString CommonKeys() {
    return QCoreApplication::translate("PageHelp",
                                       "<tr><td>Alt+D / Alt+S</td><td>Datakällor / Skärmar</td></tr>"
                                       "<tr><td>Alt+P / Alt+U</td><td>Pausa Utskick / Uppkopplad</td></tr>"
                                       "<tr><td>F1</td><td>Den här hjälpen</td></tr>");
}

QString DisplayHelp() {
    return QCoreApplication::translate(
        "PageHelp",
        "<h3>Skärmens sida</h3>"
        "<p>Överst skärmens inställningar och tillstånd, den senast skickade raden och en spegel av det "
        "skärmen visar; mätaren visar hur många sekunder raden har kvar. Raderna visas i tur och ordning "
        "när ”Uppkopplad” är ikryssad och ”Pausa Utskick” urkryssad; den gröna markeringen visar raden "
        "på skärmen. Raden som är öppen i radredigeraren står i fetstil.</p>"
        "<p>”+” lägger till en rad, ”Ändra” öppnar raden i radredigeraren; ”Ta bort”, ”Upp” och ”Ner” "
        "sparar genast, och Ctrl+Z ångrar.</p>"
        "<table cellspacing='4'>"
        "<tr><td>Tab</td><td>Till och från radtabellen (ett steg)</td></tr>"
        "<tr><td>Pil upp / ner</td><td>Välj rad</td></tr>"
        "<tr><td>Enter</td><td>Ändra raden</td></tr>"
        "<tr><td>Delete</td><td>Ta bort raden</td></tr>"
        "<tr><td>Ctrl+Upp / Ctrl+Ner</td><td>Flytta raden upp / ner</td></tr>"
        "<tr><td>Ctrl+Z</td><td>Ångra den senaste ändringen av raderna</td></tr>"
        "<tr><td>Enter / Esc i radredigeraren</td><td>Spara / Återställ</td></tr>");
}

QString SourcesHelp() {
    return QCoreApplication::translate(
        "PageHelp",
        "<h3>Datakällor</h3>"
        "<p>Listan visar de källor som får ändras under drift och deras värden. Välj en statisk "
        "datumkälla, välj ett nytt datum och tryck ”Spara ändringar”: skärmarna får det genast.</p>"
        "<p>”Ändra källor” lägger till, ändrar och tar bort källor av alla slag; det som är fel sägs "
        "bredvid fältet, och ”Spara” använder ändringen genast.</p>"
        "<table cellspacing='4'>");
}

// The page text must come first, because it opens the table that the shared rows and the closing
// tag complete; any topic other than DisplayPage gets the sources text.
QString HelpText(THelpTopic topic) {
    const QString page = topic == THelpTopic::DisplayPage ? DisplayHelp() : SourcesHelp();
    return page + CommonKeys() + QStringLiteral("</table>");
}

} // namespace

void ShowPageHelp(QWidget* parent, THelpTopic topic) {
    // findChild searches all descendants by name, so each parent has at most one help window; a
    // closed one is only hidden, and it is found and reused here.
    auto* window = parent->findChild<QDialog*>(QStringLiteral("HelpWindow"));
    if (window == nullptr) {
        window = new QDialog(parent);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(QCoreApplication::translate("PageHelp", "Hjälp"));
        auto* layout = new QVBoxLayout(window);
        auto* text = new QLabel(window);
        text->setObjectName(QStringLiteral("LblHelp"));
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setMinimumWidth(420);
        layout->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
        buttons->button(QDialogButtonBox::Close)->setText(QCoreApplication::translate("PageHelp", "Stäng"));
        // The Close button hides the window without deleting it, so the next call finds the same
        // dialog.
        QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
        layout->addWidget(buttons);
    }
    // The text is set on every call, also for a window already open, so it follows the topic asked
    // for; the window is fitted only after the new text is in place.
    window->findChild<QLabel*>(QStringLiteral("LblHelp"))->setText(HelpText(topic));
    FitContents(*window);
    // raise and activateWindow bring a window that is already open to the front and give it the
    // keyboard.
    window->show();
    window->raise();
    window->activateWindow();
}
