/*
 * Checks the main window's geometry as an operator sees it. It covers how the row table's header,
 * cells and buttons line up and give way as the window is resized. It also covers how the log pane
 * keeps its share of the height, how the window fits small screens and reopens as it was left, and
 * whether the demo's rows fit. One test runs at three screen sizes through the parameter. The
 * others run once under DefaultLayoutTest. Open processes events after showing, so the geometry
 * has settled before it is measured.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "rows/ConfigurationTexts.h"
#include "support/TestClock.h"
#include "ui/FormMultiDisplaysUI.h"
#include "ui/RowTable.h"
#include "ui/RowTableModel.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// How wide a bold caption of the header is, with the padding its style gives it.
int CaptionWidth(const QHeaderView& header, int column) {
    // Measures the caption in a bold copy of the header font plus 6 pixels on each side, so a
    // section at least this wide shows its caption whole.
    QFont bold = header.font();
    bold.setBold(true);
    const QString caption = header.model()->headerData(column, Qt::Horizontal).toString();
    return QFontMetrics(bold).horizontalAdvance(caption) + 2 * 6;
}

// The window at the sizes an operator's screens have, and the demo as a newcomer sees it.
class LayoutTest : public ::testing::TestWithParam<QSize> {
protected:
    void Open(const std::string& directory) {
        window = std::make_unique<TFormMultiDisplays>(directory);
        window->show();
        // Lets the layout settle, so sizes read straight after are final.
        QCoreApplication::processEvents();
    }
    void OpenTwoRows() {
        config.AddDisplay("Hall", DisplayType_Debug);
        config.Write();
        TRowSendCycle::TRows rows;
        rows.push_back(TextRow("Välkommen"));
        rows.push_back(TextRow("En text"));
        config.WriteRows("Hall", rows);
        Open(config.Path());
    }

    TestClock clock;
    ConfigurationDir config;
    std::unique_ptr<TFormMultiDisplays> window;
};

TEST_P(LayoutTest, HeaderSectionsAndRowCellsShareTheirPositions) {
    OpenTwoRows();
    window->resize(GetParam());
    QCoreApplication::processEvents();
    // Fails here if the window's minimum exceeds the parameter, rather than skewing the checks
    // below.
    ASSERT_EQ(window->size(), GetParam()) << "the window can be this small";
    auto* table =
        static_cast<TRowTable*>(RowTable(Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"))));
    const QHeaderView* header = table->horizontalHeader();
    // For both rows, every cell's x and width must equal those of its header section.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < TRowTableModel::ColumnCount; ++column) {
            const QRect cell = table->visualRect(table->model()->index(row, column));
            EXPECT_EQ(cell.x(), header->sectionViewportPosition(column))
                << "row " << row << " column " << column;
            EXPECT_EQ(cell.width(), header->sectionSize(column)) << "row " << row << " column " << column;
        }
        // The buttons are a widget placed over the row's last cell, and its geometry must lie
        // inside that cell.
        const QRect buttons = table->ButtonCell(row)->geometry();
        const QRect lastCell = table->visualRect(table->model()->index(row, TRowTableModel::ButtonsColumn));
        EXPECT_TRUE(lastCell.contains(buttons)) << "the buttons sit in their row's last cell";
    }
    EXPECT_GE(header->sectionSize(TRowTableModel::TextColumn),
              CaptionWidth(*header, TRowTableModel::TextColumn))
        << "the text column is at least as wide as its caption";
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(QSize(640, 400), QSize(1280, 800), QSize(1920, 1080)),
                         [](const auto& info) {
                             // Names each instance by its size, such as 640x400.
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

using DefaultLayoutTest = LayoutTest;

// At the size the window was designed for, where it opens on a screen with room; smaller, the
// columns of texts give way (see below).
TEST_F(DefaultLayoutTest, NoCaptionIsCutAtTheDesignedSize) {
    OpenTwoRows();
    window->resize(1008, 609);
    QCoreApplication::processEvents();
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        const std::string what =
            widget->objectName().toStdString() + " " + widget->property("text").toString().toStdString();
        // Labels and check boxes must be as wide as their size hint. Buttons only need a content
        // rect wide enough for their text.
        if (qobject_cast<const QLabel*>(widget) != nullptr ||
            qobject_cast<const QCheckBox*>(widget) != nullptr) {
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << what;
        } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
            EXPECT_GE(button->contentsRect().width(), button->fontMetrics().horizontalAdvance(button->text()))
                << what;
        }
    }
    auto* table = RowTable(Find<QWidget>(window.get(), QStringLiteral("Frame_Hall")));
    for (int column = 0; column < TRowTableModel::ColumnCount; ++column) {
        EXPECT_GE(table->horizontalHeader()->sectionSize(column),
                  CaptionWidth(*table->horizontalHeader(), column))
            << table->model()->headerData(column, Qt::Horizontal).toString().toStdString();
    }
}

TEST_F(DefaultLayoutTest, TheColumnsKeepTheirPlacesAsRowsAreAdded) {
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    Open(config.Path());
    auto* table = RowTable(Find<QWidget>(window.get(), QStringLiteral("Frame_Hall")));
    const QHeaderView* header = table->horizontalHeader();
    // Collects the right edge of every section. Equal vectors mean no column moved or changed
    // width.
    const auto positions = [header] {
        std::vector<int> edges;
        for (int column = 0; column < TRowTableModel::ColumnCount; ++column) {
            edges.push_back(header->sectionPosition(column) + header->sectionSize(column));
        }
        return edges;
    };
    const std::vector<int> empty = positions();
    auto& rows = static_cast<TRowTableModel&>(*table->model());
    const TConfigurationTexts& texts = ConfigurationTexts();
    // Every label each column can show, and the longest display time.
    for (std::size_t i = 0; i < texts.Colors.size(); ++i) {
        // i runs over Colors while the other lists cycle by modulo, so each colour is used as both
        // foreground and background. The time 60000 is the longest.
        auto row = TextRow("Rad", 60000);
        row->SetSize(texts.FontSize[i % texts.FontSize.size()].first);
        row->SetAlign(texts.FontAlign[i % texts.FontAlign.size()].first);
        row->SetForegroundColor(texts.Colors[i].first);
        row->SetBackgroundColor(texts.Colors[i].first);
        row->SetScrollspeed(texts.ScrollSpeed[i % texts.ScrollSpeed.size()].first);
        rows.Insert(rows.rowCount(), std::move(row));
        // Events are processed after each insert, so a column that widened to fit a label would
        // show in the next check.
        QCoreApplication::processEvents();
        EXPECT_EQ(positions(), empty) << "after row " << i;
    }
}

TEST_F(DefaultLayoutTest, TheLogKeepsItsShareAsTheWindowGrows) {
    OpenTwoRows();
    window->resize(1000, 650);
    QCoreApplication::processEvents();
    const QWidget* log = Find<QWidget>(window.get(), QStringLiteral("PanLog"));
    const QWidget* pages = Find<QWidget>(window.get(), QStringLiteral("PanMain"));
    // The log's share of log plus pages, taken at a height of 650.
    const double shareBefore = static_cast<double>(log->height()) / (log->height() + pages->height());
    const int logBefore = log->height();
    window->resize(1000, 1050);
    QCoreApplication::processEvents();
    // Growing by 400 pixels must give the log more than 40 of them while its share stays within
    // 0.01.
    EXPECT_GT(log->height(), logBefore + 40);
    EXPECT_NEAR(static_cast<double>(log->height()) / (log->height() + pages->height()), shareBefore, 0.01);
}

// The window with its frame fits a screen of 800 × 600 and one of 1920 × 1080 at 200 % (960 × 540
// device-independent pixels); it opens within the screen it is on.
TEST_F(DefaultLayoutTest, TheWindowFitsSmallScreensWithItsFrame) {
    OpenTwoRows();
    // The smallest size is the larger of the size hint and any set minimum, with the frame
    // allowance added.
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize()) + FrameAllowance();
    for (const QSize screen : {QSize(800, 600), QSize(960, 540)}) {
        EXPECT_TRUE(smallest.width() <= screen.width() && smallest.height() <= screen.height())
            << smallest.width() << "x" << smallest.height() << " on " << screen.width() << "x"
            << screen.height();
    }
    // The window must open inside the screen's available area, frame included.
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(QRect(window->pos(), window->size() + FrameAllowance())))
        << "opened at " << window->x() << "," << window->y() << " " << window->width() << "x"
        << window->height();
}

// With the buttons of the rows and "+" always in view the text columns give up their width, their
// text cut short with "…" and whole in its tooltip; the table never scrolls sideways.
TEST_F(DefaultLayoutTest, TheRowButtonsStayInViewAndTheTextsGiveWay) {
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    const std::string longText = "Välkommen till utställningen om ljus och ljud i norra salen";
    TRowSendCycle::TRows rows;
    rows.push_back(TextRow(longText));
    config.WriteRows("Hall", rows);
    Open(config.Path());
    auto* table =
        static_cast<TRowTable*>(RowTable(Find<QWidget>(window.get(), QStringLiteral("Frame_Hall"))));
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    // Sizes run from large down to the smallest possible and the inside of an 800 × 600 screen,
    // ending at 1024 × 700. The text-width check after the loop relies on that last size.
    for (const QSize size :
         {QSize(1280, 720), smallest, QSize(800, 600) - FrameAllowance(), QSize(1024, 700)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->resize(size);
        QCoreApplication::processEvents();
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        // A maximum of 0 means there is nothing to scroll, not merely a hidden bar.
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
        const QRect view = table->viewport()->rect();
        for (const char* name : {"BtnChange", "BtnRemove", "BtnMoveUp", "BtnMoveDown"}) {
            const QWidget* button = table->ButtonCell(0)->findChild<QWidget*>(QString::fromLatin1(name));
            // Each button's rectangle, mapped into viewport coordinates, must lie inside the
            // viewport.
            const QRect place(button->mapTo(table->viewport(), QPoint()), button->size());
            EXPECT_TRUE(view.contains(place)) << name;
        }
        const QWidget* add = Find<QWidget>(table, QStringLiteral("CmdAddRow"));
        const QHeaderView* header = table->horizontalHeader();
        const int buttonsEnd = header->sectionViewportPosition(TRowTableModel::ButtonsColumn) +
                               header->sectionSize(TRowTableModel::ButtonsColumn);
        // "+" must end within 4 pixels of the buttons column's right edge and must not reach past
        // the table.
        EXPECT_NEAR(add->geometry().right(), buttonsEnd, 4) << "+ at the right end of the header";
        EXPECT_LE(add->mapTo(table, QPoint(add->width(), 0)).x(), table->width()) << "+";
    }
    const QModelIndex text = table->model()->index(0, TRowTableModel::TextColumn);
    // At the last size, the text column is narrower than the whole text, so the text is elided at
    // the right while its tooltip keeps it in full.
    EXPECT_LT(table->horizontalHeader()->sectionSize(TRowTableModel::TextColumn),
              table->fontMetrics().horizontalAdvance(QString::fromStdString(longText)))
        << "at 1024 the long text is cut short";
    EXPECT_TRUE(text.data(Qt::ToolTipRole).toString().startsWith(QString::fromStdString(longText)));
    EXPECT_EQ(table->textElideMode(), Qt::ElideRight);
}

// The window opens as the operator left it: its size and the share of the log.
TEST_F(DefaultLayoutTest, TheWindowOpensAsItWasLeft) {
    OpenTwoRows();
    window->resize(700, 500);
    auto* split = Find<QSplitter>(window.get(), QStringLiteral("SplitLog"));
    QCoreApplication::processEvents();
    // The splitter sizes are set only after the resize is processed, so the resize cannot rescale
    // them. shares reads back what the splitter actually applied.
    split->setSizes({250, 150});
    QCoreApplication::processEvents();
    const QList<int> shares = split->sizes();
    // The window must close and be destroyed before reopening, so the new window starts from what
    // the old one left in the configuration directory.
    ASSERT_TRUE(window->close());
    window.reset();
    Open(config.Path());
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(700, 500));
    EXPECT_EQ(Find<QSplitter>(window.get(), QStringLiteral("SplitLog"))->sizes(), shares);
}

TEST_F(DefaultLayoutTest, TheDemoOpensOnItsTcpDisplayAndEveryRowFitsOrScrolls) {
    // The demo is copied into the test's configuration directory and opened like any other
    // configuration.
    CopyDemo(config.Dir().Path());
    Open(config.Path());
    // The TCP display's page is the one showing when the demo opens.
    EXPECT_TRUE(Find<QWidget>(window.get(), QStringLiteral("Frame_Entre_Norra"))->isVisible());
    for (const char* name : {"Frame_Entre_Norra", "Frame_Debug"}) {
        const QAbstractItemModel* rows =
            RowTable(Find<QWidget>(window.get(), QString::fromLatin1(name)))->model();
        ASSERT_GT(rows->rowCount(), 0) << name;
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex text = rows->index(row, TRowTableModel::TextColumn);
            EXPECT_FALSE(text.data(TRowTableModel::CutOffRole).toBool())
                << name << ": " << text.data().toString().toStdString();
        }
    }
}

} // namespace
