#pragma once

#include <cstdint>
#include <span>

#include "core/Sketch.h"
#include "picture/RgbRaster.h"

// Sketches as pixels, whoever decoded them (SketchFile.h reads the files;
// the web page lets the browser decode).

// The colour that stands for "any land" in a sketch.
constexpr uint8_t kAnyLandGrey = 128;

// Whether a picture of this size can be a sketch: 96 x 64 (a pixel a cell)
// or 576 x 384 (a map picture as Vorlune draws it).
bool IsSketchSize(int64_t width, int64_t height);

// The sketch of a picture of a sketch's size (`rgba`: 4 bytes a pixel, rows
// from the top; a map picture is read at the middle of each cell's square).
// A pixel in a class colour asks for that class, grey for any land; any
// other colour, and any pixel not wholly opaque, is "don't care".
TSketch SketchOfPixels(int width, int height, std::span<const uint8_t> rgba);

// The sketch as a 96 x 64 picture that SketchOfPixels reads back as it is:
// class colours, grey for any land, black for "don't care".
TRgbRaster SketchPicture(const TSketch& sketch);
