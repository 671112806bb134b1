#include "search/SeedNotes.h"

#include <algorithm>

std::string SeedNote(std::string_view text, bool trim) {
  std::string note;
  note.reserve(std::min(text.size(), kMaxSeedNoteBytes + 4));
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
      ++i;  // a C1 control, U+0080 ... U+009F
    } else {
      note += static_cast<char>(byte);
    }
  }
  if (trim) note.erase(0, std::min(note.find_first_not_of(' '), note.size()));
  if (note.size() > kMaxSeedNoteBytes) {
    // Not inside a character: back over at most three continuation bytes.
    size_t end = kMaxSeedNoteBytes;
    for (int back = 0; back < 3 && end > 0 &&
                       (static_cast<unsigned char>(note[end]) & 0xC0) == 0x80;
         ++back)
      --end;
    note.resize(end);
  }
  if (trim) note.erase(note.find_last_not_of(' ') + 1);
  return note;
}

std::string_view TSeedNotes::TextOf(const TEntry& entry) const {
  return std::string_view(bytes_).substr(
      entry.Place >> kSizeBits, entry.Place & ((uint64_t{1} << kSizeBits) - 1));
}

TSeedNotes::TEntry TSeedNotes::Stored(int64_t key, std::string_view note) {
  const uint64_t at = bytes_.size();
  bytes_ += note;
  return {key, at << kSizeBits | note.size()};
}

std::string_view TSeedNotes::Find(int64_t key) const {
  const auto e = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const TEntry& entry, int64_t k) { return entry.Key < k; });
  return e == entries_.end() || e->Key != key ? std::string_view{} : TextOf(*e);
}

void TSeedNotes::Set(int64_t key, std::string_view text) {
  const std::string note = SeedNote(text);
  if (entries_.empty() || entries_.back().Key < key) {  // the common case
    if (!note.empty()) entries_.push_back(Stored(key, note));
    return;
  }
  const auto e = std::lower_bound(
      entries_.begin(), entries_.end(), key,
      [](const TEntry& entry, int64_t k) { return entry.Key < k; });
  const bool found = e != entries_.end() && e->Key == key;
  if (found) unused_ += TextOf(*e).size();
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

void TSeedNotes::Merge(const TSeedNotes& other) {
  if (other.Empty()) return;
  std::vector<TEntry> merged;
  merged.reserve(entries_.size() + other.entries_.size());
  auto mine = entries_.begin();
  for (const TEntry& theirs : other.entries_) {
    for (; mine != entries_.end() && mine->Key < theirs.Key; ++mine)
      merged.push_back(*mine);
    if (mine != entries_.end() && mine->Key == theirs.Key) continue;
    merged.push_back(Stored(theirs.Key, other.TextOf(theirs)));
  }
  merged.insert(merged.end(), mine, entries_.end());
  entries_ = std::move(merged);
}

TSeedNotes TSeedNotes::Rekeyed(
    const std::function<std::optional<int64_t>(int64_t)>& keyOf) const {
  TSeedNotes rekeyed;
  for (const TEntry& entry : entries_)
    if (const auto key = keyOf(entry.Key))
      rekeyed.entries_.push_back({*key, entry.Place});
  std::stable_sort(
      rekeyed.entries_.begin(), rekeyed.entries_.end(),
      [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
  rekeyed.entries_.erase(
      std::unique(
          rekeyed.entries_.begin(), rekeyed.entries_.end(),
          [](const TEntry& a, const TEntry& b) { return a.Key == b.Key; }),
      rekeyed.entries_.end());
  rekeyed.bytes_ = bytes_;  // the places still point into the same bytes
  size_t used = 0;
  for (const TEntry& entry : rekeyed.entries_) used += TextOf(entry).size();
  rekeyed.unused_ = bytes_.size() - used;
  rekeyed.Compact();
  return rekeyed;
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
  if (unused_ < (1 << 16) || unused_ * 2 < bytes_.size()) return;
  std::string bytes;
  bytes.reserve(bytes_.size() - unused_);
  for (TEntry& entry : entries_) {
    const std::string_view text = TextOf(entry);
    entry.Place = uint64_t{bytes.size()} << kSizeBits | text.size();
    bytes += text;
  }
  bytes_ = std::move(bytes);
  unused_ = 0;
}

bool operator==(const TSeedNotes& a, const TSeedNotes& b) {
  if (a.entries_.size() != b.entries_.size()) return false;
  for (size_t i = 0; i < a.entries_.size(); ++i)
    if (a.entries_[i].Key != b.entries_[i].Key ||
        a.TextOf(a.entries_[i]) != b.TextOf(b.entries_[i]))
      return false;
  return a.Altered == b.Altered && a.AlteredCount == b.AlteredCount;
}
