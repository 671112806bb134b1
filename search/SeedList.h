#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The seeds of a list file (`-`: standard input): one seed text per line,
// judged as the window's page box judges it once the blanks and tabs around
// it are taken off; blank lines and lines whose first non-blank character
// is '#' are skipped; a line may end in CR LF.
//
// The file is read as a stream and each line judged as it comes, so memory
// is the seeds kept and one line: a line longer than kMaxSeedListLine, or
// one holding a NUL byte, is no list (/dev/zero, a binary file) and is
// refused as soon as it is seen. Throws a TSearchError naming the first
// bad line (number and text), or when the file cannot be read.
constexpr size_t kMaxSeedListLine = 1024;
std::vector<int32_t> ReadSeedList(const std::string& path);
