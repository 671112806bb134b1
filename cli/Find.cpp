/*
 * Runs one search and sends its rows where the job wants them. RunFind makes the job and a
 * TRowSink and hands both to Search, which ties the sink to a TSearchDriver: found rows go to
 * Write, and each progress report checks for a signal and may save a checkpoint. A plain search's
 * rows are final as they come; a ranked one has its answer only after the last seed. A run ends in
 * either Complete or Interrupted, and the sink's state, the next seed and the matches so far, is
 * where a resumed search goes on.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "cli/Checkpoint.h"
#include "cli/Command.h"
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/FindJob.h"
#include "cli/Interrupts.h"
#include "cli/Output.h"
#include "cli/Progress.h"
#include "io/SaveFile.h"
#include "search/SearchDriver.h"
#include "search/SearchText.h"

namespace {

// Where the rows of a search go: standard output as they come; a file
// replaced when the search ends; or, with a checkpoint, a file written as
// they come and resumed from. It keeps the state a checkpoint records.
class TRowSink {
 public:
  TRowSink(const TFindJob& job, std::string header)
      : job_(job), header_(std::move(header)) {
    // The state of a search that has not begun; with a checkpoint, the recorded one takes its
    // place.
    state_ = {job.Search.Range.First, 0, 0, 0, false};
    if (!job.Checkpoint.empty()) {
      // The header is handed over and not written below: on a resume, a second one would land
      // among the rows.
      resumable_ = std::make_unique<TCheckpointedOutput>(job, header_);
      state_ = resumable_->State();
      return;
    }
    // Opened before the search, so a path that cannot be opened fails now and not after the last
    // seed.
    if (!job.ToStdout())
      if (const TWriteResult r = file_.Open(job.Output); !r.ok())
        ThrowWriteError(r, job.Output);
    // The header takes the same way as the rows, but counts no match and leaves Next at the first
    // seed.
    Write(header_, job.Search.Range.First, 0);
  }

  const TFindState& State() const { return state_; }
  bool Resumable() const { return resumable_ != nullptr; }

  // The rows a resumed search for the nearest or the top had kept: their
  // seeds.
  std::vector<int32_t> KeptSeeds() const {
    std::vector<int32_t> seeds;
    if (!resumable_) return seeds;
    // Held in a string of its own, since the rows are read as views into it. The header is cut off
    // first, as it is no row.
    const std::string kept = resumable_->Contents();
    const TSearchRequest& search = job_.Search;
    // A row that cannot be read refuses the resume. Passing over it would drop a kept seed, and
    // the final answer could be wrong without a word.
    if (const auto bad = ForEachRankedRow(
            std::string_view(kept).substr(header_.size()), job_.Format,
            search.Top && search.ByMeasure() ? ColumnOfMeasure(search.By) : -1,
            [&](const TRowRank& rank, std::string_view) {
              seeds.push_back(rank.Seed);
            }))
      throw TCliError(ExitUsage, "cannot resume: the output " +
                                     Quoted(job_.Output) + " holds no row at " +
                                     Quoted(*bad));
    return seeds;
  }

  // The state moves on only after the rows are taken: a failed write throws first and leaves Next
  // where it was. Empty `rows` matter too, as a block without a match still has to move Next past
  // its seeds.
  void Write(std::string_view rows, int64_t next, int64_t matches) {
    if (resumable_) {
      resumable_->Append(rows, next, matches);
    } else if (job_.ToStdout()) {
      WriteOut(rows);
    } else if (const TWriteResult r = file_.Write(rows.data(), rows.size());
               !r.ok()) {
      ThrowWriteError(r, job_.Output);
    }
    state_.Next = next;
    state_.Matches += matches;
  }

  // Records the state now and then, as the job's interval says.
  void Saving() {
    // The steady clock does not jump when the time of day is changed. The first save comes one
    // interval after the sink was made, and later ones only when progress is reported, so the
    // interval is a least time.
    const auto now = std::chrono::steady_clock::now();
    if (resumable_ && now - lastSave_ >= std::chrono::milliseconds(
                                             job_.CheckpointMilliseconds)) {
      resumable_->Save();
      lastSave_ = now;
    }
  }

  // Stopped by a signal: what was done is recorded (or dropped).
  void Interrupted() {
    // Saved at once, whatever the interval, or the blocks since the last save would be searched
    // again. Cancel is also reached when file_ was never opened, with a checkpoint or standard
    // output.
    if (resumable_) resumable_->Save();
    file_.Cancel();
  }

  // The search is complete; with nearest or top, `result` is its answer.
  void Complete(const std::optional<std::string>& result, int64_t count) {
    // The output of a resumable ranked search holds every row that was ever among the kept, also
    // those pushed out later. It is therefore replaced as a whole by the header and the final
    // rows.
    if (result && resumable_) {
      resumable_->Finish(header_ + *result, count);
      return;
    }
    // Search counted no matches for these rows while it ran, so `count` adds them here, once.
    if (result) Write(*result, state_.Next, count);
    if (resumable_) {
      // Marked before it is saved: the saved state must say that the search is done, for RunFind
      // to stop at it next time.
      resumable_->MarkDone();
      resumable_->Save();
    } else if (!job_.ToStdout()) {
      // Until this the rows are not under the file's name; an older file there stays as it was if
      // the search is stopped.
      if (const TWriteResult r = file_.Commit(); !r.ok())
        ThrowWriteError(r, job_.Output);
    }
  }

 private:
  // A reference, so the job must outlive the sink, as the one in RunFind does.
  const TFindJob& job_;
  const std::string header_;
  std::unique_ptr<TCheckpointedOutput> resumable_;
  TFileWriter file_;
  TFindState state_;
  std::chrono::steady_clock::time_point lastSave_ =
      std::chrono::steady_clock::now();
};

// The row of a match, with the distance column when the search has one.
std::string RowOf(const TFindJob& job, TMapStats stats) {
  // `stats` is a copy, so the distance can be taken out of it. The header has that column under
  // the same condition; a distance left in would give the row one field too many.
  if (!job.Search.Distance()) stats.Distance.reset();
  return StatsRow(stats, job.Format);
}

// Runs the job's search into the sink; false when a signal stopped it.
bool Search(const TFindJob& job, TRowSink& sink) {
  const TSearchRequest& search = job.Search;
  const bool ranked = search.Ranked();
  const TFindState& state = sink.State();
  TSearchDriver driver(search);
  driver.BlockSeeds = job.BlockSeeds;
  // A feed is given no total, hence -1. The last argument is what an earlier run has done: a range
  // from 1000 resumed at 5000 starts with 4000 seeds searched.
  TProgress progress("searched", job.Feed ? -1 : search.Range.Count(),
                     !job.Quiet, state.Next - search.Range.First);
  const auto show = [&](const TSearchProgress& p) {
    // With K kept, the value every one of them reaches.
    std::string what = std::to_string(p.Matches) + " matches";
    if (search.Nearest) what = std::to_string(p.Matches) + " nearest";
    if (search.Top) what = std::to_string(p.Matches) + " kept";
    // Puts the K-th value into words: with ten kept by desert and a K-th of 812, "10 kept, desert
    // 812 or more". Where small values rank first it says "or less"; for the nearest, "within" and
    // the distance.
    if (p.Kth && search.Top) {
      what += ", ";
      what += search.Rarest          ? "rarity_worlds"
              : search.Score.empty() ? MeasureNames[search.By]
                                     : "score";
      what += " " + std::to_string(*p.Kth);
      what += search.Fewest || search.Rarest ? " or less" : " or more";
    } else if (p.Kth)
      what += ", within " + std::to_string(*p.Kth);
    progress.Update(p.Searched, what);
    // Interrupted() is the free function here, not the sink's method: the number of the signal
    // caught, or 0. False makes the driver stop.
    return Interrupted() == 0;
  };
  int64_t blocks = 0;
  driver.OnRows = [&](std::span<const TMapStats> rows, int64_t next) {
    std::string text;
    // A resumable search for the nearest or the top keeps in its output
    // every row that was among them when it was found, and takes those back
    // when it resumes; any other keeps every row.
    if (!ranked || sink.Resumable())
      for (const TMapStats& stats : rows) text += RowOf(job, stats);
    // Called even when `text` is empty, to move the state on. A ranked search without a checkpoint
    // reports 0 matches, because its rows are written and counted only in Complete.
    sink.Write(
        text, next,
        ranked && !sink.Resumable() ? 0 : static_cast<int64_t>(rows.size()));
    // The job can have a signal raised after a given number of blocks. The block has been written
    // by then, so its rows are part of what is saved. `blocks` is 1 at the first test, so a
    // setting of 0 raises none.
    if (++blocks == job.SignalAfterBlocks) std::raise(job.SignalToSend);
    return true;
  };
  driver.OnProgress = [&](const TSearchProgress& p) {
    // After a signal there is no timed save: Search returns false and the sink's Interrupted
    // saves.
    if (!show(p)) return false;
    sink.Saving();
    return true;
  };
  // For a fresh search this is the first seed, no matches and no kept seeds, so both cases start
  // the same way.
  TSearchResume resume{state.Next, state.Matches,
                       ranked ? sink.KeptSeeds() : std::vector<int32_t>{}};
  // Must come before the run: from here a signal is noted, and the next progress report acts on
  // it.
  CatchInterrupts();
  const bool complete = job.Feed ? driver.Run(*job.Feed) : driver.Run(resume);
  progress.Finish();
  if (!complete) return false;
  std::optional<std::string> result;
  if (ranked) {  // the answer, only now known
    result.emplace();
    for (const TMapStats& stats : driver.Kept()) *result += RowOf(job, stats);
  }
  // A search without ranking passes no result, and Complete then leaves the count unused, its
  // matches having been added block by block.
  sink.Complete(result, static_cast<int64_t>(driver.Kept().size()));
  return true;
}

}  // namespace

int RunFind(const std::vector<std::string>& args) {
  TCommand command(
      "find",
      "Prints the stats row of every seed in RANGE whose map passes all the "
      "filters, in ascending seed order, each row as soon as it is known "
      "(with --nearest: the K nearest maps, nearest first; with --top: the "
      "K with the most of a measure, most first; each once all are "
      "searched). Without RANGE, all 2^32 seeds.",
      "\nShape measures (land is every class but sea; neighbours are the 4\n"
      "cells beside a cell, not the diagonal ones):\n"
      "  islands       pieces of land (4-connected)\n"
      "  largest_land  cells of the largest piece of land\n"
      "  lakes         pieces of sea that touch no edge of the map\n"
      "  coast         land cells with a sea cell as a neighbour\n"
      "  largest_land_x, largest_land_y\n"
      "                the centre of the largest piece: the mean of its\n"
      "                cells' x and y, rounded to a whole cell (a half up)\n"
      "  largest_land_x0, largest_land_x1, largest_land_y0, largest_land_y1\n"
      "                its first and last column and row\n"
      "  continents    pieces of land of at least 256 cells\n"
      "Of pieces of one size the largest is the one met first, column by\n"
      "column from the left, each from the top. Without land (in a region)\n"
      "the centre and the extent are -1.\n"
      "Regions: NAME@X0..X1,Y0..Y1 measures only the cells with X0 <= x <= "
      "X1\nand Y0 <= y <= Y1 (x 0..95 from the left, y 0..63 from the top),\n"
      "their border taken as the edge of the map.\n"
      "Sketches: a 96 x 64 picture (a pixel a cell) or a 576 x 384 map as\n"
      "Vorlune draws it. A pixel in a class colour asks for that class, grey\n"
      "(128,128,128) for any land, any other colour (black, transparent) for\n"
      "nothing; a map's distance is the number of cells that disagree.\n"
      "\nExamples:\n"
      "  vorlune-cli find 0..999999 --min desert=150 --limit 10\n"
      "  vorlune-cli find 0..199999 --min plain@0..47,0..63=500 "
      "--max ice@0..95,0..7=0 --limit 3\n"
      "  vorlune-cli find 0..999999 --min lakes=12 --shape --limit 3\n"
      "  vorlune-cli find 0..999999 --max sea=3500 --min mountain=600 "
      "-o big.csv --checkpoint big.ckpt\n"
      "  vorlune-cli find 0..199999 --like 12 --within 2700 --shard 1/2 "
      "-o part1.csv\n"
      "  vorlune-cli find 0..999999 --shape-of "
      "docs/sketches/west-continent.png "
      "--nearest 5\n"
      "  vorlune-cli find --top 10 --by desert --min ice=50\n"
      "  vorlune-cli find 0..999999 --top 5 --by=-islands --shape\n"
      "  vorlune-cli find --format json -1000..1000 --min ice=100\n"
      "  vorlune-cli find --seeds-from candidates.txt --max sea=3700\n");
  TFindOptions options;
  AddFindOptions(command.App, options);
  if (!command.Parse(args)) return ExitOk;
  const TFindJob job = FindJobOf(options);
  // Handled before the sink is made, so printing the search neither opens the output nor reads a
  // checkpoint. The range printed is job.Whole, not the part that this run would search.
  if (options.PrintSearch) {
    TSearchRequest whole = job.Search;
    whole.Range = job.Whole;
    try {
      WriteOut(SearchText(whole) + "\n");
    } catch (const TSearchError& e) {
      throw TCliError(ExitUsage, "--print-search: " + e.Message());
    }
    return ExitOk;
  }
  // Making the sink already acts: it opens the output and writes the header, or takes up the
  // checkpoint. The header's columns follow from the same job as the rows', so that the two agree.
  TRowSink sink(job, job.Header() ? StatsHeader(job.Format, job.Search.Shape,
                                                job.Search.Distance(),
                                                job.Search.RankColumn())
                                  : "");
  // Nothing is searched again. The note goes to standard error, which keeps standard output for
  // rows, and the exit code is that of a search that worked.
  if (sink.State().Done) {
    const std::string note =
        "vorlune-cli: this search is complete in " + Quoted(job.Output) + " (" +
        std::to_string(sink.State().Matches) + " matches); delete " +
        Quoted(job.Checkpoint) + " to run it again\n";
    std::fputs(note.c_str(), stderr);
    return ExitOk;
  }
  if (Search(job, sink)) return ExitOk;
  // Comes before the messages, since the first of them promises a resume that needs the state
  // saved. A plain search to standard output gets no message: the rows already printed are right,
  // only not all.
  sink.Interrupted();
  if (sink.Resumable())
    std::fprintf(stderr,
                 "vorlune-cli: interrupted; run the same command "
                 "again to resume\n");
  else if (job.Search.Ranked())
    std::fprintf(stderr,
                 "vorlune-cli: interrupted; the %s maps are known only once "
                 "the whole range is searched\n",
                 job.Search.Nearest ? "nearest" : "top");
  else if (!job.ToStdout())
    // The file is replaced only by a whole answer: a partial one under its
    // name would pass for the search's.
    std::fputs(("vorlune-cli: interrupted; nothing was written to " +
                Quoted(job.Output) +
                ": a search replaces its file only when it ends. With "
                "--checkpoint FILE it writes its rows as it goes, and the "
                "same command run again resumes\n")
                   .c_str(),
               stderr);
  // The shell's way of naming the signal that ended a command: 130 for SIGINT, which is 2, and 143
  // for SIGTERM, which is 15.
  return 128 + Interrupted();
}
