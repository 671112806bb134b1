#pragma once

// The checkpoint of a resumable search as a file: its text, read back
// with suspicion, and what its record may be believed of.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/FindJob.h"

// Where a search stands: every seed before Next is decided and its rows
// written; the output holds exactly Bytes bytes for it, whose CRC-32 is
// Crc (kept up to date block by block, so it costs no reading).
struct TFindState {
  int64_t Next = 0;
  int64_t Matches = 0;
  int64_t Bytes = 0;
  uint32_t Crc = 0;
  bool Done = false;
};

// What a checkpoint file holds: the search it is of, the output file it
// vouches for (its resolved path) and the state.
struct TCheckpoint {
  TSignature Signature;
  std::string Output;
  TFindState State;
};

// The CRC-32 of the first `bytes` bytes of the file; nothing when they
// cannot all be read: errno is 0 when the file is shorter.
std::optional<uint32_t> CrcOfStart(int fd, int64_t bytes);

// Whether `path` is a regular file of exactly the bytes the state records
// (its length and CRC-32).
bool HoldsWhatIsRecorded(const std::string& path, const TFindState& state);

// Whether a state that says Done may be believed: the search ended at the
// end of its range, or when it had found its limit of matches.
bool Finished(const TFindState& state, const TSeedRange& range,
              std::optional<int64_t> limit);

// The text of a checkpoint, and back; nothing when the text is damaged.
// Paths are bytes: those that could break a line are escaped.
std::string FormatCheckpoint(const TCheckpoint& checkpoint);
std::optional<TCheckpoint> ParseCheckpoint(std::string_view text);

// The checkpoint file's text: nothing when there is none; an ExitUsage
// TCliError "cannot DOING 'PATH': WHY ADVICE" when it is not a regular file
// of checkpoint size.
std::optional<std::string> ReadCheckpointFile(
    const std::string& path, const std::string& doing = "resume from",
    const std::string& advice = "; delete it to start the search afresh");
