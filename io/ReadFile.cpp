/*
 * Reads a regular file into a string through one descriptor, with the size checked both before and
 * during the reading. An empty `why` means success until the end, and beside an empty result it
 * means that the file does not exist.
 */
#include "io/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::optional<std::string> ReadSmallFile(const std::string& path,
                                         size_t maxBytes, std::string& why) {
  why.clear();
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno != ENOENT) why = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  struct stat st;
  // Asked of the open descriptor, not the path, so the checks hold for the very file that is read.
  if (fstat(fd, &st) != 0) {
    why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    why = "it is not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    why = "it is " + std::to_string(st.st_size) + " bytes, more than " +
          std::to_string(maxBytes);
  } else {
    // Room for the size it has; it may still grow while it is read, but
    // never past the bound.
    text.reserve(static_cast<size_t>(st.st_size) + 1);
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<size_t>(n));
      // Checked after each chunk, so the text can pass the bound by at most one buffer before it
      // is refused.
      if (text.size() > maxBytes) {
        why = "it is more than " + std::to_string(maxBytes) + " bytes";
        break;
      }
    }
  }
  ::close(fd);
  // A failure midway drops the bytes already read; a partial text is not returned.
  if (!why.empty()) return std::nullopt;
  return text;
}
