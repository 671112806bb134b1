#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The seeds of a list file (`-`: standard input): one seed text per line,
// judged as the window's page box judges it; blank lines and lines whose
// first non-blank character is '#' are skipped; a line may end in CR LF.
// Throws an ExitUsage TCliError naming the first bad line (number and
// text), or ExitFailure when the file cannot be read.
std::vector<int32_t> ReadSeedList(const std::string& path);
