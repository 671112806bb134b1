/*
 * Writes command output straight to its descriptor and adds notes to finished JSON rows.
 */
#include "cli/Output.h"

#include <unistd.h>

#include "cli/Errors.h"
#include "io/Quoted.h"
#include "io/SaveFile.h"

void WriteOut(std::string_view bytes) {
  if (const int error = WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()))
    ThrowSystemError("cannot write to standard output", error);
}

bool OutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
bool ErrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::string JsonRowWithNote(std::string row, std::string_view note) {
  if (note.empty()) return row;
  // The row must end in "}\n" and hold at least one field, as a comma follows: {"a":1} becomes
  // {"a":1,"note":"x"}.
  row.resize(row.size() - 2);  // "}\n"
  return row + ",\"note\":" + JsonQuoted(note) + "}\n";
}
