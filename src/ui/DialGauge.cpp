/*
 * Draws a round dial whose needle follows a stored value on a scale from 0 to a maximum. SetValue
 * and SetScale only store their numbers and ask for a repaint. paintEvent moves the origin to the
 * widget's centre, draws the face, then has PaintScale draw ticks and labels and PaintNeedle draw
 * the needle, and finally writes ValueText in a box. Every point comes from OnCircle, so all
 * angles count counter-clockwise from three o'clock.
 */
#include "ui/DialGauge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The scale spans three quarters of the circle, from lower left to lower right.
constexpr double StartAngle = 225;
// The scale ends at StartAngle - Sweep = -45 degrees, which is the lower right.
constexpr double Sweep = 270;

// Screen y grows downward, so y is negated to keep angles counter-clockwise: 90 degrees gives (0,
// -radius), straight up.
QPointF OnCircle(double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return {radius * std::cos(radians), -radius * std::sin(radians)};
}

} // namespace

TDialGauge::TDialGauge(QWidget* parent) : QWidget(parent) {
    setMinimumSize(60, 60);
}

void TDialGauge::SetValue(double value) {
    // Repaints only when the value really changes.
    if (value != FValue) {
        FValue = value;
        update();
    }
}

void TDialGauge::SetScale(int maximum, int divisions) {
    // A negative maximum becomes 0, and divisions are at least 1, so ScaleLabels and PaintScale
    // never divide by zero.
    FMaximum = std::max(maximum, 0);
    FDivisions = std::max(divisions, 1);
    update();
}

QString TDialGauge::ValueText() const {
    // Pads to five characters with leading zeros, so 7.5 gives "007.5". Larger values simply
    // widen: 1234.5 gives "1234.5".
    return QString::asprintf("%05.1f", FValue);
}

QStringList TDialGauge::ScaleLabels() const {
    QStringList labels;
    for (int division = 0; division <= FDivisions; ++division) {
        // Multiplying before the integer division keeps the last label equal to the maximum. With
        // maximum 100 and 3 divisions the labels are 0, 33, 66 and 100, which is FDivisions + 1
        // labels.
        labels << (FMaximum > 0 || division == 0 ? QString::number(FMaximum * division / FDivisions)
                                                 : QString());
    }
    return labels;
}

double TDialGauge::AngleOf(double value) const {
    // Values outside the scale pin the needle to an end. With maximum 200 and value 50, share is
    // 0.25 and the angle is 225 - 67.5 = 157.5.
    const double share = FMaximum > 0 ? std::clamp(value / FMaximum, 0.0, 1.0) : 0.0;
    return StartAngle - Sweep * share;
}

void TDialGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The smaller side keeps the dial round, and the 2 px margin keeps the 3 px rim pen inside the
    // widget.
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    const double radius = side / 2 - 2;

    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawEllipse(QPointF(0, 0), radius, radius);

    PaintScale(painter, radius * 0.9);
    PaintNeedle(painter, radius * 0.75);

    QFont font = painter.font();
    // The font never gets smaller than 8 px.
    font.setPixelSize(std::max(8, static_cast<int>(side / 11)));
    painter.setFont(font);
    // Below the centre, between the labels at both ends of the scale.
    const QRectF textBox(-radius * 0.32, radius * 0.5, radius * 0.64, radius * 0.28);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(textBox);
    painter.drawText(textBox, Qt::AlignCenter, ValueText());
}

void TDialGauge::PaintScale(QPainter& painter, double radius) const {
    // With 5 divisions there are 25 steps, which is 26 ticks counting both ends.
    const int steps = FDivisions * SubDivisions;
    const QStringList labels = ScaleLabels();
    QFont font = painter.font();
    font.setPixelSize(std::max(7, static_cast<int>(radius / 6)));
    painter.setFont(font);
    for (int step = 0; step <= steps; ++step) {
        const double degrees = StartAngle - Sweep * step / steps;
        // Every fifth tick is a main tick: it is longer, reaching in to 0.82 of the radius,
        // thicker, and labelled. step / SubDivisions runs from 0 to FDivisions, which matches the
        // size of the labels list.
        const bool main = step % SubDivisions == 0;
        painter.setPen(QPen(QColor(40, 40, 40), main ? 2 : 1));
        painter.drawLine(OnCircle(radius, degrees), OnCircle(radius * (main ? 0.82 : 0.9), degrees));
        if (main) {
            const QPointF centre = OnCircle(radius * 0.64, degrees);
            // The label sits in a 30 by 16 box centred at 0.64 of the radius.
            painter.drawText(QRectF(centre.x() - 15, centre.y() - 8, 30, 16), Qt::AlignCenter,
                             labels[step / SubDivisions]);
        }
    }
}

void TDialGauge::PaintNeedle(QPainter& painter, double radius) const {
    const double degrees = AngleOf(FValue);
    QPainterPath needle;
    // The needle is a triangle: its tip lies at the radius along the value's angle, and its base
    // corners lie perpendicular to it at 6% of the radius. The hub drawn afterwards covers the
    // base.
    needle.moveTo(OnCircle(radius, degrees));
    needle.lineTo(OnCircle(radius * 0.06, degrees + 90));
    needle.lineTo(OnCircle(radius * 0.06, degrees - 90));
    needle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(217, 32, 50));
    painter.drawPath(needle);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawEllipse(QPointF(0, 0), radius * 0.08, radius * 0.08);
}
