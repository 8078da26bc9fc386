/*
 * Builds a red-tinted bar with a critical icon, a wrapping and selectable message label, and a
 * close button. It starts hidden. Show puts text in the label and reveals the bar, the button
 * hides it, and Text reads the message back.
 */
#include "ui/ErrorBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

TErrorBanner::TErrorBanner(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ErrorBanner"));
    // The selector uses the object name, so the background and border apply to this frame and not
    // to its children.
    setStyleSheet(QStringLiteral(
        "#ErrorBanner { background: rgb(255, 226, 226); border-bottom: 1px solid rgb(217, 32, 50); }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(size, size));
    layout->addWidget(icon);
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("ErrorBannerText"));
    // Plain text shows the message literally, even if it contains markup.
    FText->setTextFormat(Qt::PlainText);
    FText->setWordWrap(true);
    FText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FText, 1);
    auto* close = new QPushButton(tr("Stäng"), this);
    close->setObjectName(QStringLiteral("BtnCloseErrorBanner"));
    close->setToolTip(tr("Dölj meddelandet"));
    // The button stays at the top as wrapped text makes the bar taller.
    layout->addWidget(close, 0, Qt::AlignTop);
    // Closing only hides the bar; the text stays until the next Show.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void TErrorBanner::Show(const QString& text) {
    FText->setText(text);
    show();
}

QString TErrorBanner::Text() const {
    return FText->text();
}
