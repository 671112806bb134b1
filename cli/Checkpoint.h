#pragma once

#include <sys/types.h>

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

// The output of a resumable search, bound to its checkpoint: opened,
// locked against other runs for as long as this lives, checked against
// what the checkpoint records before anything is written. All failures are
// TCliErrors: ExitUsage when a resume is refused (nothing was touched),
// ExitFailure when a file cannot be written.
class TCheckpointedOutput {
 public:
  // Resumes the search the checkpoint records, or starts it afresh (the
  // output emptied and given `header`) when there is no checkpoint.
  TCheckpointedOutput(const TFindJob& job, const std::string& header);
  ~TCheckpointedOutput();
  TCheckpointedOutput(const TCheckpointedOutput&) = delete;
  TCheckpointedOutput& operator=(const TCheckpointedOutput&) = delete;

  // The state to go on from (Done: nothing is left to do).
  const TFindState& State() const { return state_; }

  // Appends rows and accounts for them in the state.
  void Append(std::string_view rows, int64_t next, int64_t matches);
  void MarkDone() { state_.Done = true; }
  // The bytes of the output the state accounts for.
  std::string Contents() const;
  // Replaces the output with the search's final result and records it as
  // done. Written first to the output's name plus ".pending", which the
  // checkpoint then records and which then takes the output's place: a
  // crash at any point leaves a state the next run resumes or completes.
  void Finish(std::string_view result, int64_t matches);
  // Flushes the output to disk, then records the state, once it has made
  // sure that the output's name still leads to the file being written
  // (ExitFailure, the record untouched, when something else took it).
  void Save();

 private:
  void Start(const std::string& header);
  void Resume(const TCheckpoint& checkpoint);
  void Lock(int fd) const;
  void Hold(int fd);
  void CheckStillOurs() const;

  const TFindJob& job_;
  const TSignature signature_;  // made once: a list's CRC takes a while
  std::string output_;          // resolved
  std::string pending_;         // where a final result waits to take its place
  int fd_ = -1;
  dev_t device_ = 0;  // the file fd_ is
  ino_t inode_ = 0;
  TFindState state_;
};

// The checkpoint file's text: nothing when there is none; an ExitUsage
// TCliError "cannot DOING 'PATH': WHY ADVICE" when it is not a regular file
// of checkpoint size.
std::optional<std::string> ReadCheckpointFile(
    const std::string& path, const std::string& doing = "resume from",
    const std::string& advice = "; delete it to start the search afresh");
