#pragma once

#include <string>
#include <string_view>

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
