#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/Errors.h"

void ThrowSystemError(const std::string& what, int error) {
  throw TCliError(ExitFailure, what + ": " + std::strerror(error));
}

void WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ThrowSystemError("cannot write to standard output",
                       n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool OutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool ErrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
