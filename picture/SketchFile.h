#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "core/Sketch.h"
#include "picture/RgbRaster.h"
#include "picture/SketchPixels.h"

// A sketch read from a picture file as image editors write them: PNG (any
// colour type and bit depth, interlaced or not), BMP (24 or 32 bits,
// bottom-up or top-down, uncompressed or 32 bits with the standard
// BI_BITFIELDS masks) or PPM (binary P6, 8 bits a channel); 96 x 64 (a
// pixel a cell) or 576 x 384 (a map picture as Vorlune draws it, read at
// the middle of each cell's square). A pixel in a class colour asks for
// that class, grey (128, 128, 128) for any land; any other colour, and
// any pixel not wholly opaque, is "don't care".
// Throws TSketchError, whose message says what was expected.
class TSketchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
TSketch ReadSketch(const std::string& path);
// The same for the bytes of a picture file; `name` names it in messages.
TSketch ReadSketchBytes(std::span<const uint8_t> bytes,
                        const std::string& name);
