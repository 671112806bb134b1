#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/SearchError.h"

// The seeds of a list file (`-`: standard input). Three kinds of file are
// lists:
// - plain: one seed text per line, judged as the window's page box judges
//   it once the blanks and tabs around it are taken off;
// - the tool's CSV output: a first line "seed,..." and then rows whose
//   first cell is the seed;
// - the tool's JSON Lines output: lines {"seed":N,...}.
// Blank lines and lines whose first non-blank character is '#' are
// skipped; a line may end in CR LF. In a plain list a seed may carry a
// note after a '#' on its line ("12345  # twin deserts").
//
// The file is read as a stream and each line judged as it comes, so memory
// is the seeds kept and one line: a line longer than kMaxSeedListLine, or
// one holding a NUL byte, is no list (/dev/zero, a binary file) and is
// refused as soon as it is seen.
constexpr size_t kMaxSeedListLine = 1024;

// What was wrong, with its place, for a program to say in its own words;
// what() says it in English.
class TSeedListError : public TSearchError {
 public:
  enum TKind { Unreadable, NotASeed, NulByte, TooLong };
  // `text`: the line (its start, when it is too long).
  TSeedListError(const std::string& message, TKind kind, int64_t line,
                 std::string text, int error)
      : TSearchError(SeedList, "", std::move(text), message),
        Kind(kind),
        Line(line),
        Error(error) {}
  TKind Kind;
  int64_t Line;  // 1 for the first; 0 when the file cannot be read
  int Error;     // errno, when Unreadable
};

// Throws a TSeedListError naming the first bad line or the reason the file
// cannot be read.
std::vector<int32_t> ReadSeedList(const std::string& path);

// The notes of a list's seeds, by the seed's place in the list, those that
// have one, in order; without the '#' and the blanks around the text.
using TSeedNotes = std::vector<std::pair<size_t, std::string>>;

// The seeds of a list given as text, by the same rules; `name` names it in
// an error ("the favourites").
std::vector<int32_t> SeedListOf(std::string_view text, const std::string& name,
                                TSeedNotes* notes = nullptr);

// The text of a plain list of the seeds with their notes, which the rules
// above read back: a comment line, then "12345" or "12345  # note" a line.
// A note's line breaks become blanks.
std::string SeedListText(const std::vector<int32_t>& seeds,
                         const TSeedNotes& notes = {});

// The same, telling `goingOn` the bytes read so far after every block;
// nothing when it answers false (the reading was cancelled). With `notes`,
// the seeds' notes too.
std::optional<std::vector<int32_t>> ReadSeedList(
    const std::string& path, const std::function<bool(int64_t)>& goingOn,
    TSeedNotes* notes = nullptr);
