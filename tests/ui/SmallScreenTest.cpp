#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/PageHelp.h"
#include "ui/WindowPlacement.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Screens the window and its dialogs fit with their frames: 800 × 600, and 1920 × 1080 at 200 %
// (960 × 540 device-independent pixels).
const QSize SmallScreens[] = {QSize(800, 600), QSize(960, 540)};

std::string Text(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The part of `widget` in view in `window`: each parent on the way cuts off what lies outside it.
QRect ShownPart(const QWidget* widget, const QWidget* window) {
    QRect shown = widget->rect();
    for (const QWidget* at = widget; at != window; at = at->parentWidget()) {
        shown = shown.translated(at->pos()) & at->parentWidget()->rect();
    }
    return shown;
}

// Fields and buttons keep at least the height they need to show their text, and so do labels, but
// those that keep a fixed place whatever they say.
void ExpectNothingSqueezed(const QWidget* window) {
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window) || widget->window() != window) {
            continue;
        }
        const std::string what =
            widget->objectName().toStdString() + " " + widget->property("text").toString().left(40).toStdString();
        const bool field = qobject_cast<const QLineEdit*>(widget) != nullptr ||
                           qobject_cast<const QComboBox*>(widget) != nullptr ||
                           qobject_cast<const QAbstractButton*>(widget) != nullptr;
        // The text field inside a spin box or a combo box is laid out by its box.
        const bool part = qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()) != nullptr ||
                          qobject_cast<const QComboBox*>(widget->parentWidget()) != nullptr;
        const auto* label = qobject_cast<const QLabel*>(widget);
        if (field && !part) {
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << what;
        } else if (label != nullptr && label->sizePolicy().verticalPolicy() != QSizePolicy::Ignored) {
            EXPECT_GE(label->height(), label->wordWrap() ? label->heightForWidth(label->width())
                                                         : label->minimumSizeHint().height())
                << what;
        }
    }
}

// `window` fits each small screen with its frame: its smallest size leaves room for the frame, and
// at the size the screen leaves nothing is squeezed and each of `buttons` is whole in view.
void ExpectFitsSmallScreens(QWidget* window, const std::vector<QPushButton*>& buttons) {
    QCoreApplication::processEvents();
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    for (const QSize screen : SmallScreens) {
        SCOPED_TRACE("on " + Text(screen));
        const QSize room = screen - FrameAllowance();
        EXPECT_TRUE(smallest.width() <= room.width() && smallest.height() <= room.height())
            << "at least " << Text(smallest + FrameAllowance()) << " with the frame";
        window->resize(room);
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(window->size()), Text(room));
        ExpectNothingSqueezed(window);
        for (const QPushButton* button : buttons) {
            EXPECT_TRUE(button->isVisibleTo(window)) << button->text().toStdString();
            EXPECT_EQ(ShownPart(button, window), QRect(button->mapTo(window, QPoint()), button->size()))
                << button->text().toStdString();
        }
    }
}

// Every button the dialog shows.
std::vector<QPushButton*> ShownButtons(const QWidget* dialog) {
    std::vector<QPushButton*> buttons;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(dialog)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

// A dialog lies within the screen it is on, its texts whole.
void ExpectWithinTheScreen(const QDialog* dialog) {
    ASSERT_TRUE(dialog->isVisible());
    QCoreApplication::processEvents();
    const QRect framed(dialog->pos(), dialog->size() + FrameAllowance());
    const QRect screen = dialog->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(framed)) << "at " << framed.x() << "," << framed.y() << " " << Text(framed.size())
                                         << " on " << Text(screen.size());
    ExpectNothingSqueezed(dialog);
}

// The demo's window on the small screens of an operator, in every state of its display page and
// with each of its dialogs.
class SmallScreenTest : public ::testing::Test {
protected:
    SmallScreenTest() {
        CopyDemo(config.Dir().Path());
        window = std::make_unique<TFormMultiDisplays>(config.Path());
        window->show();
        QCoreApplication::processEvents();
        page = Find<QWidget>(window.get(), QStringLiteral("Frame_Entre_Norra"));
    }
    QPushButton* Button(const QWidget* parent, const char* name) const {
        return Find<QPushButton>(parent, QString::fromLatin1(name));
    }
    std::vector<QPushButton*> TopBar() const {
        return {Button(window.get(), "BtnDatasources"), Button(window.get(), "BtnDisplaysEdit")};
    }
    QDialog* Dialog(const char* name) const {
        auto* dialog = Find<QDialog>(window.get(), QString::fromLatin1(name));
        QCoreApplication::processEvents();
        return dialog;
    }

    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
    QWidget* page = nullptr;
};

TEST_F(SmallScreenTest, TheDisplayPageFitsWithTheRowEditorClosedAndOpen) {
    std::vector<QPushButton*> buttons = TopBar();
    buttons.push_back(Button(page, "CmdAddRow"));
    const QTableView* table = RowTable(page);
    {
        SCOPED_TRACE("editor closed");
        ExpectFitsSmallScreens(window.get(), buttons);
        EXPECT_GE(table->viewport()->height(), 2 * table->rowHeight(0)) << "two rows of the table show";
    }
    RowButton(page, 1, "BtnChange")->click();
    ASSERT_TRUE(Find<QWidget>(page, QStringLiteral("GrpRowRule"))->isVisible());
    buttons.push_back(Button(page, "BtnSave"));
    buttons.push_back(Button(page, "BtnReset"));
    {
        SCOPED_TRACE("editor open");
        ExpectFitsSmallScreens(window.get(), buttons);
        EXPECT_GE(table->viewport()->height(), table->rowHeight(0)) << "a row of the table shows";
    }
}

TEST_F(SmallScreenTest, TheSourcesPageFits) {
    Button(window.get(), "BtnDatasources")->click();
    std::vector<QPushButton*> buttons = TopBar();
    buttons.push_back(Button(window.get(), "BtnEditSources"));
    ExpectFitsSmallScreens(window.get(), buttons);
}

TEST_F(SmallScreenTest, TheSourcesDialogFitsOnEveryKindsPage) {
    Button(window.get(), "BtnDatasources")->click();
    Button(window.get(), "BtnEditSources")->click();
    QDialog* dialog = Dialog("SourcesDialog");
    ExpectWithinTheScreen(dialog);
    auto* kinds = Find<QComboBox>(dialog, QStringLiteral("CbKind"));
    ASSERT_GT(kinds->count(), 1);
    for (int kind = 0; kind < kinds->count(); ++kind) {
        SCOPED_TRACE(kinds->itemText(kind).toStdString());
        kinds->setCurrentIndex(kind);
        ExpectFitsSmallScreens(dialog, ShownButtons(dialog));
    }
}

TEST_F(SmallScreenTest, TheDisplaysDialogFitsForEveryKind) {
    Button(window.get(), "BtnDisplaysEdit")->click();
    QDialog* dialog = Dialog("DisplaysDialog");
    ExpectWithinTheScreen(dialog);
    auto* kinds = Find<QComboBox>(dialog, QStringLiteral("CbDisplayKind"));
    for (int kind = 0; kind < kinds->count(); ++kind) {
        SCOPED_TRACE(kinds->itemText(kind).toStdString());
        kinds->setCurrentIndex(kind);
        ExpectFitsSmallScreens(dialog, ShownButtons(dialog));
    }
}

// It stays within the screen as the operator adds windows, however many.
TEST_F(SmallScreenTest, TheBrightnessDialogFitsWithManyWindows) {
    Button(page, "BtnBrightnessWindows")->click();
    QDialog* dialog = Dialog("BrightnessWindowsDialog");
    ExpectWithinTheScreen(dialog);
    for (int line = 0; line < 12; ++line) {
        Button(dialog, "BtnAddWindow")->click();
        QCoreApplication::processEvents();
        SCOPED_TRACE("line " + std::to_string(line + 1));
        ExpectWithinTheScreen(dialog);
    }
    ExpectFitsSmallScreens(dialog, ShownButtons(dialog));
}

TEST_F(SmallScreenTest, TheHelpWindowFitsForEachPage) {
    for (const THelpTopic topic : {THelpTopic::DisplayPage, THelpTopic::SourcesPage}) {
        ShowPageHelp(window.get(), topic);
        QDialog* help = Dialog("HelpWindow");
        ExpectWithinTheScreen(help);
        ExpectFitsSmallScreens(help, ShownButtons(help));
        // The next opens as new.
        delete help;
    }
}

} // namespace
