#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "cli/CheckpointFile.h"
#include "cli/FindJob.h"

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
  void Record();  // the state into the checkpoint file

  const TFindJob& job_;
  const TSignature signature_;  // made once: a list's CRC takes a while
  std::string output_;          // resolved
  std::string pending_;         // where a final result waits to take its place
  int fd_ = -1;
  dev_t device_ = 0;  // the file fd_ is
  ino_t inode_ = 0;
  TFindState state_;
};
