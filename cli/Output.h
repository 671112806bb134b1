#pragma once

#include <string>
#include <string_view>

// Writes everything to standard output with write(2), so nothing waits in
// a buffer: a row is seen as soon as it is found. Throws TCliError (with
// the system's reason) when the bytes cannot be written.
void WriteOut(std::string_view bytes);

// Whether standard output / standard error is a terminal.
bool OutIsTerminal();
bool ErrIsTerminal();

// A JSON row ("{...}\n") with a list's note for its seed as "note"; the
// row as it is without one.
std::string JsonRowWithNote(std::string row, std::string_view note);
