/*
 * Sizes and places windows within the screen's available area, less a fixed frame allowance.
 * Stores and restores the main window's geometry and splitter state under two QSettings keys;
 * PlaceWindow and RestoreSplit read back what RememberPlacement wrote.
 */
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString SplitKey = QStringLiteral("window/split");

} // namespace

QSize FrameAllowance() {
    return {16, 40};
}

void FitContents(QWidget& window) {
    // Activating the layout first makes the size hint and height-for-width reflect the current
    // contents.
    window.layout()->activate();
    const QRect screen = window.screen()->availableGeometry();
    const QSize room = screen.size() - FrameAllowance();
    const QSize now = window.isVisible() ? window.size() : QSize(0, 0);
    // A hidden window counts as zero by zero, so only its hint decides. A shown window never
    // shrinks below its present size, but neither side exceeds the room.
    const int width = std::min(std::max(now.width(), window.sizeHint().width()), room.width());
    const QLayout& layout = *window.layout();
    // With height-for-width, such as wrapping labels, the height is computed at the width just
    // chosen, so the texts are whole at that width.
    const int needed =
        layout.hasHeightForWidth() ? layout.totalHeightForWidth(width) : window.sizeHint().height();
    const int height = std::min(std::max(now.height(), needed), room.height());
    window.resize(width, height);
    // Before it shows, the dialog is placed over its parent, within the screen, when it opens.
    if (window.isVisible()) {
        // Clamping keeps the frame on the screen; a window larger than the room makes clamp's
        // bounds cross, since the room limit above excludes that.
        const QSize framed = window.size() + FrameAllowance();
        window.move(std::clamp(window.x(), screen.left(), screen.left() + screen.width() - framed.width()),
                    std::clamp(window.y(), screen.top(), screen.top() + screen.height() - framed.height()));
    }
}

void PlaceWindow(QWidget& window, QSize designed) {
    const QSettings settings;
    const QRect screen = window.screen()->availableGeometry();
    // restoreGeometry moves a window left on a screen that is gone back onto this one.
    if (!window.restoreGeometry(settings.value(GeometryKey).toByteArray())) {
        const QSize room = screen.size() - FrameAllowance();
        // On 1920×1080 with a designed size of 800×600, two thirds is 1280×720, which fits the
        // 1904×1040 room. The window is then centred, frame included.
        const QSize size = designed.expandedTo(screen.size() * 2 / 3).boundedTo(room);
        window.resize(size);
        const QSize framed = size + FrameAllowance();
        window.move(screen.x() + (screen.width() - framed.width()) / 2,
                    screen.y() + (screen.height() - framed.height()) / 2);
    }
}

void RestoreSplit(QSplitter& split) {
    split.restoreState(QSettings().value(SplitKey).toByteArray());
}

void RememberPlacement(const QWidget& window, const QSplitter& split) {
    QSettings settings;
    settings.setValue(GeometryKey, window.saveGeometry());
    settings.setValue(SplitKey, split.saveState());
}
