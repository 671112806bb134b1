#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "picture/MapPicture.h"

// The containers the exported files come in, written here byte by byte:
// an exported world must be the same file on every surface (the tool, the
// windows, Python, and the page's WebAssembly, which has no deflate or zip
// library of Debian's), on every machine and in every version. So nothing
// is compressed: a zlib stream is stored blocks (a heightmap is 12 KB), a
// ZIP holds its members stored (as NumPy's own savez writes them), and
// every byte follows from the world alone.

// A zlib stream (RFC 1950) of stored deflate blocks holding `bytes`.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& bytes);

// A PNG file's text chunk (tEXt): a keyword and its Latin-1 text.
using TPngText = std::pair<std::string, std::string>;

// A greyscale PNG of 16 bits a pixel, rows from the top.
std::vector<uint8_t> Grey16Png(int width, int height,
                               const std::vector<uint16_t>& pixels,
                               const std::vector<TPngText>& texts = {});
// An RGB PNG of 8 bits a channel, rows from the top.
std::vector<uint8_t> RgbPng(int width, int height,
                            const std::vector<TColor>& pixels,
                            const std::vector<TPngText>& texts = {});

// A ZIP archive of stored members, in the order given, dated 1980-01-01.
using TZipMember = std::pair<std::string, std::vector<uint8_t>>;
std::vector<uint8_t> StoredZip(const std::vector<TZipMember>& members);

// Little-endian appenders, for the binary formats.
void PutLe16(std::vector<uint8_t>& out, uint32_t v);
void PutLe32(std::vector<uint8_t>& out, uint32_t v);
