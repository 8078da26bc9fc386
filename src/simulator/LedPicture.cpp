/*
 * Copies a virtual display's frame and brightness into a plain value and turns such a picture into
 * PNG bytes through RenderLeds and EncodePng.
 */
#include "simulator/LedPicture.h"

#include "simulator/SimDisplay.h"
#include "simulator/SimImage.h"
#include "simulator/SimPng.h"

TLedPicture PictureOf(const TSimDisplay& display) {
    return {display.Frame(), display.Brightness()};
}

std::string PngOf(const TLedPicture& picture, int zoom) {
    return EncodePng(RenderLeds(picture.Frame, picture.Brightness, zoom));
}
