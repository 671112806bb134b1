// Fuzz target: the sketch reader on hostile pictures (PNG, BMP, PPM). Any
// input may be refused, with a message; none may crash, read out of bounds,
// leak or take memory out of proportion to a sketch.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "picture/SketchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const TSketch sketch = ReadSketchBytes({data, size}, "fuzz");
    // Every cell is a class, any land or don't care.
    for (const auto& column : sketch.Cell)
      for (const uint8_t cell : column)
        if (cell >= TerrainClassCount && cell != TSketch::AnyLand &&
            cell != TSketch::DontCare)
          std::abort();
  } catch (const TSketchError& e) {
    if (e.what()[0] == '\0') std::abort();  // a refusal says why
  }
  return 0;
}
