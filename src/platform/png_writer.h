// The surface as a PNG file: 640x480, indexed colour, 8 bits per pixel, a palette of
// exactly 16 entries, the surface's palette scaled to 8 bits (v * 255 / 63, rounded).
// Pixel values are the colour numbers themselves, so a test reads them straight back.
#pragma once
#include <string>

#include "platform/surface.h"

namespace ox {

// Writes s to path (a native path). Raises Fault 75 when the file cannot be written.
void WriteSurfacePng(const Surface& s, const std::string& path);

// Reads a PNG written by WriteSurfacePng back into out: the colour numbers into the
// pixels, the palette entries scaled back to 0..63. Returns false when the file is
// missing or is not a 640x480 indexed-colour PNG.
bool ReadSurfacePng(const std::string& path, Surface& out);

}  // namespace ox
