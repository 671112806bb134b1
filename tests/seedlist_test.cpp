#include "search/SeedList.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "search/SeedNotes.h"
#include "tests/TestFiles.h"

namespace {

using TNoteList = std::vector<std::pair<int64_t, std::string>>;

TNoteList ListOf(const TSeedNotes& notes) {
  TNoteList list;
  notes.ForEach([&](int64_t key, std::string_view note) {
    list.emplace_back(key, std::string(note));
  });
  return list;
}

std::string Japanese(size_t characters) {
  std::string text;
  for (size_t i = 0; i < characters; ++i) text += "砂";  // three bytes
  return text;
}

// The one rule of a note, which every editor keeps to.
TEST(SeedNote, OneLineOfTheUsersBytesWithinTheBound) {
  const struct {
    std::string Text, Note;
  } kCases[] = {
      {"  twin deserts ", "twin deserts"},
      {"two\nlines\r\nand\ta tab", "two lines  and a tab"},
      {std::string("a\0b\x1b[2J\x7f", 9) + "c", "ab[2Jc"},   // NUL, ESC, DEL
      {"c1\xc2\x85here\xc2\xa0kept", "c1here\xc2\xa0kept"},  // NEL; NBSP stays
      {"bad \xff\xfe utf-8", "bad \xff\xfe utf-8"},          // bytes kept
      {std::string(1100, 'a'), std::string(kMaxSeedNoteBytes, 'a')},
      // 400 characters of three bytes: cut before the one that would not fit
      {Japanese(400), Japanese(kMaxSeedNoteBytes / 3)},
      {"\n\n", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SeedNote(c.Text), c.Note) << c.Text;
    EXPECT_EQ(SeedNote(c.Note), c.Note) << "not idempotent: " << c.Text;
  }
  EXPECT_EQ(SeedNote(" typed ", false), " typed ");
}

// A plain seed list's line may carry a note after a '#': read with its
// seed's place; the tool's CSV keeps its cells as they are. A line ends at
// LF, CR LF or a lone CR.
TEST(SeedList, NotesFollowTheirSeeds) {
  const struct {
    std::string Text;
    std::vector<int32_t> Seeds;
    TNoteList Notes;
  } kCases[] = {
      {"12345  # twin deserts\n7\n# a comment\n-3\t#\tice  \r\n",
       {12345, 7, -3},
       {{0, "twin deserts"}, {2, "ice"}}},
      {"$1F#x\n  8 #  \n9 # a # b\n", {31, 8, 9}, {{0, "x"}, {2, "a # b"}}},
      {"seed,sea\n5,4000\n", {5}, {}},
      // An old Mac's line ends: three favourites, not one with notes.
      {"1  # one\r2  # two\r3\r", {1, 2, 3}, {{0, "one"}, {1, "two"}}},
      {"1\r\r\n2\n\r3", {1, 2, 3}, {}},
  };
  TTempDir dir;
  for (const auto& c : kCases) {
    const std::string path = dir.filePath("list.txt");
    std::ofstream(path, std::ios::binary) << c.Text;
    TSeedNotes notes;
    EXPECT_EQ(ReadSeedList(path, {}, &notes), c.Seeds) << c.Text;
    EXPECT_EQ(ListOf(notes), c.Notes) << c.Text;
    EXPECT_EQ(notes.AlteredCount, 0) << c.Text;
    EXPECT_EQ(ReadSeedList(path), c.Seeds) << c.Text;
    EXPECT_EQ(SeedListOf(c.Text, "the list"), c.Seeds) << c.Text;
  }
}

// A CR LF split between two reads of the file is one line end.
TEST(SeedList, ALineEndSplitBetweenReadsIsOne) {
  TTempDir dir;
  const std::string path = dir.filePath("list.txt");
  std::string text = "1  # " + std::string(1000, 'a') + "\n";
  while (text.size() < (1 << 16) - 3) text += "2\n";
  text.resize((1 << 16) - 3);
  text += "\n3\r\n4\n";  // the CR is the last byte of the first read
  ASSERT_EQ(text[(1 << 16) - 1], '\r');
  std::ofstream(path, std::ios::binary) << text;
  const std::vector<int32_t> seeds = ReadSeedList(path);
  ASSERT_GE(seeds.size(), 3u);
  EXPECT_EQ((std::vector<int32_t>(seeds.end() - 2, seeds.end())),
            (std::vector<int32_t>{3, 4}));
  size_t lines = 0;  // that hold a seed
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines += text.find_first_of("0123456789", at) < end;
    at = end + 1;
  }
  EXPECT_EQ(seeds.size(), lines);
}

// Whatever note a user can give survives the writer and the reader, at the
// bound too, and with every kind of character around it.
TEST(SeedList, EveryNoteReadsBackAsWritten) {
  std::mt19937 random(7);
  const std::vector<std::string> pieces = {
      "a",  " ",    "#",    "砂",       "\xf0\x9f\x8c\x8d", "\n", "\r", "\t",
      "\0", "\x1b", "\xff", "\xc2\x85", "\xe2\x80\xae",     ","};  // RLO too
  std::vector<int32_t> seeds;
  TSeedNotes notes;
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    std::string text;
    const size_t length = i % 3 == 0 ? 2000 : random() % 40;
    while (text.size() < length) text += pieces[random() % pieces.size()];
    seeds.push_back(i % 2 ? INT32_MIN + i : i * 1000003);
    notes.Set(i, text);
    expected.push_back(SeedNote(text));
  }
  TSeedNotes read;
  EXPECT_EQ(SeedListOf(SeedListText(seeds, notes), "the list", &read), seeds);
  for (size_t i = 0; i < seeds.size(); ++i)
    EXPECT_EQ(read.Find(static_cast<int64_t>(i)), expected[i]) << i;
  EXPECT_EQ(read.AlteredCount, 0);
  EXPECT_EQ(SeedListOf(SeedListText({}), "the list"), std::vector<int32_t>{});
}

// A file of an older version with a note longer than the format keeps:
// the seed is read with the note's start, the line named; the rest read.
// A long line that is no seed with a note is still no list.
TEST(SeedList, AnOlderVersionsLongNoteIsCutAndNamed) {
  const std::string longNote = Japanese(32767);
  const std::string text = "# Vorlune\n12\n-7  # " + longNote +
                           "\n9  # fine\n" + "3  #" + std::string(5000, 'x') +
                           "\r" + "4\n";
  TSeedNotes notes;
  EXPECT_EQ(SeedListOf(text, "the list", &notes),
            (std::vector<int32_t>{12, -7, 9, 3, 4}));
  EXPECT_EQ(notes.Find(1), SeedNote(longNote));
  EXPECT_EQ(notes.Find(2), "fine");
  EXPECT_EQ(notes.Find(3), std::string(kMaxSeedNoteBytes, 'x'));
  EXPECT_EQ(notes.Altered, (std::vector<int64_t>{3, 5}));
  EXPECT_EQ(notes.AlteredCount, 2);
  // Control characters in a note are dropped, and the line named too.
  TSeedNotes cleaned;
  SeedListOf(
      "5  # a\x01"
      "b\n",
      "the list", &cleaned);
  EXPECT_EQ(cleaned.Find(0), "ab");
  EXPECT_EQ(cleaned.Altered, (std::vector<int64_t>{1}));

  for (const std::string& bad :
       {std::string(5000, '1'), "seed,sea\n" + std::string(3000, '1'),
        "{\"seed\":1 #" + std::string(3000, ' ') + "}"}) {
    try {
      SeedListOf(bad + "\n", "the list");
      ADD_FAILURE() << bad.substr(0, 20);
    } catch (const TSeedListError& e) {
      EXPECT_EQ(e.Kind, TSeedListError::TooLong) << e.what();
    }
  }
}

// The compact notes behave as a map from key to note under any edits,
// through the compactions of their bytes.
TEST(SeedNotes, BehaveAsAMap) {
  std::mt19937 random(11);
  TSeedNotes notes;
  std::map<int64_t, std::string> model;
  for (int step = 0; step < 20000; ++step) {
    const int64_t key = static_cast<int64_t>(random() % 500) - 250;
    const int what = static_cast<int>(random() % 4);
    if (what == 0) {
      notes.Set(key, "");
      model.erase(key);
    } else {
      const std::string note =
          std::to_string(step) + std::string(random() % 300, 'n');
      notes.Set(key, note);
      model[key] = note;
    }
    if (step % 997 == 0 || step == 19999) {
      ASSERT_EQ(notes.Size(), model.size());
      for (const auto& [k, note] : model) ASSERT_EQ(notes.Find(k), note);
      EXPECT_EQ(notes.Find(9999), "");
    }
  }
  // Rekeyed: odd keys dropped, even ones halved; of two on one key the
  // first in key order stays.
  const TSeedNotes half =
      notes.Rekeyed([](int64_t key) -> std::optional<int64_t> {
        if (key % 2 != 0) return std::nullopt;
        return key / 4;
      });
  std::map<int64_t, std::string> halved;
  for (const auto& [k, note] : model)
    if (k % 2 == 0) halved.emplace(k / 4, note);
  EXPECT_EQ(ListOf(half), (TNoteList(halved.begin(), halved.end())));
  // Merged: only the keys not there yet.
  TSeedNotes merged;
  merged.Set(0, "mine");
  merged.Merge(half);
  halved[0] = "mine";
  EXPECT_EQ(ListOf(merged), (TNoteList(halved.begin(), halved.end())));
}

// Keys are any seed; a key past 32 bits is refused and changes nothing.
TEST(SeedNotes, KeysAreSeeds) {
  TSeedNotes notes;
  const std::string longest(kMaxSeedNoteBytes, 'z');
  notes.Set(INT32_MIN, "least");
  notes.Set(INT32_MAX, longest);
  EXPECT_THROW(notes.Set(int64_t{INT32_MAX} + 1, "x"), std::length_error);
  EXPECT_THROW(notes.Set(int64_t{INT32_MIN} - 1, "x"), std::length_error);
  EXPECT_EQ(ListOf(notes),
            (TNoteList{{INT32_MIN, "least"}, {INT32_MAX, longest}}));
  EXPECT_EQ(notes.Find(int64_t{INT32_MAX} + 1), "");
}

}  // namespace
