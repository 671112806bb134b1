#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/SearchError.h"
#include "search/SeedNotes.h"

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
// A line ends at LF, CR LF or a lone CR.
//
// The file is read as a stream and each line judged as it comes, so memory
// is the seeds kept and one line. Every line a writer of ours writes fits
// in kMaxSeedListLine bytes (a seed, "  # " and a note of at most
// kMaxSeedNoteBytes; the tool's rows are far shorter). A longer line of a
// plain list that starts with a seed and a '#' (written by an older
// version, whose notes had no bound) keeps its seed and the note's start,
// cut as SeedNote cuts it, and is named among the notes' Altered lines;
// any other longer line, or one holding a NUL byte, is no list (/dev/zero,
// a binary file) and is refused as soon as it is seen.
constexpr size_t kMaxSeedListLine = 2048;
static_assert(kMaxSeedListLine > 11 + 4 + kMaxSeedNoteBytes + 1);

// What was wrong, with its place, for a program to say in its own words;
// what() says it in English.
class TSeedListError : public TSearchError {
 public:
  enum TKind { Unreadable, NotASeed, NulByte, TooLong, TooLarge };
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

// The seeds of a list given as text, by the same rules; `name` names it in
// an error ("the favourites"). With `notes`, their notes keyed by the
// seed's place in the list, as SeedNote keeps them.
std::vector<int32_t> SeedListOf(std::string_view text, const std::string& name,
                                TSeedNotes* notes = nullptr);

// The text of a plain list of the seeds with their notes, which the rules
// above read back: a comment line, then "12345" or "12345  # note" a line.
// The notes are keyed by the seed's place in `seeds`, or by the seed.
enum class TNoteKeys { Place, Seed };
std::string SeedListText(const std::vector<int32_t>& seeds,
                         const TSeedNotes& notes = {},
                         TNoteKeys keys = TNoteKeys::Place);

// The same, telling `goingOn` the bytes read so far after every block;
// nothing when it answers false (the reading was cancelled). With `notes`,
// the seeds' notes too.
std::optional<std::vector<int32_t>> ReadSeedList(
    const std::string& path, const std::function<bool(int64_t)>& goingOn,
    TSeedNotes* notes = nullptr);

// A list read as it comes (standard input, a pipe), for a program that
// works on its seeds before the list ends: the same rules, the seeds a
// batch at a time in the order of the list, and memory for one batch.
// An error in a line is thrown when the batch that holds it is asked for,
// after the seeds before it.
class TSeedListFeed {
 public:
  explicit TSeedListFeed(const std::string& path);
  ~TSeedListFeed();
  TSeedListFeed(const TSeedListFeed&) = delete;
  TSeedListFeed& operator=(const TSeedListFeed&) = delete;

  // Replaces `seeds` with the next seeds: those that have come, no more
  // than about `most` (at least one), waiting for them as long as it must
  // and asking `waiting` about five times a second meanwhile (false: stop
  // waiting). False once the list has ended and every seed was given, or
  // when `waiting` said stop. With `notes`, the notes of these seeds, keyed
  // by their place in `seeds`.
  bool Next(std::vector<int32_t>& seeds, size_t most,
            const std::function<bool()>& waiting = {},
            TSeedNotes* notes = nullptr);
  // Whether the list has ended and every seed was given.
  bool Ended() const { return ended_ && !failure_; }

 private:
  class TReader;
  TSeedNotes notes_;  // of the seeds judged and not yet given
  std::unique_ptr<TReader> reader_;
  int fd_;
  bool owned_, ended_ = false;
  std::exception_ptr failure_;  // a bad line, after the seeds before it
};
