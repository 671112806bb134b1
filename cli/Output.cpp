#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/Errors.h"
#include "io/SaveFile.h"

void ThrowSystemError(const std::string& what, int error) {
  throw TCliError(ExitFailure, what + ": " + std::strerror(error));
}

void ThrowWriteError(const TWriteResult& result, const std::string& path) {
  throw TCliError(
      result.Status == TWriteResult::InUse ? ExitUsage : ExitFailure,
      Describe(result, path));
}

void WriteOut(std::string_view bytes) {
  if (const int error = WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()))
    ThrowSystemError("cannot write to standard output", error);
}

bool OutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool ErrIsTerminal() { return isatty(STDERR_FILENO) == 1; }
