/*
 * Turns the state of a search into a short text of keyed lines and back, and checks files against
 * such a state. FormatCheckpoint and ParseCheckpoint mirror each other, so a change to the keys,
 * their order or the escaping has to be made in both. ReadCheckpointFile only fetches the text,
 * within a size limit; ParseCheckpoint judges its form, and whether the values fit a given search
 * is left to the caller. CrcOfStart and HoldsWhatIsRecorded compare real bytes with the recorded
 * length and CRC.
 */
#include "cli/CheckpointFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "cli/Errors.h"
#include "core/Crc32.h"
#include "io/SaveFile.h"

namespace {

// Compared as a whole line, so a text with another number here is refused instead of being
// misread.
constexpr char kMagic[] = "vorlune-find-checkpoint 2";
constexpr size_t kMaxCheckpointBytes = 64 * 1024;

// Percent signs are escaped too, or a path that already contains something like "%0A" would come
// back changed. The bytes "a", newline, "b%" become "a%0Ab%25".
std::string Escape(const std::string& bytes) {
  std::string text;
  // Unsigned, because as negative chars the bytes of non-ASCII names would fall below 0x20 and be
  // escaped wrongly; they pass through unchanged.
  for (unsigned char c : bytes) {
    if (c < 0x20 || c == '%' || c == 0x7f) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      text += hex;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    unsigned value = 0;
    // Both digits must lie inside the text: in "ab%4" the sign is at 2 and the size is 4, so it is
    // refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const auto [end, error] =
        std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
    // The end is checked as well, since from_chars accepts "4z" by stopping after the first digit.
    if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
    bytes += static_cast<char>(value);
    i += 2;
  }
  return bytes;
}

// The whole text must be the number: an empty text, a leading space or plus sign, trailing
// characters and values too large for T all fail.
template <class T>
bool Number(std::string_view text, T& value, int base = 10) {
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The CRC-32 of the first `bytes` bytes of the file; nothing when they
// cannot all be read: errno is 0 when the file is shorter.
std::optional<uint32_t> CrcOfStart(int fd, int64_t bytes) {
  uint32_t crc = 0;
  std::vector<char> buffer(1 << 20);
  for (int64_t at = 0; at < bytes;) {
    // Reads at most one buffer at a time: 2,500,000 bytes take two full blocks of 1,048,576 and
    // one of 402,848, if no read falls short. Zero bytes give a CRC of 0, the value a new state
    // starts with.
    const size_t want = static_cast<size_t>(
        std::min<int64_t>(bytes - at, static_cast<int64_t>(buffer.size())));
    const ssize_t n = pread(fd, buffer.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file sets no errno, so it is cleared here to keep the promise made to callers.
      if (n == 0) errno = 0;
      return std::nullopt;
    }
    crc = Crc32(buffer.data(), static_cast<size_t>(n), crc);
    at += n;
  }
  return crc;
}

bool HoldsWhatIsRecorded(const std::string& path, const TFindState& state) {
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The length is compared first because the CRC covers only the first Bytes bytes, and a longer
  // file could pass on that alone. A CRC that could not be computed compares unequal.
  const bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                    st.st_size == state.Bytes &&
                    CrcOfStart(fd, state.Bytes) == state.Crc;
  ::close(fd);
  return same;
}

std::string FormatCheckpoint(const TCheckpoint& c) {
  char crc[16];
  // Padded to eight digits, which ParseCheckpoint insists on.
  std::snprintf(crc, sizeof crc, "%08x", c.State.Crc);
  // The signature's text goes in unescaped, so it must not contain a newline.
  return std::string(kMagic) + "\nsearch " + c.Signature.Text() + "\noutput " +
         Escape(c.Output) + "\nnext " + std::to_string(c.State.Next) +
         "\nmatches " + std::to_string(c.State.Matches) + "\nbytes " +
         std::to_string(c.State.Bytes) + "\ncrc " + crc + "\ndone " +
         (c.State.Done ? "1" : "0") + "\n";
}

std::optional<TCheckpoint> ParseCheckpoint(std::string_view text) {
  // Exactly these lines in this order: anything else is damage.
  static constexpr const char* kKeys[] = {"search", "output", "next", "matches",
                                          "bytes",  "crc",    "done"};
  std::vector<std::string_view> values;
  size_t at = 0;
  // Line -1 is the magic line; 0 to 6 index kKeys. Each line needs its newline, so a text cut
  // short is refused.
  for (int line = -1; line < 7; ++line) {
    const size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view content = text.substr(at, end - at);
    at = end + 1;
    if (line < 0) {
      if (content != kMagic) return std::nullopt;
      continue;
    }
    const std::string key = std::string(kKeys[line]) + " ";
    if (content.substr(0, key.size()) != key) return std::nullopt;
    values.push_back(content.substr(key.size()));
  }
  // Nothing may follow the last line.
  if (at != text.size()) return std::nullopt;

  TCheckpoint c;
  const auto signature = TSignature::Parse(values[0]);
  const auto output = Unescape(values[1]);
  int done = 0;
  // Next may be negative here, as seeds can be; its bounds depend on the range, which the caller
  // knows. Counts and sizes below zero are refused.
  if (!signature || !output || output->empty() ||
      !Number(values[2], c.State.Next) || !Number(values[3], c.State.Matches) ||
      !Number(values[4], c.State.Bytes) || values[5].size() != 8 ||
      !Number(values[5], c.State.Crc, 16) || !Number(values[6], done) ||
      done < 0 || done > 1 || c.State.Matches < 0 || c.State.Bytes < 0)
    return std::nullopt;
  c.Signature = *signature;
  c.Output = *output;
  c.State.Done = done == 1;
  return c;
}

std::optional<std::string> ReadCheckpointFile(const std::string& path,
                                              const std::string& doing,
                                              const std::string& advice) {
  const auto damaged = [&](const std::string& why) {
    return TCliError(ExitUsage, "cannot " + doing + " " + Quoted(path) + ": " +
                                    why + advice);
  };
  // Non-blocking, so that a FIFO cannot hold the tool up.
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowSystemError("cannot read " + Quoted(path), errno);
  }
  struct stat st;
  std::string text;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // Reading goes up to one byte past the limit, so a file that grows after fstat is still noticed
  // as too large.
  if (regular && static_cast<uint64_t>(st.st_size) <= kMaxCheckpointBytes) {
    text.resize(kMaxCheckpointBytes + 1);
    size_t got = 0;
    for (ssize_t n;
         got < text.size() &&
         (n = ::read(fd, text.data() + got, text.size() - got)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error = errno;
        ::close(fd);
        ThrowSystemError("cannot read " + Quoted(path), error);
      }
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!regular) throw damaged("it is not a regular file");
  // st is valid here, since a failed fstat has already been reported as not regular.
  if (text.size() > kMaxCheckpointBytes ||
      static_cast<uint64_t>(st.st_size) > kMaxCheckpointBytes)
    throw damaged("it is too large to be a checkpoint");
  return text;
}

bool Finished(const TFindState& state, const TSeedRange& range,
              std::optional<int64_t> limit) {
  // The flag alone is not enough. For seeds 1 to 100, Next 101 confirms it; Next 40 does so only
  // with a limit that is met, such as 5 matches out of 5.
  return state.Done &&
         (state.Next > range.Last || (limit && state.Matches >= *limit));
}
