#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A note is the text after a '#' on a line of a plain seed list
// ("12345  # twin deserts"). The list format owns its one rule, and every
// editor of notes (the Atlas's note box, the page's, an import) keeps to
// it: one line of at most kMaxSeedNoteBytes bytes.
constexpr size_t kMaxSeedNoteBytes = 1024;

// A text as a note keeps it: line breaks and tabs become blanks, the other
// control characters (C0, DEL and the C1 controls) are dropped, the blanks
// around it taken off, and it is cut to kMaxSeedNoteBytes at a character
// boundary. Bytes that are no UTF-8 are kept as they are: a note is the
// user's bytes, not ours to mend. `trim` false: the blanks around it stay
// (a note being typed).
std::string SeedNote(std::string_view text, bool trim = true);

// Notes by a key (a seed's place in a list, or the seed itself), compact:
// all their bytes in one string, each after its length (a byte, two from
// 128 bytes on), and 8 bytes of index a note. A key is a 32-bit signed
// number (a seed, or a place before 2^31); all notes together take less
// than 4 GiB. Beyond either, Set throws std::length_error.
class TSeedNotes {
 public:
  // The note of `key`; empty: none.
  std::string_view Find(int64_t key) const;
  // Sets the note of `key` as SeedNote gives `note`; an empty one removes
  // it. Keys set in ascending order cost no search.
  void Set(int64_t key, std::string_view note);
  // Adds the notes of `other` whose keys have none here yet.
  void Merge(const TSeedNotes& other);
  // The notes under new keys (`keyOf` nothing: left out); of two that get
  // one key, the one first in key order. Rekey changes these in place, with
  // no copy of their bytes.
  TSeedNotes Rekeyed(
      const std::function<std::optional<int64_t>(int64_t)>& keyOf) const;
  void Rekey(const std::function<std::optional<int64_t>(int64_t)>& keyOf);
  // Room for this many notes, for a reader that knows about how many come.
  void Reserve(size_t notes) { entries_.reserve(notes); }
  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  void Clear();
  // Each note, in key order.
  void ForEach(
      const std::function<void(int64_t key, std::string_view note)>& f) const;

  // A list's notes as read: the lines whose note was cut to the bound or
  // had control characters dropped (the first kAlteredShown of them), and
  // how many such lines there were, for a program to say so.
  static constexpr size_t kAlteredShown = 20;
  std::vector<int64_t> Altered;
  int64_t AlteredCount = 0;

  friend bool operator==(const TSeedNotes& a, const TSeedNotes& b);

 private:
  struct TEntry {
    int32_t Key;
    uint32_t Offset;  // of its length, in bytes_
  };
  static_assert(sizeof(TEntry) == 8);
  static_assert(kMaxSeedNoteBytes < (size_t{1} << 15));  // two bytes of length
  std::string_view TextOf(const TEntry& entry) const;
  // The note's bytes, after its length, at the end of `bytes`.
  static uint32_t Append(std::string& bytes, std::string_view note);
  TEntry Stored(int64_t key, std::string_view note);
  // Drops the bytes no entry points at once they are the greater part.
  void Compact();

  std::vector<TEntry> entries_;  // ascending keys
  std::string bytes_;
  size_t unused_ = 0;  // bytes of bytes_ no entry points at
};
