#pragma once

#include "simulator/SimFrame.h"

#include <string>

class TSimDisplay;

// What a display shows at one moment and how brightly: all it takes to draw it, on any thread.
struct TLedPicture {
    TSimFrame Frame;
    int Brightness = 100;
};

TLedPicture PictureOf(const TSimDisplay& display);

// The picture as the bytes of a PNG file, its LEDs `zoom` pixels apart as RenderLeds draws them.
std::string PngOf(const TLedPicture& picture, int zoom);
