#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/Checkpoint.h"
#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Output.h"
#include "core/Crc32.h"
#include "core/StatsFormat.h"
#include "io/SaveFile.h"
#include "search/Nearest.h"

namespace {

struct TShard {
  std::string CheckpointPath;
  TCheckpoint Checkpoint;
  std::string Output;  // where its output was found
  const TSignature& Of() const { return Checkpoint.Signature; }
};

// Each given checkpoint, read and parsed. A file that is not there yet
// (its shard has not started) is one more problem to report; one that is
// no checkpoint ends the merge at once.
std::vector<TShard> ReadShards(const std::vector<std::string>& paths,
                               std::vector<std::string>& problems) {
  std::vector<TShard> shards;
  for (const std::string& path : paths) {
    const auto text = ReadCheckpointFile(path, "merge", "");
    if (!text) {
      problems.push_back(Quoted(path) +
                         " does not exist: its shard has not started");
      continue;
    }
    const auto checkpoint = ParseCheckpoint(*text);
    if (!checkpoint)
      throw TCliError(ExitUsage, "cannot merge " + Quoted(path) +
                                     ": it is damaged or not a checkpoint of "
                                     "vorlune-cli find");
    shards.push_back({path, *checkpoint, ""});
  }
  return shards;
}

std::string Name(const TShard& s) {
  return "shard " + std::to_string(s.Of().ShardIndex()) + "/" +
         std::to_string(s.Of().ShardCount()) + " (" + Quoted(s.CheckpointPath) +
         ")";
}

// The output a checkpoint vouches for, the first of these that holds what
// it records: where it recorded it; the final result that had not yet
// taken its place there (a shard stopped in between); and, for files
// fetched from the machine that ran the shard, the files of those names
// beside the checkpoint. Nothing when none does.
std::optional<std::string> OutputOf(const TShard& s) {
  const std::string& recorded = s.Checkpoint.Output;
  const size_t slash = s.CheckpointPath.rfind('/');
  const std::string beside =
      (slash == std::string::npos ? ""
                                  : s.CheckpointPath.substr(0, slash + 1)) +
      recorded.substr(recorded.rfind('/') + 1);
  for (const std::string& path :
       {recorded, recorded + ".pending", beside, beside + ".pending"})
    if (HoldsWhatIsRecorded(path, s.Checkpoint.State)) return path;
  return std::nullopt;
}

// Reads the shard's output in blocks into `take`, and checks it against
// what its checkpoint records; an ExitUsage TCliError names the shard when
// it does not match.
void ReadOutput(const TShard& s,
                const std::function<void(const char*, size_t)>& take) {
  const int fd = ::open(s.Output.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    throw TCliError(ExitUsage, Name(s) + ": cannot read its output " +
                                   Quoted(s.Output) + ": " + strerror(errno));
  std::vector<char> buffer(1 << 16);
  uint32_t crc = 0;
  int64_t bytes = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw TCliError(ExitUsage, Name(s) + ": cannot read its output " +
                                     Quoted(s.Output) + ": " + strerror(error));
    }
    if (n == 0) break;
    crc = Crc32(buffer.data(), static_cast<size_t>(n), crc);
    bytes += n;
    take(buffer.data(), static_cast<size_t>(n));
  }
  ::close(fd);
  const TFindState& state = s.Checkpoint.State;
  if (bytes != state.Bytes || crc != state.Crc)
    throw TCliError(ExitUsage,
                    Name(s) + ": its output " + Quoted(s.Output) +
                        " is not what the checkpoint records (" +
                        std::to_string(bytes) + " bytes, recorded " +
                        std::to_string(state.Bytes) +
                        (bytes == state.Bytes ? ", other contents" : "") +
                        "); delete its checkpoint and run the shard again");
}

using TShards = std::map<uint64_t, TShard*>;

// The shards by index, once each checks out as one of a complete set of
// finished shards of one search; else an ExitUsage TCliError naming every
// shard that is not ready (`problems` holds those found before).
TShards CompleteSet(std::vector<TShard>& shards, size_t given,
                    std::vector<std::string> problems) {
  TShards byIndex;
  const TShard* first = shards.empty() ? nullptr : &shards.front();
  for (TShard& s : shards) {
    if (!s.Of().SameSearch(first->Of()))
      throw TCliError(ExitUsage, Name(s) + " is of another search than " +
                                     Name(*first) + ":\n  " +
                                     Quoted(s.Of().Text(), 2000) + "\n  " +
                                     Quoted(first->Of().Text(), 2000));
    if (!byIndex.emplace(s.Of().ShardIndex(), &s).second)
      throw TCliError(ExitUsage,
                      Name(s) + " is given twice (also as " +
                          Quoted(byIndex[s.Of().ShardIndex()]->CheckpointPath) +
                          ")");
    const TFindState& state = s.Checkpoint.State;
    if (!state.Done)
      problems.push_back(Name(s) + " is not finished (searched up to seed " +
                         std::to_string(state.Next) +
                         "); run it again to resume it");
    else if (!Finished(state, s.Of().Shard(), s.Of().Limit()))
      problems.push_back(Name(s) +
                         " says it is finished, but it searched only up to "
                         "seed " +
                         std::to_string(state.Next) + " of " +
                         std::to_string(s.Of().Shard().First) + ".." +
                         std::to_string(s.Of().Shard().Last) +
                         "; its checkpoint is damaged: delete it and run "
                         "the shard again");
  }
  const uint64_t count = first ? first->Of().ShardCount() : 0;
  for (uint64_t i = 0; i < count; ++i)
    if (!byIndex.count(i))
      problems.push_back("shard " + std::to_string(i) + "/" +
                         std::to_string(count) +
                         " is missing: no checkpoint of it was given");
  if (!problems.empty()) {
    std::string all = "not merged, " + std::to_string(problems.size()) +
                      " of " + std::to_string(std::max<size_t>(count, given)) +
                      " shards are not ready:";
    for (const std::string& p : problems) all += "\n  " + p;
    throw TCliError(ExitUsage, all);
  }
  return byIndex;
}

// Finds each shard's output and checks it, so that nothing is written from
// a damaged set; and refuses a result that would take the place of one of
// the inputs.
void CheckInputs(const TShards& shards, const std::string& output) {
  for (auto& [index, s] : shards) {
    if (const auto found = OutputOf(*s)) {
      s->Output = *found;
    } else {
      s->Output = s->Checkpoint.Output;
      ReadOutput(*s, [](const char*, size_t) {});  // says what is wrong
    }
  }
  struct stat target;
  if (output.empty() || output == "-" || stat(output.c_str(), &target) != 0)
    return;
  for (auto& [index, s] : shards)
    for (const std::string& input : {s->CheckpointPath, s->Output}) {
      struct stat st;
      if (stat(input.c_str(), &st) == 0 && st.st_dev == target.st_dev &&
          st.st_ino == target.st_ino)
        throw TCliError(ExitUsage, "-o " + Quoted(output) + " is " +
                                       Quoted(input) + ", an input of " +
                                       Name(*s) +
                                       "; write the result elsewhere");
    }
}

// Where the merged result goes, line by line up to `maxLines`.
class TMergedOutput {
 public:
  TMergedOutput(const std::string& output, int64_t maxLines)
      : output_(output),
        toStdout_(output.empty() || output == "-"),
        maxLines_(maxLines) {
    if (!toStdout_)
      if (const TWriteResult r = file_.Open(output); !r.ok())
        ThrowWriteError(r, output);
  }

  void Write(const char* data, size_t size) {
    size_t keep = 0;
    while (keep < size && lines_ < maxLines_) {
      const char* newline =
          static_cast<const char*>(memchr(data + keep, '\n', size - keep));
      if (!newline) {
        keep = size;
        break;
      }
      keep = static_cast<size_t>(newline - data) + 1;
      ++lines_;
    }
    if (keep == 0) return;
    if (toStdout_) {
      WriteOut({data, keep});
    } else if (const TWriteResult r = file_.Write(data, keep); !r.ok()) {
      ThrowWriteError(r, output_);
    }
  }

  void Commit() {
    if (toStdout_) return;
    if (const TWriteResult r = file_.Commit(); !r.ok())
      ThrowWriteError(r, output_);
  }

 private:
  const std::string& output_;
  const bool toStdout_;
  const int64_t maxLines_;
  int64_t lines_ = 0;
  TFileWriter file_;
};

// Each shard holds its K best, in rank order: the K best of all are among
// them. The nearest rank ties by seed; the top by position, which a shard
// and the row's place in it give (a shard's ties are in its order).
std::string MergedKept(const TShards& shards, const TSignature& search) {
  const TOutputFormat format = search.Format();
  const auto by = search.By();
  const int column = by && by->first >= 0 ? ColumnOfMeasure(by->first) : -1;
  TNearest<std::string> all(
      static_cast<size_t>(by ? *search.Top() : *search.Nearest()));
  std::string result;
  for (auto& [index, s] : shards) {
    // The shard's first place in the order (lambdas take no bindings).
    const auto first = static_cast<int64_t>(index << 32);
    int64_t row = 0;
    std::string text;
    ReadOutput(*s,
               [&](const char* data, size_t size) { text.append(data, size); });
    size_t at = 0;
    if (index == 0 && format == TOutputFormat::Csv) {
      at = text.find('\n') + 1;
      result = text.substr(0, at);
    }
    if (const auto bad = ForEachRankedRow(
            std::string_view(text).substr(at), format, column,
            [&](const TRowRank& rank, std::string_view line) {
              if (!by)
                all.Offer(rank.Value, rank.Seed, std::string(line));
              else
                all.Offer(by->second ? rank.Value : -rank.Value, first + row++,
                          rank.Seed, std::string(line));
            }))
      throw TCliError(ExitUsage, Name(*s) + ": its output " +
                                     Quoted(s->Output) + " holds no row at " +
                                     Quoted(*bad));
  }
  for (const auto& entry : all.Sorted()) result += entry.Payload;
  return result;
}

}  // namespace

int RunMerge(const std::vector<std::string>& args) {
  TCommand command(
      "merge",
      "Joins the outputs of the shards of one search (find --shard I/N "
      "with -o and --checkpoint) into the output of the whole search, once "
      "every shard is finished and every output is intact. Refuses, naming "
      "each shard that is missing, unfinished, damaged or of another "
      "search, and writes nothing then: finish those shards and merge "
      "again. With --limit K, the result is the K smallest matches of the "
      "whole search; with --nearest K, its K nearest maps; with --top K, "
      "its top K.",
      "\nExamples:\n"
      "  vorlune-cli merge -o result.csv out/part-*.ckpt\n"
      "  vorlune-cli merge part-0.ckpt part-1.ckpt part-2.ckpt > result.csv\n");
  std::vector<std::string> paths;
  std::string output;
  command.App
      .add_option("CHECKPOINT", paths,
                  "The checkpoints of the shards, in any order.")
      ->type_name("");
  command.App
      .add_option("-o,--output", output,
                  "Write the result to FILE (replaced only when all is "
                  "written) instead of standard output.")
      ->type_name("FILE");
  if (!command.Parse(args)) return ExitOk;
  if (paths.empty())
    throw TCliError(ExitUsage,
                    "merge needs the checkpoints of the shards; see "
                    "'vorlune-cli merge --help'");

  std::vector<std::string> problems;
  std::vector<TShard> shards = ReadShards(paths, problems);
  const TShards byIndex = CompleteSet(shards, paths.size(), problems);
  CheckInputs(byIndex, output);
  // Shard 0 carries the header; the rest are rows, and with a limit the
  // first K rows of all are the answer. Every output is read again, and
  // checked again, as it is copied.
  const TSignature& search = shards.front().Of();
  const bool header = search.Format() == TOutputFormat::Csv;
  const std::optional<int64_t> limit = search.Limit();
  TMergedOutput merged(output, limit ? *limit + (header ? 1 : 0) : INT64_MAX);
  if (search.Nearest() || search.Top()) {
    const std::string result = MergedKept(byIndex, search);
    merged.Write(result.data(), result.size());
  } else {
    for (auto& [index, s] : byIndex)
      ReadOutput(
          *s, [&](const char* data, size_t size) { merged.Write(data, size); });
  }
  merged.Commit();
  return ExitOk;
}
