/*
 * Helpers that let the UI tests look into the window by widget name. They read the log list and
 * the row table of a display page, wait for timer ticks and answer the unsaved-changes box. Most
 * of them first deliver queued events or pending deletions, so that what they read matches what
 * the window shows once its queued work has run.
 */
#include "WindowProbe.h"

#include "ui/RowTable.h"
#include "ui/RowTableModel.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

void CopyDemo(const std::filesystem::path& directory) {
    // Recursive copy with overwrite_existing, so copying into a directory that already holds the
    // demo replaces its files.
    std::filesystem::copy(std::filesystem::path(VORLIX_SOURCE_DIR) / "examples" / "demo", directory,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

std::vector<std::string> LogLines(const QObject* window) {
    // Queued log lines are delivered first, so lines posted just before the call are included.
    QCoreApplication::processEvents();
    const auto* log = Find<QListWidget>(window, QStringLiteral("LogWnd"));
    std::vector<std::string> lines;
    for (int i = 0; i < log->count(); ++i) {
        lines.push_back(log->item(i)->text().toStdString());
    }
    return lines;
}

bool HasLogLine(const QObject* window, const std::string& line) {
    const auto lines = LogLines(window);
    return std::ranges::find(lines, line) != lines.end();
}

QTableView* RowTable(const QWidget* page) {
    return Find<QTableView>(page, QStringLiteral("PanFrames"));
}

std::vector<std::string> RowViewTexts(const QWidget* page) {
    const QAbstractItemModel* model = RowTable(page)->model();
    std::vector<std::string> texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        texts.push_back(model->index(row, TRowTableModel::TextColumn).data().toString().toStdString());
    }
    return texts;
}

QPushButton* RowButton(const QWidget* page, int row, const char* name) {
    // Pending deletions run first, so a row's button cell that was replaced is not found in place
    // of its new one. The table named "PanFrames" is taken to be a TRowTable.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto* table = static_cast<const TRowTable*>(RowTable(page));
    const QWidget* cell = table->ButtonCell(row);
    if (cell == nullptr) {
        throw std::runtime_error("no buttons on row " + std::to_string(row));
    }
    return Find<QPushButton>(cell, QString::fromLatin1(name));
}

bool WaitForTicks(QTimer* timer, int ticks) {
    int fired = 0;
    // Only timeouts after this connection count. The wait gives up after 5000 ms, and the
    // connection is removed before `fired` goes out of scope.
    const auto connection = QObject::connect(timer, &QTimer::timeout, [&fired] { ++fired; });
    const bool done = QTest::qWaitFor([&] { return fired >= ticks; }, 5000);
    QObject::disconnect(connection);
    return done;
}

QMessageBox* UnsavedQuestion(const QWidget* window) {
    // Events are processed first so a box asked for by queued work is already shown; hidden boxes
    // with the same name are skipped.
    QCoreApplication::processEvents();
    for (auto* box : window->findChildren<QMessageBox*>(QStringLiteral("UnsavedQuestion"))) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// The button is matched by its exact text. If the answer closed the window, there is nothing to
// wait for and true is returned at once.
bool AnswerUnsaved(QWidget* window, const QString& button) {
    QMessageBox* box = UnsavedQuestion(window);
    if (box == nullptr) {
        return false;
    }
    for (QAbstractButton* each : box->buttons()) {
        if (each->text() == button) {
            each->click();
            if (!window->isVisible()) {
                return true;
            }
            // The window takes the keyboard back, as it does on a desktop when the box closes.
            window->activateWindow();
            return QTest::qWaitForWindowActive(window);
        }
    }
    return false;
}
