/*
 * Shows a single configuration row on a display that shows nothing else. It builds the row's
 * configuration string, clears a virtual display and runs the string on it. From that display it
 * takes a picture or checks whether the row's text is cut off.
 */
#include "simulator/SimRowPreview.h"

#include "rows/ConfigurationRow.h"
#include "simulator/SimDisplay.h"

std::string RowAloneString(const TConfigurationRow& row, int width, const TResolveReferences& resolve) {
    // A default-constructed, empty set of font sizes is passed.
    TCBFontSizes nothingShown;
    const std::string configString = row.ToVorlixString(static_cast<std::uint16_t>(width), nothingShown);
    return resolve ? resolve(configString) : configString;
}

void ShowRowAlone(TSimDisplay& display, const std::string& configString) {
    display.Execute("-dac");
    display.ExecuteConfigString(configString);
}

TLedPicture RowAlonePicture(const std::string& configString, int width) {
    // A fresh display per call; the picture is taken right after the string runs, so scrolling
    // text is at its starting position.
    TSimDisplay display(width);
    ShowRowAlone(display, configString);
    return PictureOf(display);
}

bool RowTextCutOff(const TConfigurationRow& row, int width, const TResolveReferences& resolve) {
    TSimDisplay display(width);
    ShowRowAlone(display, RowAloneString(row, width, resolve));
    return display.TextCutOff();
}
