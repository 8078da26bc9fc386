#pragma once

#include <QSize>

class QSplitter;
class QWidget;

// Where the main window opens and how its room is shared: as the operator left them at the last
// close, or else at `designed` or two thirds of a large screen, always within what the screen
// leaves for the window and its frame. Kept in the window's own settings (QSettings), apart from
// any configuration directory.
void PlaceWindow(QWidget& window, QSize designed);
// The splitter's positions as the operator left them; unchanged when none were kept.
void RestoreSplit(QSplitter& split);
// Keeps the window's size and place and the splitter's positions for the next start.
void RememberPlacement(const QWidget& window, const QSplitter& split);
// Makes `window` (a dialog) as large as its contents need, its texts whole at its width, within the
// screen, and keeps it there once shown. A window opens otherwise at most two thirds as high as the
// screen, and grows to the right beyond it.
void FitContents(QWidget& window);
// What a window manager's frame around the window takes at most: its title bar and borders.
QSize FrameAllowance();
