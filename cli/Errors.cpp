/*
 * Turns failed system calls and file writes into a TCliError that carries the message and the exit
 * code.
 */
#include "cli/Errors.h"

#include <cstring>

#include "io/SaveFile.h"

void ThrowSystemError(const std::string& what, int error) {
  throw TCliError(ExitFailure, what + ": " + std::strerror(error));
}

void ThrowWriteError(const TWriteResult& result, const std::string& path) {
  throw TCliError(
      result.Status == TWriteResult::InUse ? ExitUsage : ExitFailure,
      Describe(result, path));
}
