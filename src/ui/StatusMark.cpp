/*
 * Gives each display state its look. StateColor picks a fill colour, StateIcon paints a dot in
 * that colour, and StateText gives a translated phrase under the "StatusMark" context. The colour
 * and the text switch over the same four states, and any other state falls to the default branch
 * of both.
 */
#include "ui/StatusMark.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

QColor StateColor(TDisplayState state) {
    switch (state) {
    case TDisplayState::Connecting:
        return {230, 170, 0};
    case TDisplayState::Failed:
        return {217, 32, 50};
    case TDisplayState::Paused:
        return {60, 120, 220};
    case TDisplayState::Sending:
        return {14, 197, 18};
    default:
        return {150, 150, 150};
    }
}

// The 32-pixel square stays transparent outside an antialiased circle inset 4 pixels on each side,
// so the dot is 24 pixels across with a 2-pixel grey outline.
QIcon StateIcon(TDisplayState state) {
    constexpr int Size = 32;
    QPixmap dot(Size, Size);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(80, 80, 80), 2));
    painter.setBrush(StateColor(state));
    painter.drawEllipse(4, 4, Size - 8, Size - 8);
    // The button of the page shown is disabled: its mark keeps its colour.
    QIcon icon(dot);
    icon.addPixmap(dot, QIcon::Disabled);
    return icon;
}

QString StateText(TDisplayState state) {
    switch (state) {
    case TDisplayState::Connecting:
        return QCoreApplication::translate("StatusMark", "Ansluter");
    case TDisplayState::Failed:
        return QCoreApplication::translate("StatusMark", "Anslutningen misslyckades");
    case TDisplayState::Paused:
        return QCoreApplication::translate("StatusMark", "Uppkopplad, utskick pausat");
    case TDisplayState::Sending:
        return QCoreApplication::translate("StatusMark", "Uppkopplad, skickar rader");
    default:
        return QCoreApplication::translate("StatusMark", "Ej uppkopplad");
    }
}
