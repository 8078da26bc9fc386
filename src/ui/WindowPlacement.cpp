#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QWidget>

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString SplitKey = QStringLiteral("window/split");

} // namespace

QSize FrameAllowance() {
    return {16, 40};
}

void PlaceWindow(QWidget& window, QSize designed) {
    const QSettings settings;
    const QRect screen = window.screen()->availableGeometry();
    // restoreGeometry moves a window left on a screen that is gone back onto this one.
    if (!window.restoreGeometry(settings.value(GeometryKey).toByteArray())) {
        const QSize room = screen.size() - FrameAllowance();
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
