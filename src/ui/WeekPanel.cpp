/*
 * Puts the week strip beside the brightness button and refreshes the strip each minute from a
 * timer the panel owns. The strip reads its hours and row names through lambdas over the cycle, so
 * each refresh sees the cycle's current rows. The brightness dialog saves its windows through
 * SaveBrightnessWindows with the panel's save function.
 */
#include "ui/WeekPanel.h"

#include "rows/RowRuleTexts.h"
#include "rows/RowSendCycle.h"
#include "rows/RowViewTexts.h"
#include "session/BrightnessWindowsEdit.h"
#include "ui/BrightnessWindowsDialog.h"
#include "ui/Named.h"
#include "ui/WeekStripView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace {

// The present moment's mark moves on, and a new day comes in, this often.
constexpr int StripRefreshMsec = 60'000;
QString BrightnessTip() {
    return TWeekPanel::tr("Ljusstyrka efter veckodag och klockslag, i stället för skärmens egen");
}

} // namespace

TWeekPanel::TWeekPanel(TRowSendCycle& cycle, std::function<bool()> save, QWidget* parent)
    : QWidget(parent), FCycle(cycle), FSave(std::move(save)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    // The name lambda uses at(), so an index outside the cycle's rows throws rather than reading
    // past them.
    FStrip = new TWeekStripView([this] { return FCycle.ComingWeek(); },
                                [this](std::size_t index) { return TRowViewTexts::Of(*FCycle.Rows().at(index), {}).Text; },
                                this);
    BtnBrightness =
        Named(new QPushButton(tr("Ljusstyrka per tid"), this), "BtnBrightnessWindows", BrightnessTip());
    layout->addWidget(FStrip, 1);
    layout->addWidget(BtnBrightness, 0, Qt::AlignTop);
    connect(BtnBrightness, &QPushButton::clicked, this, [this] { EditBrightness(); });
    auto* timer = new QTimer(this);
    timer->setInterval(StripRefreshMsec);
    connect(timer, &QTimer::timeout, this, [this] { Refresh(); });
    timer->start();
}

void TWeekPanel::Refresh() {
    FStrip->Refresh();
}

void TWeekPanel::ShowRulesNotLoaded(const std::string& reason) {
    // An empty reason enables the button with its usual tip; any other reason disables it and
    // shows the reason as the tip.
    BtnBrightness->setEnabled(reason.empty());
    BtnBrightness->setToolTip(reason.empty() ? BrightnessTip()
                                             : QString::fromStdString(RulesNotLoadedText(reason)));
}

void TWeekPanel::EditBrightness() {
    const auto& rest = FCycle.RulesBesideRows();
    // With no rules beside the rows, the dialog starts from an empty list of windows.
    auto* dialog = new TBrightnessWindowsDialog(
        rest ? rest->Brightness : std::vector<TBrightnessWindow>(),
        [this](std::vector<TBrightnessWindow> windows) {
            return SaveBrightnessWindows(FCycle, std::move(windows), FSave);
        },
        this);
    // The dialog deletes itself on close, so each click makes a fresh one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
