#include "search/SeedList.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <utility>

#include "core/SeedText.h"
#include "io/Quoted.h"
#include "search/SearchError.h"
#include "search/SeedRange.h"

namespace {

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
    End();
    return std::move(seeds_);
  }

  // For a list read as it comes: the bytes that came, the end, and the
  // seeds judged so far, moved out.
  void Feed(std::string_view bytes) { Take(bytes); }
  void Ended() { End(); }
  std::vector<int32_t>& Seeds() { return seeds_; }
  [[noreturn]] void Unreadable(int error) const {
    throw TSeedListError("cannot read " + name_ + ": " + std::strerror(error),
                         TSeedListError::Unreadable, 0, {}, error);
  }

  std::optional<std::vector<int32_t>> Read(
      const std::function<bool(int64_t)>& goingOn) {
    const bool stdinput = path_ == "-";
    const int fd = stdinput
                       ? STDIN_FILENO
                       : ::open(path_.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) Unreadable(errno);
    try {
      if (!stdinput) Reserve(fd);
      char buffer[1 << 16];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Unreadable(errno);
        if (n == 0) break;
        Take({buffer, static_cast<size_t>(n)});
        read_ += n;
        if (goingOn && !goingOn(read_)) {
          if (!stdinput) ::close(fd);
          return std::nullopt;
        }
      }
      End();
    } catch (...) {
      if (!stdinput) ::close(fd);
      throw;
    }
    if (!stdinput) ::close(fd);
    return std::move(seeds_);
  }

 private:
  // A large file is counted first (its line ends and '#'s), so that the
  // seeds and notes are kept without the spare room of growing.
  void Reserve(int fd) {
    struct stat file;
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode) ||
        file.st_size < (1 << 20))
      return;
    size_t lf = 0, cr = 0, hashes = 0;
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      const std::string_view bytes(buffer, static_cast<size_t>(n));
      lf += static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
      cr += static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\r'));
      if (notes_)
        hashes +=
            static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '#'));
    }
    if (::lseek(fd, 0, SEEK_SET) != 0) Unreadable(errno);
    const size_t lines = std::max(lf, cr) + 1;
    try {
      seeds_.reserve(lines);
      if (notes_) notes_->Reserve(std::min(lines, hashes));
    } catch (const std::bad_alloc&) {
      // grown as it comes instead
    }
  }

  [[noreturn]] void Refuse(TSeedListError::TKind kind, const std::string& why,
                           std::string_view text) const {
    throw TSeedListError(
        name_ + ", line " + std::to_string(number_) + ": " + why, kind, number_,
        std::string(text), 0);
  }

  void Take(std::string_view bytes) {
    while (!bytes.empty()) {
      if (afterCr_ && bytes.front() == '\n') bytes.remove_prefix(1);  // CR LF
      afterCr_ = false;
      const size_t end = bytes.find_first_of("\r\n");
      const std::string_view part = bytes.substr(0, end);
      if (part.find('\0') != std::string_view::npos)
        Refuse(TSeedListError::NulByte,
               "it holds a NUL byte, so this is no list of seeds", {});
      if (!overlong_) {
        line_ += part.substr(0, kMaxSeedListLine + 1 - line_.size());
        if (line_.size() > kMaxSeedListLine) Overlong();
      }
      if (end == std::string_view::npos) return;
      afterCr_ = bytes[end] == '\r';
      if (overlong_)
        NextLine();
      else
        Judge();
      bytes.remove_prefix(end + 1);
    }
  }

  // The line is longer than any of ours: a plain list's seed with an older
  // version's long note keeps its seed and the note's start; else no list.
  void Overlong() {
    const std::string_view text = line_;
    const size_t first = text.find_first_not_of(" \t");
    const size_t hash = text.find('#');
    if (!csv_ && !json_ && first != std::string_view::npos &&
        hash != std::string_view::npos && hash > first) {
      std::string_view seed = text.substr(first, hash - first);
      seed = seed.substr(0, seed.find_last_not_of(" \t") + 1);
      if (!seed.starts_with(kJsonStart.substr(0, 1)) && !seed.empty()) {
        kindKnown_ = true;
        Judge(true);
        overlong_ = true;
        return;
      }
    }
    const std::string start = line_.substr(0, 60);
    Refuse(TSeedListError::TooLong,
           "it is longer than " + std::to_string(kMaxSeedListLine) +
               " bytes, which no list of seeds needs: " + Quoted(line_, 60),
           start);
  }

  // The last line, when the text does not end in a line end.
  void End() {
    if (overlong_)
      NextLine();
    else if (!line_.empty())
      Judge();
  }

  void NextLine() {
    line_.clear();
    overlong_ = false;
    ++number_;
  }

  // `cut`: the line is the start of a longer one.
  void Judge(bool cut = false) {
    std::string_view text = line_;
    const size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && text[first] != '#') {
      text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
      if (!kindKnown_) {  // the first line of seeds tells the kind of file
        kindKnown_ = true;
        if (text.starts_with("seed,") || text == "seed") {
          csv_ = true;
          NextLine();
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
          const std::string_view note = seed.substr(hash + 1);
          seed = seed.substr(0, seed.find_last_not_of(" \t", hash - 1) + 1);
          if (notes_) Note(note, cut);
        }
      } else {
        if (!seed.starts_with(kJsonStart))
          Refuse(TSeedListError::NotASeed,
                 "a row of the tool's JSON output starts with " +
                     std::string(kJsonStart) + ", not " + Quoted(text, 60),
                 text);
        seed.remove_prefix(kJsonStart.size());
        seed = seed.substr(0, seed.find_first_of(",}"));
      }
      int32_t value = 0;
      try {
        value = StrToSeed(seed);
      } catch (const EConvertError&) {
        Refuse(TSeedListError::NotASeed, NotASeed(seed), seed);
      }
      try {
        seeds_.push_back(value);
      } catch (const std::bad_alloc&) {
        Refuse(TSeedListError::TooLarge,
               "the list holds more seeds than memory can hold (" +
                   std::to_string(seeds_.size()) +
                   " came before this line); split it, and give the parts "
                   "one at a time",
               {});
      }
    }
    if (!cut) NextLine();
  }

  // Keeps a note as the format keeps notes, and names its line when that
  // is not the note as written.
  void Note(std::string_view text, bool cut) {
    const size_t first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos
               ? std::string_view{}
               : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    const std::string note = SeedNote(text);
    if (cut || note != text) {
      if (notes_->Altered.size() < TSeedNotes::kAlteredShown)
        notes_->Altered.push_back(number_);
      ++notes_->AlteredCount;
    }
    notes_->Set(static_cast<int64_t>(seeds_.size()), note);
  }

  static constexpr std::string_view kJsonStart = "{\"seed\":";

  TSeedNotes* notes_;
  std::string path_, name_;
  std::string line_;  // line number_ so far (its start, when overlong_)
  int64_t number_ = 1;
  int64_t read_ = 0;
  bool kindKnown_ = false, csv_ = false, json_ = false;
  bool afterCr_ = false;   // the last line ended in CR: an LF is its end too
  bool overlong_ = false;  // the rest of this line is set aside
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

class TSeedListFeed::TReader : public TSeedListReader {
  using TSeedListReader::TSeedListReader;
};

TSeedListFeed::TSeedListFeed(const std::string& path)
    : reader_(std::make_unique<TReader>(path, &notes_)),
      fd_(path == "-" ? STDIN_FILENO
                      : ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC)),
      owned_(path != "-") {
  if (fd_ < 0) reader_->Unreadable(errno);
}

TSeedListFeed::~TSeedListFeed() {
  if (owned_) ::close(fd_);
}

bool TSeedListFeed::Next(std::vector<int32_t>& seeds, size_t most,
                         const std::function<bool()>& waiting,
                         TSeedNotes* notes) {
  seeds.clear();
  if (notes) notes->Clear();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  std::vector<int32_t>& judged = reader_->Seeds();
  // Reads while bytes are there at once; waits only while nothing came.
  while (!ended_ && judged.size() < std::max<size_t>(most, 1)) {
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, judged.empty() ? 200 : 0);
    if (ready < 0 && errno != EINTR) reader_->Unreadable(errno);
    if (ready <= 0) {
      if (!judged.empty()) break;
      if (waiting && !waiting()) return false;
      continue;
    }
    char buffer[1 << 16];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) reader_->Unreadable(errno);
    try {
      if (n == 0) {
        ended_ = true;
        reader_->Ended();
      } else {
        reader_->Feed({buffer, static_cast<size_t>(n)});
      }
    } catch (const TSeedListError&) {
      if (judged.empty()) throw;
      failure_ = std::current_exception();  // after the seeds before it
      ended_ = true;
    }
  }
  seeds.swap(judged);
  // The notes go with their seeds; the next batch's are keyed from 0.
  if (notes) std::swap(*notes, notes_);
  notes_.Clear();
  return !seeds.empty();
}

std::string SeedListText(const std::vector<int32_t>& seeds,
                         const TSeedNotes& notes, TNoteKeys keys) {
  std::string text = "# Vorlune: one seed a line, a note after '#'\n";
  for (size_t i = 0; i < seeds.size(); ++i) {
    text += std::to_string(seeds[i]);
    const std::string_view note = notes.Find(
        keys == TNoteKeys::Seed ? seeds[i] : static_cast<int64_t>(i));
    if (!note.empty()) {
      text += "  # ";
      text += SeedNote(note);  // as stored already, unless set by hand
    }
    text += '\n';
  }
  return text;
}
