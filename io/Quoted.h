#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A text from outside (a path, an argument, a line of a file) as messages
// quote it: 'TEXT'. Bytes that could move the cursor, clear the screen or
// end the message (control bytes, DEL, the C1 controls and anything that is
// not UTF-8) are written as \xNN, \t, \r or \n, and ' and \ as \' and \\;
// a text longer than `shown` bytes is cut at a character boundary and
// followed by "... (N bytes)". The same text always reads the same way.
std::string Quoted(std::string_view text, size_t shown = 200);

// The text escaped as Quoted escapes it, whole and without the quotes, but
// for its line ends: for messages of other libraries that quote input in
// their own way.
std::string Printable(std::string_view text);

// Of `candidates`, the one `word` most likely misspells (at most two edits
// away, and fewer than half its letters), for "did you mean ...?"; nothing
// when none is that near.
std::optional<std::string> NearestWord(
    std::string_view word, const std::vector<std::string>& candidates);

// The text as a JSON string, quotes and all: ", \ and the control bytes
// escaped; UTF-8 as it is.
std::string JsonQuoted(std::string_view text);
