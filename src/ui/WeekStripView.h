#pragma once

#include "platform/DateTime.h"
#include "rows/WeekStrip.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

// The coming week as a picture: a line per day from today, 24 hours each, every hour coloured by
// how many rows may show then (darker: more), hatched where rows with conditions or ages, which no
// clock foresees, may show; a red mark at the present moment. Hovering over an hour lists its rows.
class TWeekStripView : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(TWeekStripView)

public:
    // The hours of the coming week, and a row's name by its index.
    using THours = std::function<std::vector<TWeekStripHour>()>;
    using TRowName = std::function<std::string(std::size_t index)>;

    TWeekStripView(THours hours, TRowName rowName, QWidget* parent);

    // Takes the hours anew: after the rows or their rules changed, and as time passes.
    void Refresh();
    // The tooltip of the hour under `point`: its day and hours, and its rows; empty outside them.
    QString TipAt(const QPoint& point) const;
    // The number of rows that may show in the hour (0 for the first of today), and how many of
    // them depend on values.
    int RowCount(int hour) const;
    int DependingCount(int hour) const;

    // Where the hour is drawn.
    QRect CellRect(int hour) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int HourAt(const QPoint& point) const;
    int DayLabelWidth() const;
    int CellHeight() const;
    QColor CountColour(int count) const;
    void PaintLegend(QPainter& painter, int top) const;

    THours FHours;
    TRowName FRowName;
    std::vector<TWeekStripHour> FStrip;
    // The rows' names as they were when the hours were taken.
    std::map<std::size_t, QString> FNames;
    int FMostRows = 0;
    TDateTime FNow = 0;
};
