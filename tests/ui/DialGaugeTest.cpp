/*
 * Checks the dial gauge's scale labels: a table of maxima and division counts, each set on a fresh
 * gauge and compared with its expected labels, and a window opened on a display with no rows,
 * whose gauge must show "0" only once.
 */
#include "WindowProbe.h"
#include "support/ConfigurationDir.h"

#include "clients/DisplayType.h"
#include "ui/DialGauge.h"
#include "ui/FormMultiDisplaysUI.h"

#include <gtest/gtest.h>

namespace {

TEST(DialGauge, LabelsItsMainDivisionsAndAnEmptyScaleOnlyAtItsStart) {
    // Labels step by maximum/divisions, one per division plus zero: 10 over 5 gives 0,2,4,6,8,10.
    // A maximum of 0 keeps "0" first and leaves the other five blank.
    const struct {
        int maximum;
        int divisions;
        QStringList labels;
    } cases[] = {
        {10, 5, {"0", "2", "4", "6", "8", "10"}},
        {8, 4, {"0", "2", "4", "6", "8"}},
        {2, 2, {"0", "1", "2"}},
        {0, 5, {"0", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        // A new gauge for each case, so a scale set by an earlier case cannot carry over.
        TDialGauge gauge;
        gauge.SetScale(c.maximum, c.divisions);
        EXPECT_EQ(gauge.ScaleLabels(), c.labels) << c.maximum << "/" << c.divisions;
    }
}

TEST(DialGauge, TheDialOfADisplayWithoutRowsReadsZeroOnce) {
    ConfigurationDir config;
    config.AddDisplay("Hall", DisplayType_Debug);
    config.Write();
    TFormMultiDisplays window(config.Path());
    window.show();
    const auto* gauge = Find<TDialGauge>(&window, QStringLiteral("AdvShowingUntil"));
    EXPECT_EQ(gauge->ScaleLabels().count(QStringLiteral("0")), 1)
        << gauge->ScaleLabels().join(',').toStdString();
}

} // namespace
