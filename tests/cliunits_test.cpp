/*
 * Checks the building blocks of the search in-process, without starting the tool: how seeds are
 * split into shards, how a run is recorded and read back, how results are ranked and handed over
 * in order, and how text is shown on a terminal. The parsers get both text that must survive a
 * round trip and variants of it with one thing broken. The tests keep their data local, apart from
 * the processor affinity, which belongs to the running thread and has to be put back. The last
 * test needs the catalogue file that the build names in a macro.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <fstream>
#include <memory>
#include <string>

#include "cli/Checkpoint.h"
#include "cli/FindJob.h"
#include "cli/Progress.h"
#include "core/StatsFormat.h"
#include "io/Quoted.h"
#include "search/Nearest.h"
#include "search/OrderedSearch.h"

TEST(ShardOf, SlicesCoverTheRangeInOrder) {
  const struct {
    TSeedRange range;
    uint64_t count;
  } kCases[] = {
      {{INT32_MIN, INT32_MAX}, 1},
      {{INT32_MIN, INT32_MAX}, 3},
      {{INT32_MIN, INT32_MAX}, uint64_t{1} << 32},
      {{0, 2}, 5},
      {{-7, 7}, 4},
  };
  for (const auto& c : kCases) {
    // 64 bits wide, because with a single shard over the full range the position after the last
    // seed is INT32_MAX + 1.
    int64_t next = c.range.First;
    // Only the first two shards and the last are looked at, since one case has 2^32 of them.
    for (uint64_t i : {uint64_t{0}, uint64_t{1}}) {
      if (i >= c.count) continue;
      const TSeedRange shard = ShardOf(c.range, i, c.count);
      // Shard sizes differ by at most one. Three seeds in five shards give 3 / 5 = 0, so a shard
      // there holds no seed or one. The cast keeps the division signed.
      EXPECT_GE(shard.Count(), c.range.Count() / static_cast<int64_t>(c.count));
      EXPECT_LE(shard.Count(),
                c.range.Count() / static_cast<int64_t>(c.count) + 1);
      if (i == 0) {
        EXPECT_EQ(shard.First, c.range.First);
      }
      if (i == 1) {
        EXPECT_EQ(shard.First, next);
      }
      next = shard.Last + 1;
    }
    EXPECT_EQ(ShardOf(c.range, c.count - 1, c.count).Last, c.range.Last);
  }
}

TEST(UsableProcessors, FollowsTheAffinity) {
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  CPU_ZERO(&one);
  // Takes the first processor this thread may already use; processor 0 may lie outside the allowed
  // set, and asking for it alone would then fail.
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableProcessors(), 1u);
  // Restored before the last check, so that later tests do not stay pinned to one processor. The
  // check above is an EXPECT, so its failure does not skip this.
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableProcessors(), static_cast<unsigned>(CPU_COUNT(&all)));
}

// The line a checkpoint records, as earlier versions wrote it too.
TEST(Signature, ReadsWhatItWritesAndRefusesTheRest) {
  const std::string kRecorded[] = {
      "range=-6000..6000 shard=1/3 format=csv sea=0..3900 plain=0..2147483647 "
      "forest=0..2147483647 mountain=0..2147483647 ice=0..2147483647 "
      "desert=0..2147483647 like=- within=2147483647 limit=7",
      "seeds-from=3000:9a0b1c2 shard=0/1 format=json like=12 within=6144 "
      "limit=- nearest=5 islands@0..47,0..63=3..2147483647 shape "
      "shape-of=0c0ffee0",
  };
  for (const std::string& text : kRecorded) {
    const auto s = TSignature::Parse(text);
    ASSERT_TRUE(s) << text;
    EXPECT_EQ(s->Text(), text);
  }
  const auto a = *TSignature::Parse(kRecorded[0]);
  EXPECT_EQ(a.Whole().First, -6000);
  // Shard 0 takes 4000 of the 12001 seeds, so shard 1 starts at -2000.
  EXPECT_EQ(a.Shard().First, -6000 + 4000);  // 12001 seeds in three
  EXPECT_EQ(a.Limit(), 7);
  EXPECT_EQ(a.Nearest(), std::nullopt);
  const auto b = *TSignature::Parse(kRecorded[1]);
  // A seed list is searched by position: 3000 entries are the range 0..2999.
  EXPECT_EQ(b.Whole().Last, 2999);
  EXPECT_EQ(b.Format(), TOutputFormat::Json);
  EXPECT_EQ(b.Nearest(), 5);
  std::string other = kRecorded[0];
  // Another shard still belongs to the same search. The second replacement keeps shard 2/3, so the
  // changed sea limit alone must turn the answer to false.
  other.replace(other.find("shard=1/3"), 9, "shard=2/3");
  EXPECT_TRUE(a.SameSearch(*TSignature::Parse(other)));
  other.replace(other.find("sea=0..3900"), 11, "sea=0..3800");
  EXPECT_FALSE(a.SameSearch(*TSignature::Parse(other)));

  // Most entries are the valid line "range=0..9 shard=0/1 format=csv limit=-" with one field
  // dropped, doubled or made invalid.
  const std::string kDamaged[] = {
      "",
      "range=0..9 format=csv limit=-",            // no shard
      "range=0..9 shard=3/2 format=csv limit=-",  // no such shard
      "range=0..9 shard=0/0 format=csv limit=-",
      "range=0..9 shard=0/1 format=xml limit=-",
      "range=0..9 shard=0/1 format=csv limit=seven",
      "range=9..0 shard=0/1 format=csv limit=-",
      "range=0..9 seeds-from=3:0 shard=0/1 format=csv limit=-",
      "shard=0/1 format=csv limit=-",              // no seeds
      "range=0..9  shard=0/1 format=csv limit=-",  // an empty field
      "range=0..9 shard=0/1 format=csv limit=- nearest=-1",
  };
  for (const std::string& text : kDamaged)
    EXPECT_FALSE(TSignature::Parse(text)) << text;
}

TEST(Checkpoint, TextRoundTripsAndDamageIsFound) {
  // The path holds a newline, a percent sign and bytes that are not printable ASCII, all of which
  // must come back unchanged.
  TCheckpoint c{*TSignature::Parse("range=0..9 shard=0/1 format=csv limit=-"),
                "/tmp/a\nb%c\x01\xff.csv",
                {5, 2, 120, 0xdeadbeef, true}};
  const std::string text = FormatCheckpoint(c);
  // The newline in the path is written as %0A; left raw, it would add a ninth line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
  const auto back = ParseCheckpoint(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Signature, c.Signature);
  EXPECT_EQ(back->Output, c.Output);
  EXPECT_EQ(back->State.Next, 5);
  EXPECT_EQ(back->State.Matches, 2);
  EXPECT_EQ(back->State.Bytes, 120);
  EXPECT_EQ(back->State.Crc, 0xdeadbeefu);
  EXPECT_TRUE(back->State.Done);

  // The text to replace must occur in the checkpoint: otherwise find returns npos and replace
  // throws std::out_of_range.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string damaged = text;
    damaged.replace(damaged.find(from), from.size(), to);
    return damaged;
  };
  const std::string kDamaged[] = {
      text.substr(0, text.size() - 1),  // cut short
      text + "more\n",
      replaced("checkpoint 2", "checkpoint 1"),
      replaced("next 5", "next five"),
      replaced("next 5", "next 5 "),
      replaced("bytes 120", "bytes -1"),
      replaced("crc deadbeef", "crc beef"),
      replaced("done 1", "done 2"),
      replaced("matches", "match"),
      replaced("%0A", "%Z"),
      replaced("%0A", "%G1"),
      "",
  };
  // A failure prints the index of the case, as the damaged texts look much alike.
  for (const std::string& damaged : kDamaged)
    EXPECT_FALSE(ParseCheckpoint(damaged)) << &damaged - kDamaged;
}

TEST(Quoted, ControlBytesEscapedLongTextsCut) {
  // The text with a NUL is built with an explicit length, or it would end at that byte. The limit
  // is 200 bytes of text, not characters: 199 plus a three-byte character makes 202, so that
  // character is left out whole.
  const struct {
    std::string text, quoted;
  } kCases[] = {
      {"out.csv", "'out.csv'"},
      {"", "''"},
      {"マップ 12.png", "'マップ 12.png'"},
      {std::string("a\0b", 3), "'a\\x00b'"},
      {"\x1b[2J\r\t\n\x7f", "'\\x1B[2J\\r\\t\\n\\x7F'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},
      {"\xc2\x9b"
       "1m",
       "'\\xC2\\x9B1m'"},                     // the C1 CSI in UTF-8
      {"lat\xe9", "'lat\\xE9'"},              // Latin-1, not UTF-8
      {"\xed\xa0\x80", "'\\xED\\xA0\\x80'"},  // a surrogate
      {std::string(300, 'x'), "'" + std::string(200, 'x') + "'... (300 bytes)"},
      // Cut before a character that would not fit whole.
      {std::string(199, 'x') + "語",
       "'" + std::string(199, 'x') + "'... (202 bytes)"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.quoted;
}

TEST(Nearest, EachSeedIsKeptOnce) {
  TNearest<int> nearest(3);
  // Seeds 7, 5 and 9 fill the three places at distance 1, and their repeats take none. Seed 11 at
  // distance 0 then pushes out 9, the largest seed among the equally distant.
  for (const int32_t seed : {7, 7, 5, 7, 9, 5, 11})
    nearest.Offer(seed == 11 ? 0 : 1, seed, seed);
  std::vector<int32_t> kept;
  for (const auto& e : nearest.Sorted()) kept.push_back(e.Seed);
  EXPECT_EQ(kept, (std::vector<int32_t>{11, 5, 7}));
  // A seed displaced by a nearer one may come back when it ranks again.
  TNearest<int> one(1);
  EXPECT_TRUE(one.Offer(5, 1, 0));
  EXPECT_TRUE(one.Offer(3, 2, 0));
  // Distance 5 does not beat the 3 now held, but distance 2 in the next call does.
  EXPECT_FALSE(one.Offer(5, 1, 0));
  EXPECT_TRUE(one.Offer(2, 1, 0));
}

// The ordered search ends as its consumer or its workers say: a consumer
// that stops after block 2, one that throws there, a worker that throws on
// block 5 (out of memory while it makes a match). A failure reaches the
// caller instead of ending the process; the blocks taken are always the
// first ones, in order.
TEST(RunInOrder, StopsAndFailuresReachTheCaller) {
  enum TEnd { Stops, ConsumerThrows, WorkerThrows };
  for (const TEnd end : {Stops, ConsumerThrows, WorkerThrows})
    for (const unsigned threads : {1u, 3u}) {
      std::vector<int64_t> taken;
      const auto newMaker = [end] {
        return [end](int64_t block,
                     const std::atomic<bool>&) -> std::optional<TBlockResult> {
          if (end == WorkerThrows && block == 5) throw std::bad_alloc();
          // Next is the block number plus one, so the consumer subtracts one to recover the block,
          // and Next == 3 means block 2.
          return TBlockResult{block + 1, {}};
        };
      };
      const auto take = [&](TBlockResult&& r) {
        // Recorded before the throw or the stop, so block 2 counts as taken in both cases.
        taken.push_back(r.Next - 1);
        if (end == ConsumerThrows && r.Next == 3)
          throw std::runtime_error("disk full");
        return !(end == Stops && r.Next == 3);
      };
      const auto run = [&] {
        RunInOrder(100, threads, newMaker, take, [] { return true; });
      };
      switch (end) {
        case Stops:
          EXPECT_NO_THROW(run());
          EXPECT_EQ(taken.size(), 3u);
          break;
        case ConsumerThrows:
          EXPECT_THROW(run(), std::runtime_error);
          EXPECT_EQ(taken.size(), 3u);
          break;
        case WorkerThrows:
          EXPECT_THROW(run(), std::bad_alloc);
          // Blocks 0 to 4 are the most that can precede the failing one; how many were handed over
          // by then depends on timing.
          EXPECT_LE(taken.size(), 5u);
          break;
      }
      for (size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], int64_t(i));
    }
}

TEST(Progress, LineFitsAnyWidth) {
  // As the width shrinks, the time left may go first and then the percentage; at 3 columns only
  // the length is checked.
  for (int width : {200, 80, 60, 40, 20, 6, 3}) {
    const std::string line = TProgress::Line(
        "searched", 1'234'567, 4'294'967'296, 250'000, "12 matches", width);
    EXPECT_LE(static_cast<int>(line.size()), width);
    if (width >= 20) {
      EXPECT_NE(line.find("left"), std::string::npos) << line;
    }
    if (width >= 6) {
      EXPECT_NE(line.find("0.0%"), std::string::npos) << line;
    }
  }
  // 50 seeds remain at 10 a second, hence five seconds.
  EXPECT_EQ(TProgress::Line("searched", 50, 100, 10, "", 200),
            "searched 50.0% (50 of 100), 10 seeds/s, 0:00:05 left");
}

// The stats rows of 4099 seeds spread over the whole range, made once by
// the engine and never to change: a seed names the same world forever.
// scripts/cross-check.sh holds every other target to the same file.
TEST(GoldenCatalogue, EveryRowIsReproduced) {
  std::ifstream file(VORLUNE_CATALOGUE);
  ASSERT_TRUE(file) << VORLUNE_CATALOGUE;
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line + "\n", StatsHeader(TOutputFormat::Csv));
  auto map = std::make_unique<TGenMap>();
  int rows = 0, wrong = 0;
  while (std::getline(file, line)) {
    // stoll stops at the first comma, so it reads just the seed column.
    const auto seed = static_cast<int32_t>(std::stoll(line));
    map->Clear();
    map->Generate(seed);
    const std::string row =
        StatsRow(MapStatsOf(*map, seed), TOutputFormat::Csv);
    // Every differing row is counted, but only the first five are printed.
    if (row != line + "\n" && ++wrong <= 5)
      ADD_FAILURE() << "seed " << seed << ": " << row << " vs " << line;
    ++rows;
  }
  // Without this count, a catalogue cut short after its header would pass with no wrong rows.
  EXPECT_EQ(rows, 4099);
  EXPECT_EQ(wrong, 0);
}
