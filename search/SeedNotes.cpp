/*
 * Makes a text fit to be a note, and keeps such notes by 32-bit key in a compact store. The store
 * is two parts that move together: an index sorted by key, searched by halving, and one string in
 * which each note follows its length. Replacing or removing a note leaves its old bytes behind and
 * counts them, until a later pass copies the live ones into a fresh string. A view handed out
 * points into that string, so it holds only until the notes next change.
 */
#include "search/SeedNotes.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace {

// The bytes a note takes with its length.
size_t Footprint(std::string_view note) {
  // Must agree with Append on where the second length byte starts: 127 bytes take 128, 128 bytes
  // take 130. The count of unused bytes drifts otherwise.
  return note.size() + (note.size() >= 0x80 ? 2 : 1);
}

}  // namespace

std::string SeedNote(std::string_view text, bool trim) {
  std::string note;
  note.reserve(std::min(text.size(), kMaxSeedNoteBytes + 4));
  // Gathers a few bytes past the bound and then stops, so a huge text costs little and the cut
  // below can still look at the byte on the bound.
  for (size_t i = 0; i < text.size() && note.size() <= kMaxSeedNoteBytes + 4;
       ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\t' || byte == '\n' || byte == '\r') {
      note += ' ';
    } else if (byte < 0x20 || byte == 0x7F) {
      // dropped: NUL, escape, bell ...
    } else if (byte == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      // Skips the second byte here and the first by the loop's own step. A 0xC2 with no such byte
      // after it is kept.
      ++i;  // a C1 control, U+0080 ... U+009F
    } else {
      note += static_cast<char>(byte);
    }
  }
  // Leading blanks go before the cut so that they don't use up the bound. For a note of blanks
  // alone the search gives npos, and min turns that into the whole length.
  if (trim) note.erase(0, std::min(note.find_first_not_of(' '), note.size()));
  if (note.size() > kMaxSeedNoteBytes) {
    // Not inside a character: back over at most three continuation bytes.
    size_t end = kMaxSeedNoteBytes;
    // With 1023 ASCII bytes and then a three-byte character, byte 1024 is a continuation byte, so
    // the end moves to 1023 and the whole character goes.
    for (int back = 0; back < 3 && end > 0 &&
                       (static_cast<unsigned char>(note[end]) & 0xC0) == 0x80;
         ++back)
      --end;
    note.resize(end);
  }
  // Comes after the cut, which may itself leave a blank at the end. When nothing but blanks is
  // left, npos + 1 is 0 and everything is erased.
  if (trim) note.erase(note.find_last_not_of(' ') + 1);
  return note;
}

namespace {

int32_t KeyOf(int64_t key) {
  if (key < INT32_MIN || key > INT32_MAX)
    throw std::length_error("a note's key lies outside 32 bits: " +
                            std::to_string(key));
  return static_cast<int32_t>(key);
}

}  // namespace

std::string_view TSeedNotes::TextOf(const TEntry& entry) const {
  const auto byte = [&](size_t at) {
    return static_cast<unsigned char>(bytes_[at]);
  };
  size_t at = entry.Offset;
  size_t size = byte(at++);
  // The top bit of the first byte marks a two-byte length, high part first: 0x81 0x2C is 1 * 256 +
  // 44 = 300.
  if (size >= 0x80) size = (size & 0x7F) << 8 | byte(at++);
  return std::string_view(bytes_).substr(at, size);
}

uint32_t TSeedNotes::Append(std::string& bytes, std::string_view note) {
  const size_t at = bytes.size();
  // Checked before anything is written, with room for the longest length prefix, so the offset
  // returned fits in 32 bits.
  if (at + 2 + note.size() > UINT32_MAX)
    throw std::length_error("the notes take more than 4 GiB");
  if (note.size() >= 0x80) bytes += static_cast<char>(0x80 | note.size() >> 8);
  bytes += static_cast<char>(note.size() & 0xFF);
  bytes += note;
  return static_cast<uint32_t>(at);
}

// The key is checked first, so one out of range throws before any bytes are added.
TSeedNotes::TEntry TSeedNotes::Stored(int64_t key, std::string_view note) {
  const int32_t k = KeyOf(key);
  return {k, Append(bytes_, note)};
}

// The key is compared in 64 bits, so one outside the 32-bit range finds nothing rather than
// matching a shortened key.
std::string_view TSeedNotes::Find(int64_t key) const {
  const auto e = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const TEntry& entry, int64_t k) { return entry.Key < k; });
  return e == entries_.end() || e->Key != key ? std::string_view{} : TextOf(*e);
}

void TSeedNotes::Set(int64_t key, std::string_view text) {
  // A copy of its own, so `text` may be a view that Find gave: appending can move the bytes under
  // that view.
  const std::string note = SeedNote(text);
  if (entries_.empty() || entries_.back().Key < key) {  // the common case
    if (!note.empty()) entries_.push_back(Stored(key, note));
    return;
  }
  const auto e = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const TEntry& entry, int64_t k) { return entry.Key < k; });
  const bool found = e != entries_.end() && e->Key == key;
  // Counted while the entry still points at the old text; both branches below let go of it.
  if (found) unused_ += Footprint(TextOf(*e));
  if (note.empty()) {
    if (found) entries_.erase(e);
  } else if (found) {
    *e = Stored(key, note);
  } else {
    const auto at = e - entries_.begin();
    const TEntry entry = Stored(key, note);
    entries_.insert(entries_.begin() + at, entry);
  }
  Compact();
}

// Walks both sorted indexes side by side and copies only the texts taken from `other`. The lists
// of altered lines are not merged.
void TSeedNotes::Merge(const TSeedNotes& other) {
  if (other.Empty()) return;
  std::vector<TEntry> merged;
  merged.reserve(entries_.size() + other.entries_.size());
  auto mine = entries_.begin();
  for (const TEntry& theirs : other.entries_) {
    for (; mine != entries_.end() && mine->Key < theirs.Key; ++mine)
      merged.push_back(*mine);
    // The entry here wins; it is not passed over but added by a later round or by the tail insert.
    if (mine != entries_.end() && mine->Key == theirs.Key) continue;
    merged.push_back(Stored(theirs.Key, other.TextOf(theirs)));
  }
  merged.insert(merged.end(), mine, entries_.end());
  entries_ = std::move(merged);
}

TSeedNotes TSeedNotes::Rekeyed(
    const std::function<std::optional<int64_t>(int64_t)>& keyOf) const {
  TSeedNotes rekeyed = *this;
  rekeyed.Rekey(keyOf);
  return rekeyed;
}

void TSeedNotes::Rekey(
    const std::function<std::optional<int64_t>(int64_t)>& keyOf) {
  size_t kept = 0;
  // Compacts in place: `kept` never runs ahead of the entry being read, so no unread entry is
  // overwritten.
  for (const TEntry& entry : entries_)
    if (const auto key = keyOf(entry.Key))
      entries_[kept++] = {KeyOf(*key), entry.Offset};
  entries_.resize(kept);
  // Stable: of two with one key, the first in the old order stays.
  std::stable_sort(
      entries_.begin(), entries_.end(),
      [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
  entries_.erase(std::unique(entries_.begin(), entries_.end(),
                             [](const TEntry& a, const TEntry& b) {
                               return a.Key == b.Key;
                             }),
                 entries_.end());
  size_t used = 0;  // the offsets still point into the same bytes
  for (const TEntry& entry : entries_) used += Footprint(TextOf(entry));
  // Counted afresh, since both the entries left out and the duplicates dropped leave bytes behind.
  unused_ = bytes_.size() - used;
  Compact();
}

void TSeedNotes::Clear() {
  entries_.clear();
  bytes_.clear();
  unused_ = 0;
  Altered.clear();
  AlteredCount = 0;
}

void TSeedNotes::ForEach(
    const std::function<void(int64_t, std::string_view)>& f) const {
  for (const TEntry& entry : entries_) f(entry.Key, TextOf(entry));
}

void TSeedNotes::Compact() {
  // Waits for 64 KiB of waste that is at least half of the string, so a pass copies no more bytes
  // than it frees. Of 200000 bytes, 100000 unused start it and 99999 do not.
  if (unused_ < (1 << 16) || unused_ * 2 < bytes_.size()) return;
  std::string bytes;
  bytes.reserve(bytes_.size() - unused_);
  // Reads from the old string and writes to the new one, so the views stay good until the swap
  // after the loop.
  for (TEntry& entry : entries_) entry.Offset = Append(bytes, TextOf(entry));
  bytes_ = std::move(bytes);
  unused_ = 0;
}

bool operator==(const TSeedNotes& a, const TSeedNotes& b) {
  if (a.entries_.size() != b.entries_.size()) return false;
  // Compares texts, not offsets: equal notes may lie in different places after different edits.
  for (size_t i = 0; i < a.entries_.size(); ++i)
    if (a.entries_[i].Key != b.entries_[i].Key ||
        a.TextOf(a.entries_[i]) != b.TextOf(b.entries_[i]))
      return false;
  return a.Altered == b.Altered && a.AlteredCount == b.AlteredCount;
}
