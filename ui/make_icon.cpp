// Writes the application's icon as a PNG file at build time.
#include <cstdio>
#include <cstdlib>

#include "ui/MapIcon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon SIZE FILE.png\n");
    return 2;
  }
  return MapIcon(std::atoi(argv[1])).save(argv[2], "PNG") ? 0 : 1;
}
