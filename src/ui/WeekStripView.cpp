/*
 * Draws the coming week as a grid of hour cells, one line per day, with day labels, six-hour
 * dividers, a mark at the present moment and a legend below. Refresh pulls the hours through the
 * supplied function, notes the moment and the largest row count, caches the row names and asks for
 * a repaint. Painting and tooltips read only that cached state. The green shade counts only the
 * rows that do not depend on values; the others are shown by a hatch.
 */
#include "ui/WeekStripView.h"

#include "platform/Clock.h"
#include "rows/RowRuleTexts.h"
#include "rows/WeekWindow.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int HoursPerDay = 24;
// The narrowest hour cell the size hints allow for.
constexpr int MinCellWidth = 8;
const QColor NoRow(232, 232, 232);
const QColor FewRows(196, 232, 196);
const QColor ManyRows(24, 128, 48);
const QColor DependsOnValues(226, 132, 0);
const QColor Present(217, 32, 50);

// The weekday label of the start's day, then day/month without padding: the 5th of March reads as
// its weekday followed by 5/3.
QString DayText(TDateTime start) {
    const TDateTimeParts parts = DecodeDateTime(start);
    const std::string weekday = WeekdayLabel(WeekdayOf(DayOf(WallMinuteOf(start))));
    return QStringLiteral("%1 %2/%3")
        .arg(QString::fromUtf8(weekday.data(), static_cast<qsizetype>(weekday.size())))
        .arg(parts.Day)
        .arg(parts.Month);
}

// Zero-padded: 9 gives 09:00, and 24 gives 24:00 for the end of a day's last hour.
QString HourText(int hour) {
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

int Depending(const TWeekStripHour& hour) {
    return static_cast<int>(std::ranges::count_if(hour.Rows, &TWeekStripRow::DependsOnValues));
}

} // namespace

TWeekStripView::TWeekStripView(THours hours, TRowName rowName, QWidget* parent)
    : QWidget(parent), FHours(std::move(hours)), FRowName(std::move(rowName)) {
    setObjectName(QStringLiteral("WeekStrip"));
    setMouseTracking(true);
    // A smaller print, so that the week takes little of the page.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    setFont(small);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Filling the strip here lets the first paint and the first tooltip work on real hours.
    Refresh();
}

void TWeekStripView::Refresh() {
    FStrip = FHours();
    FNow = Clock().Now();
    FMostRows = 0;
    FNames.clear();
    for (const TWeekStripHour& hour : FStrip) {
        FMostRows = std::max(FMostRows, static_cast<int>(hour.Rows.size()));
        for (const TWeekStripRow& row : hour.Rows) {
            // Each row index is named once per refresh, at its first hour. FNames was cleared
            // above, so removed or renamed rows do not linger.
            if (!FNames.contains(row.Index)) {
                FNames[row.Index] = QString::fromStdString(FRowName(row.Index));
            }
        }
    }
    update();
}

int TWeekStripView::RowCount(int hour) const {
    return static_cast<int>(FStrip.at(static_cast<std::size_t>(hour)).Rows.size());
}

int TWeekStripView::DependingCount(int hour) const {
    return Depending(FStrip.at(static_cast<std::size_t>(hour)));
}

// Measured on a sample day text, plus a 6-pixel gap before the cells.
int TWeekStripView::DayLabelWidth() const {
    return fontMetrics().horizontalAdvance(tr("mån 30/12")) + 6;
}

int TWeekStripView::CellHeight() const {
    // One pixel under the font's line height, but never below 8 pixels.
    return std::max(fontMetrics().height() - 1, 8);
}

QSize TWeekStripView::sizeHint() const {
    // Two minimum widths per hour; the height fits the days, one legend line and 4 pixels.
    return {DayLabelWidth() + HoursPerDay * MinCellWidth * 2,
            WeekStripDays * CellHeight() + fontMetrics().height() + 4};
}

QSize TWeekStripView::minimumSizeHint() const {
    return {DayLabelWidth() + HoursPerDay * MinCellWidth, sizeHint().height()};
}

QRect TWeekStripView::CellRect(int hour) const {
    const int left = DayLabelWidth();
    // The cell area is never under 24 pixels, one per hour.
    const int cells = std::max(width() - left - 1, HoursPerDay);
    const int column = hour % HoursPerDay;
    // Integer division spreads the pixels so that neighbouring cells meet without gaps. With 250
    // pixels, column 0 spans 0 to 10, column 1 spans 10 to 20 and column 2 spans 20 to 31.
    const int x = left + column * cells / HoursPerDay;
    const int right = left + (column + 1) * cells / HoursPerDay;
    return {x, hour / HoursPerDay * CellHeight(), right - x, CellHeight()};
}

// A linear scan over the cells; -1 when no cell holds the point.
int TWeekStripView::HourAt(const QPoint& point) const {
    for (int hour = 0; hour < static_cast<int>(FStrip.size()); ++hour) {
        if (CellRect(hour).contains(point)) {
            return hour;
        }
    }
    return -1;
}

// The more rows may show, the darker the green; no row at all leaves the display empty.
QColor TWeekStripView::CountColour(int count) const {
    if (count == 0) {
        return NoRow;
    }
    // Count 1 is the lightest green and FMostRows the darkest; at most one row gives the darkest.
    // With FMostRows 5, count 3 gives a share of 0.5 and red 196 + (24 − 196) × 0.5 = 110.
    const double share = FMostRows > 1 ? static_cast<double>(count - 1) / (FMostRows - 1) : 1.0;
    const auto mix = [share](int from, int to) { return static_cast<int>(from + (to - from) * share); };
    return {mix(FewRows.red(), ManyRows.red()), mix(FewRows.green(), ManyRows.green()),
            mix(FewRows.blue(), ManyRows.blue())};
}

void TWeekStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int hour = 0; hour < static_cast<int>(FStrip.size()); ++hour) {
        const QRect cell = CellRect(hour);
        const int depending = DependingCount(hour);
        // An hour whose rows all depend on values gets count 0, so it stays grey under the hatch.
        painter.fillRect(cell, CountColour(RowCount(hour) - depending));
        if (depending > 0) {
            painter.fillRect(cell, QBrush(DependsOnValues, Qt::BDiagPattern));
        }
        // A day's first hour carries that day's label, drawn to the left of the cells.
        if (hour % HoursPerDay == 0) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRect(0, cell.top(), DayLabelWidth() - 4, cell.height()),
                             Qt::AlignRight | Qt::AlignVCenter, DayText(FStrip[static_cast<std::size_t>(hour)].Start));
        }
    }
    // A thin line every six hours, so that the hours can be told apart.
    painter.setPen(QColor(255, 255, 255));
    for (int column = 6; column < HoursPerDay; column += 6) {
        const int x = CellRect(column).left();
        painter.drawLine(x, 0, x, WeekStripDays * CellHeight() - 1);
    }
    if (!FStrip.empty()) {
        // The difference of two TDateTime values is taken as days here: 1.1 days after the strip's
        // start gives 26.4 hours. That places the mark in column 2 of the second day, 0.4 of the
        // way across the cell; outside the strip no mark is drawn.
        const double hours = (FNow - FStrip.front().Start) * HoursPerDay;
        const int hour = static_cast<int>(hours);
        if (hour >= 0 && hour < static_cast<int>(FStrip.size())) {
            const QRect cell = CellRect(hour);
            const int x = cell.left() + static_cast<int>((hours - hour) * cell.width());
            painter.fillRect(QRect(x - 1, cell.top() - 1, 3, cell.height() + 2), Present);
        }
    }
    // The legend sits 2 pixels under the last day.
    PaintLegend(painter, WeekStripDays * CellHeight() + 2);
}

void TWeekStripView::PaintLegend(QPainter& painter, int top) const {
    const int box = fontMetrics().height() - 4;
    int x = DayLabelWidth();
    const auto entry = [&](const QBrush& brush, const QColor& base, const QString& text) {
        const QRect swatch(x, top + 2, box * 2, box);
        painter.fillRect(swatch, base);
        painter.fillRect(swatch, brush);
        x = swatch.right() + 4;
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect label(x, top, fontMetrics().horizontalAdvance(text), fontMetrics().height());
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, text);
        x = label.right() + 12;
    };
    // The swatch shows the darkest shade the strip uses.
    entry(QBrush(CountColour(std::max(FMostRows, 1))), NoRow, tr("rader som visas (mörkare: fler)"));
    entry(QBrush(DependsOnValues, Qt::BDiagPattern), NoRow, tr("beror på värden"));
    entry(QBrush(NoRow), NoRow, tr("ingen rad"));
    painter.fillRect(QRect(x, top + 1, 3, box + 2), Present);
    x += 7;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(x, top, width() - x, fontMetrics().height()), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("nu"));
}

QString TWeekStripView::TipAt(const QPoint& point) const {
    const int hour = HourAt(point);
    if (hour < 0) {
        return {};
    }
    const TWeekStripHour& cell = FStrip[static_cast<std::size_t>(hour)];
    // The end hour is hour % 24 + 1, so a day's last hour reads 23:00–24:00.
    QString tip = QStringLiteral("%1 %2–%3")
                      .arg(DayText(cell.Start), HourText(hour % HoursPerDay), HourText(hour % HoursPerDay + 1));
    if (cell.Rows.empty()) {
        return tip + tr(": ingen rad får visas, skärmen är tom");
    }
    for (const TWeekStripRow& row : cell.Rows) {
        // Every index in the strip was named at the last refresh, so at() finds it, and the
        // tooltip shows the name as it was then.
        tip += QStringLiteral("\n• ") + FNames.at(row.Index);
        if (row.DependsOnValues) {
            tip += tr(" (beror på värden)");
        }
    }
    return tip;
}

bool TWeekStripView::event(QEvent* event) {
    // Outside the cells the tooltip is hidden. Inside, it is tied to the hovered cell's rectangle,
    // so Qt hides it when the pointer leaves that cell. The event is consumed either way.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, this, CellRect(HourAt(help->pos())));
        }
        return true;
    }
    return QWidget::event(event);
}
