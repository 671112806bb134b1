#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Reads a small file whole, a regular file only: a device, a FIFO or a
// folder is refused before a byte is read (a FIFO with no writer is not
// waited for), and so is a file of more than maxBytes, even one that grows
// while it is read. Nothing when there is no such file; otherwise the bytes,
// or the reason they could not be had (`why`, in English: "it is not a
// regular file", "it is N bytes, more than M", the system's reason).
std::optional<std::string> ReadSmallFile(const std::string& path,
                                         size_t maxBytes, std::string& why);
