/*
 * Tells folders from files and joins or splits paths as plain text around '/'; only IsFolder and
 * MakeFolder look at the disk.
 */
#include "cli/Destination.h"

#include <sys/stat.h>

#include <filesystem>

#include "cli/Errors.h"
#include "io/Quoted.h"

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeFolder(const std::string& path) {
  if (path.empty() || IsFolder(path)) return;
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error)
    throw TCliError(ExitFailure, "cannot make the folder " + Quoted(path) +
                                     ": " + error.message());
}

std::string FileIn(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  // The slash stays on, so FileIn adds no second one: "maps/12.tmx" gives "maps/", and "12.tmx"
  // gives "".
  return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}
