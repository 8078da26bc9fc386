/*
 * Draws a simulator display's frame as round LEDs scaled to the widget's width. The view holds a
 * shared TSimDisplay, which it or others feed, and a cached copy of its frame and brightness.
 * Refresh copies both and asks for a repaint only when either changed, and paintEvent draws only
 * the cached copy, so the picture stays as of the last Refresh. The size queries all follow from
 * the display's width and TSimFrame::Height through ZoomFor.
 */
#include "ui/LedDisplayView.h"

#include "simulator/SimImage.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int DefaultWidth = 64;
constexpr int PreferredZoom = 3;

} // namespace

TLedDisplayView::TLedDisplayView(QWidget* parent)
    : QWidget(parent), FDisplay(std::make_shared<TSimDisplay>(DefaultWidth)), FFrame(DefaultWidth) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TLedDisplayView::SetDisplayWidth(int width) {
    if (width != FDisplay->Width()) {
        // The new display starts empty, so only a change of width throws away what is shown.
        Show(std::make_shared<TSimDisplay>(width));
    }
}

void TLedDisplayView::Show(std::shared_ptr<TSimDisplay> display) {
    // Handing over the display already shown changes nothing and repaints nothing.
    if (display != FDisplay) {
        FDisplay = std::move(display);
        updateGeometry();
        Refresh();
    }
}

void TLedDisplayView::SetLargestZoom(int zoom) {
    FLargestZoom = std::clamp(zoom, 1, MaxZoom);
    updateGeometry();
    update();
}

void TLedDisplayView::Refresh() {
    TSimFrame frame = FDisplay->Frame();
    const int brightness = FDisplay->Brightness();
    // Comparing first keeps a steady frame from being redrawn on every call.
    if (!(frame == FFrame) || brightness != FBrightness) {
        FFrame = std::move(frame);
        FBrightness = brightness;
        update();
    }
}

int TLedDisplayView::ZoomFor(int width) const {
    // Whole pixels per LED that fit the width: a 200-pixel width over 64 LEDs gives 3, and a
    // widget narrower than the display still gets 1.
    return std::clamp(width / FDisplay->Width(), 1, FLargestZoom);
}

int TLedDisplayView::heightForWidth(int width) const {
    return TSimFrame::Height * ZoomFor(width);
}

QSize TLedDisplayView::sizeHint() const {
    return {FDisplay->Width() * PreferredZoom, TSimFrame::Height * PreferredZoom};
}

QSize TLedDisplayView::minimumSizeHint() const {
    return {FDisplay->Width(), TSimFrame::Height};
}

void TLedDisplayView::paintEvent(QPaintEvent*) {
    // The height caps the zoom too, so the LEDs always fit inside the widget even where the layout
    // ignores heightForWidth.
    const int zoom = std::min(ZoomFor(width()), std::max(height() / TSimFrame::Height, 1));
    const TRgbImage rgb = RenderLeds(FFrame, FBrightness, zoom);
    // Each RGB888 row takes three bytes per pixel; the QImage wraps rgb's pixels without copying,
    // so rgb must outlive it.
    const QImage image(rgb.Pixels.data(), rgb.Width, rgb.Height, rgb.Width * 3, QImage::Format_RGB888);
    QPainter painter(this);
    // Left-aligned and centred vertically in whatever height is left over.
    painter.drawImage(QPoint(0, (height() - rgb.Height) / 2), image);
}
