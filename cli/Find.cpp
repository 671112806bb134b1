#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <variant>

#include "CliCommon.h"
#include "Progress.h"
#include "SaveFile.h"
#include "SeedSearch.h"

namespace {

// Seeds are searched in blocks; blocks are written strictly in order, so
// the output is the same for any number of threads.
constexpr int64_t kBlockSeeds = 4096;

std::atomic<int> gSignal{0};

extern "C" void OnSignal(int sig) { gSignal.store(sig); }

// Ctrl-C or SIGTERM ends the search cleanly once; the handler is one-shot,
// so a second one ends the process at once.
void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

struct TFindJob {
  TSeedRange Range;  // this shard's slice
  bool Header = true;
  TSearchFilter Filter;
  TOutputFormat Format = TOutputFormat::Csv;
  std::optional<int64_t> Limit;
  unsigned Threads = 1;
  QString Output, Checkpoint;
  bool Quiet = false;
  std::string Signature;  // what a checkpoint must have been made for
};

// Where the search stands: everything before Next is decided and written;
// the output holds exactly Bytes bytes for it.
struct TFindState {
  int64_t Next = 0;
  int64_t Matches = 0;
  int64_t Bytes = 0;
  bool Done = false;
};

std::optional<int64_t> ParseCount(const QString& text) {
  if (text.isEmpty() || text.size() > 18) return std::nullopt;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return std::nullopt;
  return text.toLongLong();
}

int ClassIndex(const QString& name) {
  for (int c = 0; c < TerrainClassCount; ++c)
    if (name == TerrainClassNames[c]) return c;
  return -1;
}

// "CLASS=N" into bounds; false (with a message) when malformed.
bool ApplyBound(const QString& option, const QString& value,
                std::array<int, TerrainClassCount>& bounds) {
  const QString name = value.section('=', 0, 0);
  const auto count = ParseCount(value.section('=', 1));
  const int cls = ClassIndex(name);
  if (!value.contains('=') || cls < 0 || !count || *count > 1'000'000) {
    PrintError("--" + option + " takes CLASS=N with CLASS one of sea, plain, "
               "forest, mountain, ice, desert and N a count from 0, not '" +
               value + "'");
    return false;
  }
  bounds[cls] = static_cast<int>(*count);
  return true;
}

QString SaveState(const TFindJob& job, const TFindState& state) {
  QString text;
  QTextStream out(&text);
  out << "vorlune-find-checkpoint 1\n"
      << "search " << QString::fromStdString(job.Signature) << "\n"
      << "next " << state.Next << "\nmatches " << state.Matches
      << "\nbytes " << state.Bytes << "\ndone " << (state.Done ? 1 : 0)
      << "\n";
  const TWriteResult result = WriteFileAtomically(job.Checkpoint, text.toUtf8());
  return result.ok() ? QString() : result.Reason;
}

// The state a checkpoint records, or a message saying why it cannot be used.
std::variant<TFindState, QString> LoadState(const TFindJob& job) {
  QFile file(job.Checkpoint);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  auto value = [&](const QString& key) {
    for (const QString& line : lines)
      if (line.startsWith(key + ' ')) return line.mid(key.size() + 1);
    return QString();
  };
  if (lines.value(0) != "vorlune-find-checkpoint 1")
    return QString("it is not a checkpoint of vorlune-cli find");
  if (value("search").toStdString() != job.Signature)
    return QString("it was made by a different search (%1)").arg(value("search"));
  TFindState state;
  bool ok[4];
  state.Next = value("next").toLongLong(&ok[0]);
  state.Matches = value("matches").toLongLong(&ok[1]);
  state.Bytes = value("bytes").toLongLong(&ok[2]);
  state.Done = value("done").toInt(&ok[3]) == 1;
  if (!(ok[0] && ok[1] && ok[2] && ok[3]) || state.Next < job.Range.First ||
      state.Next > job.Range.Last + 1 || state.Bytes < 0 || state.Matches < 0)
    return QString("it is damaged");
  return state;
}

struct TBlockResult {
  std::string Rows;
  int64_t Matches = 0;
};

class TSearch {
 public:
  TSearch(const TFindJob& job, TFindState state, QIODevice& out)
      : job_(job), state_(state), out_(out) {}

  // Runs until the range is done, the limit is reached or a signal came;
  // returns an error message, empty on success.
  QString Run();
  const TFindState& State() const { return state_; }

 private:
  void Work();
  QString Checkpoint();  // records state_; an error message or empty
  bool Interrupted() const { return stop_ || gSignal.load() != 0; }

  const TFindJob& job_;
  TFindState state_;
  QIODevice& out_;
  int64_t start_ = 0;  // the first seed of block 0
  int64_t blocks_ = 0;

  std::mutex mutex_;
  std::condition_variable ready_, space_;
  int64_t nextBlock_ = 0;  // the next block a worker takes
  int64_t written_ = 0;    // blocks written so far
  std::map<int64_t, TBlockResult> done_;
  std::atomic<bool> stop_{false};
};

void TSearch::Work() {
  TSeedMatcher matcher(job_.Filter);
  const int64_t window = 4 * static_cast<int64_t>(job_.Threads);
  for (;;) {
    int64_t block;
    {
      std::unique_lock lock(mutex_);
      space_.wait(lock, [&] {
        return Interrupted() || nextBlock_ >= blocks_ ||
               nextBlock_ < written_ + window;
      });
      if (Interrupted() || nextBlock_ >= blocks_) return;
      block = nextBlock_++;
    }
    const int64_t first = start_ + block * kBlockSeeds;
    const int64_t last = std::min(first + kBlockSeeds - 1, job_.Range.Last);
    TBlockResult result;
    for (int64_t seed = first; seed <= last; ++seed) {
      if ((seed & 255) == 0 && Interrupted()) return;  // the block is dropped
      if (auto stats = matcher.Match(static_cast<int32_t>(seed))) {
        result.Rows += StatsRow(*stats, job_.Format);
        ++result.Matches;
      }
    }
    std::lock_guard lock(mutex_);
    done_[block] = std::move(result);
    ready_.notify_one();
  }
}

QString TSearch::Run() {
  const int64_t first = start_ = state_.Next;
  blocks_ = (job_.Range.Last - first + kBlockSeeds) / kBlockSeeds;
  if (blocks_ == 0 || (job_.Limit && state_.Matches >= *job_.Limit))
    state_.Done = true;
  std::vector<std::thread> workers;
  for (unsigned i = 0; !state_.Done && i < job_.Threads; ++i)
    workers.emplace_back([this] { Work(); });

  TProgress progress("searched", job_.Range.Count(), !job_.Quiet,
                     first - job_.Range.First);
  auto lastSave = std::chrono::steady_clock::now();
  QString error;
  while (written_ < blocks_ && !state_.Done) {
    TBlockResult result;
    {
      std::unique_lock lock(mutex_);
      ready_.wait_for(lock, std::chrono::milliseconds(200),
                      [&] { return done_.count(written_) > 0; });
      if (!done_.count(written_)) {
        if (gSignal.load()) break;
        lock.unlock();
        progress.Update(state_.Next - job_.Range.First,
                        std::to_string(state_.Matches) + " matches");
        continue;
      }
      result = std::move(done_[written_]);
      done_.erase(written_);
    }
    // Keep only as many rows as the limit leaves.
    if (job_.Limit && state_.Matches + result.Matches >= *job_.Limit) {
      size_t end = 0;
      for (int64_t n = *job_.Limit - state_.Matches; n > 0; --n)
        end = result.Rows.find('\n', end) + 1;
      result.Rows.resize(end);
      result.Matches = *job_.Limit - state_.Matches;
      state_.Done = true;
    }
    if (out_.write(result.Rows.data(), static_cast<qint64>(result.Rows.size())) !=
        static_cast<qint64>(result.Rows.size())) {
      error = out_.errorString();
      break;
    }
    {
      std::lock_guard lock(mutex_);
      ++written_;
    }
    space_.notify_all();
    state_.Matches += result.Matches;
    state_.Bytes += static_cast<int64_t>(result.Rows.size());
    state_.Next = std::min(first + written_ * kBlockSeeds, job_.Range.Last + 1);
    if (written_ == blocks_) state_.Done = true;
    progress.Update(state_.Next - job_.Range.First,
                    std::to_string(state_.Matches) + " matches");

    const auto now = std::chrono::steady_clock::now();
    if (!state_.Done && now - lastSave >= std::chrono::seconds(1)) {
      error = Checkpoint();
      if (!error.isEmpty()) break;
      lastSave = now;
    }
  }
  {
    std::lock_guard lock(mutex_);  // so that no waiting worker misses it
    stop_ = true;
  }
  space_.notify_all();
  for (auto& worker : workers) worker.join();
  progress.Finish();
  // The final record: done, or where an interrupted search stands.
  if (error.isEmpty()) error = Checkpoint();
  return error;
}

QString TSearch::Checkpoint() {
  if (job_.Checkpoint.isEmpty()) return {};
  // The checkpoint may only promise what the output file really holds.
  auto* file = qobject_cast<QFileDevice*>(&out_);
  if (!file->flush() || ::fsync(file->handle()) != 0) return file->errorString();
  if (QString reason = SaveState(job_, state_); !reason.isEmpty())
    return "cannot write the checkpoint " + job_.Checkpoint + ": " + reason;
  return {};
}

// The slice of `range` that shard `index` of `count` searches: contiguous
// slices, in order, that together cover the range exactly.
TSeedRange ShardOf(const TSeedRange& range, uint64_t index, uint64_t count) {
  // floor(seeds * i / count) without the product, which can reach 2^64.
  const uint64_t seeds = static_cast<uint64_t>(range.Count());  // <= 2^32
  const auto start = [&](uint64_t i) {
    return range.First + static_cast<int64_t>(seeds / count * i +
                                              seeds % count * i / count);
  };
  return {start(index), start(index + 1) - 1};
}

std::optional<TFindJob> ParseFind(QCommandLineParser& parser,
                                  const QStringList& args, int& exitCode) {
  parser.setApplicationDescription(
      "Prints the stats row of every seed in RANGE whose map passes all the "
      "filters, in ascending seed order. Without RANGE, all 2^32 seeds.");
  parser.addPositionalArgument(
      "range", "Seeds A..B to search, both ends included (seed text as in "
      "the window: 12, -5, $1F, 0x1f).", "[RANGE]");
  const QCommandLineOption min("min", "At least N cells of CLASS (sea, plain, "
                               "forest, mountain, ice, desert). Repeatable.",
                               "CLASS=N");
  const QCommandLineOption max("max", "At most N cells of CLASS. Repeatable.",
                               "CLASS=N");
  const QCommandLineOption like("like", "Maps like the map of SEED ...", "SEED");
  const QCommandLineOption within("within", "... differing from it in at most "
                                  "N cells.", "N");
  const QCommandLineOption limit("limit", "Stop after the K smallest matching "
                                 "seeds.", "K");
  const QCommandLineOption threads(
      "threads", "Worker threads (default: all cores); the output is the "
      "same for any number.", "N");
  const QCommandLineOption shard(
      "shard", "Search only the I-th (from 0) of N contiguous slices of the "
      "range; the outputs of shards 0 ... N-1, concatenated, are the output "
      "of the whole search (with --limit: its first K rows).", "I/N");
  const QCommandLineOption output({"o", "output"},
                                  "Write to FILE instead of standard output; "
                                  "it is replaced only when the search ends.",
                                  "FILE");
  const QCommandLineOption checkpoint(
      "checkpoint", "With -o: record progress in FILE regularly and on "
      "Ctrl-C or SIGTERM, writing the output as it goes; the same command "
      "run again resumes where it stopped.", "FILE");
  const QCommandLineOption quiet("quiet", "No progress line.");
  parser.addOptions({min, max, like, within, limit, threads, shard, output,
                     checkpoint, quiet, FormatOption});
  exitCode = ExitUsage;
  if (auto done = ParseCommand(
          parser, args,
          "\nExamples:\n"
          "  vorlune-cli find 0..999999 --min desert=150 --limit 10\n"
          "  vorlune-cli find --max sea=3000 --min mountain=600 -o big.csv "
          "--checkpoint big.ckpt\n"
          "  vorlune-cli find --like 12 --within 200 --shard 3/10 -o part3.csv\n"
          "  vorlune-cli find --format json -- -1000..1000 --min ice=100\n")) {
    exitCode = *done;
    return std::nullopt;
  }

  TFindJob job;
  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 1) {
    PrintError("find takes one RANGE, not " + positional.join(' '));
    return std::nullopt;
  }
  if (!positional.isEmpty()) {
    const auto ranges = SeedRangesOf(positional);
    if (!ranges) return std::nullopt;
    job.Range = ranges->front();
  }
  for (const QString& v : parser.values(min))
    if (!ApplyBound("min", v, job.Filter.Min)) return std::nullopt;
  for (const QString& v : parser.values(max))
    if (!ApplyBound("max", v, job.Filter.Max)) return std::nullopt;
  if (parser.isSet(like) != parser.isSet(within)) {
    PrintError("--like SEED and --within N go together");
    return std::nullopt;
  }
  if (parser.isSet(like)) {
    const auto seed = SeedRangesOf({parser.value(like)});
    const auto n = ParseCount(parser.value(within));
    if (!seed) return std::nullopt;
    if (seed->front().Count() != 1 || !n) {
      PrintError("--like takes one seed and --within a count from 0");
      return std::nullopt;
    }
    job.Filter.LikeSeed = static_cast<int32_t>(seed->front().First);
    job.Filter.Within = static_cast<int>(std::min<int64_t>(*n, 6144));
  }
  if (parser.isSet(limit)) {
    job.Limit = ParseCount(parser.value(limit));
    if (!job.Limit) {
      PrintError("--limit takes a count from 0, not '" + parser.value(limit) + "'");
      return std::nullopt;
    }
  }
  job.Threads = std::max(1u, std::thread::hardware_concurrency());
  if (parser.isSet(threads)) {
    const auto n = ParseCount(parser.value(threads));
    if (!n || *n < 1 || *n > 1024) {
      PrintError("--threads takes a number from 1 to 1024, not '" +
                 parser.value(threads) + "'");
      return std::nullopt;
    }
    job.Threads = static_cast<unsigned>(*n);
  }
  uint64_t shardIndex = 0, shardCount = 1;
  if (parser.isSet(shard)) {
    const QString text = parser.value(shard);
    const auto i = ParseCount(text.section('/', 0, 0));
    const auto n = ParseCount(text.section('/', 1));
    if (text.count('/') != 1 || !i || !n || *n < 1 || *i >= *n ||
        *n > (int64_t{1} << 32)) {
      PrintError("--shard takes I/N with 0 <= I < N, not '" + text + "'");
      return std::nullopt;
    }
    shardIndex = static_cast<uint64_t>(*i);
    shardCount = static_cast<uint64_t>(*n);
  }
  const auto format = FormatOf(parser);
  if (!format) return std::nullopt;
  job.Format = *format;
  job.Output = parser.value(output);
  job.Checkpoint = parser.value(checkpoint);
  if (!job.Checkpoint.isEmpty() && (job.Output.isEmpty() || job.Output == "-")) {
    PrintError("--checkpoint needs -o FILE: the output it records");
    return std::nullopt;
  }
  if (!job.Checkpoint.isEmpty() &&
      QFileInfo(job.Checkpoint).absoluteFilePath() ==
          QFileInfo(job.Output).absoluteFilePath()) {
    PrintError("--checkpoint and -o must be two different files");
    return std::nullopt;
  }
  // Rows on a terminal and the progress line would overwrite each other.
  const bool rowsOnTerminal =
      (job.Output.isEmpty() || job.Output == "-") && isatty(STDOUT_FILENO);
  job.Quiet = parser.isSet(quiet) || rowsOnTerminal;

  const TSeedRange whole = job.Range;
  job.Range = ShardOf(whole, shardIndex, shardCount);
  job.Header = shardIndex == 0;
  // Everything that decides the output; the thread count does not.
  std::ostringstream signature;
  signature << "range=" << whole.First << ".." << whole.Last << " shard="
            << shardIndex << "/" << shardCount
            << " format=" << parser.value(FormatOption).toStdString();
  for (int c = 0; c < TerrainClassCount; ++c)
    signature << " " << TerrainClassNames[c] << "=" << job.Filter.Min[c]
              << ".." << job.Filter.Max[c];
  signature << " like="
            << (job.Filter.LikeSeed ? std::to_string(*job.Filter.LikeSeed) : "-")
            << " within=" << job.Filter.Within
            << " limit=" << (job.Limit ? std::to_string(*job.Limit) : "-");
  job.Signature = signature.str();
  exitCode = ExitOk;
  return job;
}

}  // namespace

int RunFind(const QStringList& args) {
  QCommandLineParser parser;
  int exitCode = ExitOk;
  const auto parsed = ParseFind(parser, args, exitCode);
  if (!parsed) return exitCode;
  const TFindJob& job = *parsed;

  TFindState state{job.Range.First, 0, 0, false};
  const std::string header = job.Header ? StatsHeader(job.Format) : "";
  std::unique_ptr<QFileDevice> out;
  if (job.Output.isEmpty() || job.Output == "-") {
    auto file = std::make_unique<QFile>();
    file->open(stdout, QIODevice::WriteOnly);
    out = std::move(file);
  } else if (job.Checkpoint.isEmpty()) {
    auto file = std::make_unique<QSaveFile>(job.Output);
    file->setDirectWriteFallback(true);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      PrintError("cannot write " + job.Output + ": " + file->errorString());
      return ExitFailure;
    }
    out = std::move(file);
  } else {
    auto file = std::make_unique<QFile>(job.Output);
    if (QFile::exists(job.Checkpoint)) {
      auto loaded = LoadState(job);
      if (auto* reason = std::get_if<QString>(&loaded)) {
        PrintError("cannot resume from " + job.Checkpoint + ": " + *reason +
                   "; delete it to start the search afresh");
        return ExitUsage;
      }
      state = std::get<TFindState>(loaded);
      if (state.Done) {
        std::fprintf(stderr, "vorlune-cli: this search is complete in %s "
                     "(%lld matches); delete %s to run it again\n",
                     qUtf8Printable(job.Output),
                     static_cast<long long>(state.Matches),
                     qUtf8Printable(job.Checkpoint));
        return ExitOk;
      }
      if (!file->open(QIODevice::ReadWrite) || file->size() < state.Bytes) {
        PrintError("cannot resume: " + job.Output + " does not hold what " +
                   job.Checkpoint + " records");
        return ExitFailure;
      }
      // Drop whatever was written after the last checkpoint.
      file->resize(state.Bytes);
      file->seek(state.Bytes);
    } else {
      if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate) ||
          file->write(header.data(), static_cast<qint64>(header.size())) !=
              static_cast<qint64>(header.size()) ||
          !file->flush()) {
        PrintError("cannot write " + job.Output + ": " + file->errorString());
        return ExitFailure;
      }
      state.Bytes = static_cast<int64_t>(header.size());
      if (QString reason = SaveState(job, state); !reason.isEmpty()) {
        PrintError("cannot write the checkpoint " + job.Checkpoint + ": " + reason);
        return ExitFailure;
      }
    }
    out = std::move(file);
  }
  if (job.Checkpoint.isEmpty()) out->write(header.data(), static_cast<qint64>(header.size()));

  CatchInterrupts();
  TSearch search(job, state, *out);
  const QString error = search.Run();
  if (!error.isEmpty()) {
    PrintError(error.startsWith("cannot")
                   ? error
                   : "cannot write " +
                         (job.Output.isEmpty() ? "standard output" : job.Output) +
                         ": " + error);
    if (auto* save = qobject_cast<QSaveFile*>(out.get())) save->cancelWriting();
    return ExitFailure;
  }
  if (const int sig = gSignal.load(); sig != 0 && !search.State().Done) {
    if (auto* save = qobject_cast<QSaveFile*>(out.get())) save->cancelWriting();
    if (!job.Checkpoint.isEmpty())
      std::fprintf(stderr, "vorlune-cli: interrupted; run the same command "
                   "again to resume\n");
    return 128 + sig;
  }
  auto* save = qobject_cast<QSaveFile*>(out.get());
  if (save ? !save->commit() : !out->flush()) {
    PrintError("cannot write " +
               (job.Output.isEmpty() ? "standard output" : job.Output) + ": " +
               out->errorString());
    return ExitFailure;
  }
  return ExitOk;
}
