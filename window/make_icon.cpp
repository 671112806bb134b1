// Writes the application's icon as a PNG file at build time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/MapIcon.h"

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "atlas")) {
    std::fprintf(stderr, "usage: make_icon SIZE FILE.png [atlas]\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  return (argc == 4 ? WallIcon(size) : MapIcon(size)).save(argv[2], "PNG") ? 0
                                                                           : 1;
}
