/*
 * Builds one display's settings, either from separate values or from its TVDisplay record. The
 * record form hands its values to the other constructor and casts the record's display type number
 * to TDisplayType as it stands.
 */
#include "clients/DisplayBase.h"

#include "config/VDisplay.h"

TDisplayBase::TDisplayBase(std::string name, std::string configurationString, std::string displaySettings,
                           TDisplayType displayType)
    : DisplayType(displayType), Name(std::move(name)), DisplaySettings(std::move(displaySettings)),
      ConfigurationString(std::move(configurationString)) {}

TDisplayBase::TDisplayBase(const TVDisplay& display)
    : TDisplayBase(display.Name(), display.ConfigurationString(), display.DisplaySettings(),
                   static_cast<TDisplayType>(display.DisplayType())) {}
