// Fuzz target: the checkpoint file's parser on hostile text. Anything may
// be refused; what it accepts must format back to a checkpoint that parses
// to the same record (so a resume reads what a save wrote).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cli/CheckpointFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto checkpoint = ParseCheckpoint(text);
  if (!checkpoint) return 0;
  const std::string again = FormatCheckpoint(*checkpoint);
  const auto reread = ParseCheckpoint(again);
  if (!reread || FormatCheckpoint(*reread) != again) std::abort();
  return 0;
}
