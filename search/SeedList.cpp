/*
 * Reads seeds from a file, standard input or a text in memory, and writes a list back as text.
 * Bytes pass through Take, which gathers them into lines, and Judge, which turns each finished
 * line into a seed, a note or nothing. The first line that is neither blank nor a comment settles
 * the format for the rest. A bad line ends the reading with an error, so no partial list is
 * returned.
 */
#include "search/SeedList.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/SearchError.h"
#include "search/SeedRange.h"

namespace {

// Serves one reading: the line number, the format and the seeds gathered carry over from block to
// block, and the seeds are moved out at the end.
class TSeedListReader {
 public:
  explicit TSeedListReader(const std::string& path, TSeedNotes* notes = nullptr,
                           bool named = false)
      : notes_(notes),
        path_(path),
        name_(named         ? path
              : path == "-" ? "standard input"
                            : "the seed list " + Quoted(path)) {}

  // The seeds of a list given as text.
  std::vector<int32_t> ReadText(std::string_view text) {
    Take(text);
    // A last line without a newline is still waiting in line_ and would be lost without this.
    if (!line_.empty()) Judge();
    return std::move(seeds_);
  }

  // Gives nothing only when goingOn answers false; an empty goingOn is not asked. The descriptor
  // is closed on every way out, except standard input, which was not opened here.
  std::optional<std::vector<int32_t>> Read(
      const std::function<bool(int64_t)>& goingOn) {
    const bool stdinput = path_ == "-";
    const int fd = stdinput
                       ? STDIN_FILENO
                       : ::open(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) Unreadable(errno);
    try {
      char buffer[1 << 16];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt a read before any byte came; that is no failure, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Unreadable(errno);
        if (n == 0) break;
        // The block is judged before goingOn is asked, so a bad line in it throws even if the
        // caller would have cancelled.
        Take({buffer, static_cast<size_t>(n)});
        read_ += n;
        if (goingOn && !goingOn(read_)) {
          if (!stdinput) ::close(fd);
          return std::nullopt;
        }
      }
      if (!line_.empty()) Judge();
    } catch (...) {
      if (!stdinput) ::close(fd);
      throw;
    }
    if (!stdinput) ::close(fd);
    return std::move(seeds_);
  }

 private:
  [[noreturn]] void Unreadable(int error) const {
    throw TSeedListError("cannot read " + name_ + ": " + std::strerror(error),
                         TSeedListError::Unreadable, 0, {}, error);
  }
  [[noreturn]] void Refuse(TSeedListError::TKind kind, const std::string& why,
                           std::string_view text) const {
    throw TSeedListError(
        name_ + ", line " + std::to_string(number_) + ": " + why, kind, number_,
        std::string(text), 0);
  }

  // A block may end in the middle of a line: after "12\n34" the 12 is judged and "34" waits in
  // line_, and a next block "5\n" makes it 345.
  void Take(std::string_view bytes) {
    while (!bytes.empty()) {
      const size_t newline = bytes.find('\n');
      const std::string_view part = bytes.substr(0, newline);
      if (part.find('\0') != std::string_view::npos)
        Refuse(TSeedListError::NulByte,
               "it holds a NUL byte, so this is no list of seeds", {});
      // Tested before the bytes are added, so line_ stays small even when the input has no newline
      // at all.
      if (line_.size() + part.size() > kMaxSeedListLine + 1) {  // + CR
        const std::string start = (line_ + std::string(part)).substr(0, 60);
        Refuse(TSeedListError::TooLong,
               "it is longer than " + std::to_string(kMaxSeedListLine) +
                   " bytes, which no seed needs: " +
                   Quoted(line_ + std::string(part), 60),
               start);
      }
      line_ += part;
      if (newline == std::string_view::npos) return;
      Judge();
      bytes.remove_prefix(newline + 1);
    }
  }

  // Every way out that does not throw must empty line_ and count the line, or the next line would
  // be joined to this one and errors would name the wrong place. The views below point into line_,
  // so it is emptied last.
  void Judge() {
    std::string_view text = line_;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && text[first] != '#') {
      text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
      if (!kindKnown_) {  // the first line of seeds tells the kind of file
        kindKnown_ = true;
        // The heading holds no seed, so it is used up here. A heading further down is judged as an
        // ordinary row.
        if (text.starts_with("seed,") || text == "seed") {
          csv_ = true;
          line_.clear();
          ++number_;
          return;
        }
        json_ = text.starts_with(kJsonStart);
      }
      std::string_view seed = text;
      if (csv_) {
        seed = seed.substr(0, seed.find(','));
      } else if (!json_) {  // a plain list: a note may follow the seed
        const size_t hash = seed.find('#');
        if (hash != std::string_view::npos) {
          std::string_view note = seed.substr(hash + 1);
          // In "12345  # twin deserts" the hash is at 7 and the last non-blank before it at 4, so
          // five characters stay. The hash cannot be at 0, since such lines were skipped above, so
          // hash - 1 does not wrap.
          seed = seed.substr(0, seed.find_last_not_of(" \t", hash - 1) + 1);
          const size_t start = note.find_first_not_of(" \t");
          note = start == std::string_view::npos ? std::string_view{}
                                                 : note.substr(start);
          // The seed is added only further down, so the present size is the place it will take.
          if (notes_ && !note.empty())
            notes_->emplace_back(seeds_.size(), std::string(note));
        }
      } else {
        if (!seed.starts_with(kJsonStart))
          Refuse(TSeedListError::NotASeed,
                 "a row of the tool's JSON output starts with " +
                     std::string(kJsonStart) + ", not " + Quoted(text, 60),
                 text);
        seed.remove_prefix(kJsonStart.size());
        // Ends at the comma or, when the seed is the only member, at the brace: both
        // {"seed":42,... and {"seed":42} give 42.
        seed = seed.substr(0, seed.find_first_of(",}"));
      }
      try {
        // Seeds keep the order of the file, and repeated ones are kept.
        seeds_.push_back(StrToSeed(seed));
      } catch (const EConvertError&) {
        Refuse(TSeedListError::NotASeed, NotASeed(seed), seed);
      }
    }
    line_.clear();
    ++number_;
  }

  static constexpr std::string_view kJsonStart = "{\"seed\":";

  TSeedNotes* notes_;
  std::string path_, name_;
  std::string line_;  // line number_ so far
  int64_t number_ = 1;
  int64_t read_ = 0;
  bool kindKnown_ = false, csv_ = false, json_ = false;
  std::vector<int32_t> seeds_;
};

}  // namespace

std::vector<int32_t> SeedListOf(std::string_view text, const std::string& name,
                                TSeedNotes* notes) {
  return TSeedListReader(name, notes, true).ReadText(text);
}

std::vector<int32_t> ReadSeedList(const std::string& path) {
  // Without a goingOn nothing can cancel the reading, so there is always a value to take.
  return *TSeedListReader(path).Read({});
}

std::optional<std::vector<int32_t>> ReadSeedList(
    const std::string& path, const std::function<bool(int64_t)>& goingOn,
    TSeedNotes* notes) {
  return TSeedListReader(path, notes).Read(goingOn);
}

std::string SeedListText(const std::vector<int32_t>& seeds,
                         const TSeedNotes& notes) {
  std::string text = "# Vorlune: one seed a line, a note after '#'\n";
  auto note = notes.begin();
  for (size_t i = 0; i < seeds.size(); ++i) {
    text += std::to_string(seeds[i]);
    // Notes must be in order of place. Those behind the present seed are passed over, so of two
    // notes for one seed the first is written.
    for (; note != notes.end() && note->first < i; ++note) {
    }
    if (note != notes.end() && note->first == i && !note->second.empty()) {
      std::string line = note->second;
      // A line break left in the note would make its rest a line of its own, read back as a seed.
      std::replace_if(
          line.begin(), line.end(),
          [](char c) { return c == '\n' || c == '\r'; }, ' ');
      text += "  # " + line;
    }
    text += '\n';
  }
  return text;
}
