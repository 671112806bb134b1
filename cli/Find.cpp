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
#include "cli/Output.h"
#include "cli/Progress.h"
#include "io/SaveFile.h"
#include "search/Nearest.h"
#include "search/OrderedSearch.h"

namespace {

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

// The rows up to and including the n-th.
std::string_view FirstRows(std::string_view rows, int64_t n) {
  size_t end = 0;
  for (; n > 0; --n) end = rows.find('\n', end) + 1;
  return rows.substr(0, end);
}

}  // namespace

int RunFind(const std::vector<std::string>& args) {
  TCommand command(
      "find",
      "Prints the stats row of every seed in RANGE whose map passes all the "
      "filters, in ascending seed order, each row as soon as it is known "
      "(with --nearest: the K nearest maps, nearest first, once all are "
      "searched). Without RANGE, all 2^32 seeds.",
      "\nShape measures (land is every class but sea; neighbours are the 4\n"
      "cells beside a cell, not the diagonal ones):\n"
      "  islands       pieces of land (4-connected)\n"
      "  largest_land  cells of the largest piece of land\n"
      "  lakes         pieces of sea that touch no edge of the map\n"
      "  coast         land cells with a sea cell as a neighbour\n"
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
      "  vorlune-cli find --format json -1000..1000 --min ice=100\n"
      "  vorlune-cli find --seeds-from candidates.txt --max sea=3700\n");
  TFindOptions options;
  AddFindOptions(command.App, options);
  if (!command.Parse(args)) return ExitOk;
  const TFindJob job = FindJobOf(options);
  const std::string header =
      job.Header() ? StatsHeader(job.Format, job.Shape, job.Distance()) : "";

  // Where the rows go: standard output as they come; a file replaced when
  // the search ends; or, with a checkpoint, a file written as they come.
  std::unique_ptr<TCheckpointedOutput> resumable;
  TFileWriter file;
  TFindState state{job.Range.First, 0, 0, 0, false};
  const auto write = [&](std::string_view rows, int64_t next, int64_t matches) {
    if (resumable) {
      resumable->Append(rows, next, matches);
    } else if (job.ToStdout()) {
      WriteOut(rows);
    } else if (const TWriteResult r = file.Write(rows.data(), rows.size());
               !r.ok()) {
      ThrowWriteError(r, job.Output);
    }
    state.Next = next;
    state.Matches += matches;
  };
  // With --nearest, the K nearest so far, printed nearest first when the
  // search ends. A resumable search keeps in its output every row that was
  // among them when it was found, and takes those back when it resumes.
  std::optional<TNearest<std::string>> nearest;
  std::atomic<int> within{job.Filter.Within};
  if (job.Nearest) nearest.emplace(static_cast<size_t>(*job.Nearest));
  const auto offer = [&](int distance, int32_t seed, std::string row) {
    if (!nearest->Offer(distance, seed, std::move(row))) return false;
    within.store(std::min(job.Filter.Within, nearest->Bound()));
    return true;
  };
  if (!job.Checkpoint.empty()) {
    resumable = std::make_unique<TCheckpointedOutput>(job, header);
    state = resumable->State();
    if (state.Done) {
      const std::string note =
          "vorlune-cli: this search is complete in " + Quoted(job.Output) +
          " (" + std::to_string(state.Matches) + " matches); delete " +
          Quoted(job.Checkpoint) + " to run it again\n";
      std::fputs(note.c_str(), stderr);
      return ExitOk;
    }
    if (nearest) {
      const std::string kept = resumable->Contents();
      if (const auto bad = ForEachRankedRow(
              std::string_view(kept).substr(header.size()), job.Format,
              [&](const TRowRank& rank, std::string_view row) {
                offer(rank.Distance, rank.Seed, std::string(row));
              }))
        throw TCliError(ExitUsage, "cannot resume: the output " +
                                       Quoted(job.Output) +
                                       " holds no row at " + Quoted(*bad));
    }
  } else {
    if (!job.ToStdout())
      if (const TWriteResult r = file.Open(job.Output); !r.ok())
        ThrowWriteError(r, job.Output);
    write(header, job.Range.First, 0);
  }

  bool done =
      state.Next > job.Range.Last || (job.Limit && state.Matches >= *job.Limit);
  CatchInterrupts();
  TProgress progress("searched", job.Range.Count(), !job.Quiet,
                     state.Next - job.Range.First);
  const auto showProgress = [&] {
    progress.Update(state.Next - job.Range.First,
                    nearest ? std::to_string(nearest->Size()) + " nearest"
                            : std::to_string(state.Matches) + " matches");
  };
  auto lastSave = std::chrono::steady_clock::now();
  int64_t blocksTaken = 0;
  // The row of a match, with the distance column when the search has one.
  const auto row = [&](TMapStats& stats) {
    if (!job.Distance()) stats.Distance.reset();
    return StatsRow(stats, job.Format);
  };
  const auto take = [&](TBlockResult&& block) {
    int64_t matches = 0;
    std::string kept;
    for (TMapStats& stats : block.Matches) {
      if (!nearest) {
        kept += row(stats);
        ++matches;
        continue;
      }
      const int distance = stats.Distance.value_or(0);
      std::string text = row(stats);
      if (offer(distance, stats.Seed, text) && resumable) {
        kept += text;
        ++matches;
      }
    }
    std::string_view rows = kept;
    if (job.Limit && state.Matches + matches >= *job.Limit) {
      matches = *job.Limit - state.Matches;
      rows = FirstRows(rows, matches);
      done = true;
    }
    write(rows, block.Next, matches);
    done = done || block.Next > job.Range.Last;
    showProgress();
    if (++blocksTaken == job.SignalAfterBlocks) std::raise(job.SignalToSend);
    if (gSignal.load() != 0) return false;
    const auto now = std::chrono::steady_clock::now();
    if (resumable && !done &&
        now - lastSave >=
            std::chrono::milliseconds(job.CheckpointMilliseconds)) {
      resumable->Save();
      lastSave = now;
    }
    return !done;
  };
  const auto idle = [&] {
    showProgress();
    return gSignal.load() == 0;
  };
  if (!done)
    SearchInOrder({{state.Next, job.Range.Last},
                   job.List.get(),
                   job.Filter,
                   job.Shape,
                   nearest ? &within : nullptr,
                   job.Threads,
                   job.BlockSeeds},
                  take, idle);
  progress.Finish();

  if (!done) {  // stopped by a signal
    if (resumable) {
      resumable->Save();
      std::fprintf(stderr,
                   "vorlune-cli: interrupted; run the same command "
                   "again to resume\n");
    }
    if (nearest && !resumable)
      std::fprintf(stderr,
                   "vorlune-cli: interrupted; the nearest maps are known "
                   "only once the whole range is searched\n");
    file.Cancel();
    return 128 + gSignal.load();
  }
  if (nearest) {  // the answer, only now known
    std::string result = resumable ? header : "";
    for (const auto& entry : nearest->Sorted()) result += entry.Payload;
    const auto count = static_cast<int64_t>(nearest->Size());
    if (resumable) {
      resumable->Finish(result, count);
      return ExitOk;
    }
    write(result, state.Next, count);
  }
  if (resumable) {
    resumable->MarkDone();
    resumable->Save();
  } else if (!job.ToStdout()) {
    if (const TWriteResult r = file.Commit(); !r.ok())
      ThrowWriteError(r, job.Output);
  }
  return ExitOk;
}
