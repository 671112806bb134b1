#pragma once

#include <string>

// Where a command that writes a file a seed puts them (render, export):
// -o FOLDER, when it exists or several seeds are given (it is made), takes
// the files under names of their seeds; -o FILE is the one seed's file.
bool IsFolder(const std::string& path);
// Makes the folder and those above it; throws TCliError when it cannot.
void MakeFolder(const std::string& path);
// `name` in `folder` (empty: the current folder).
std::string FileIn(const std::string& folder, const std::string& name);
// The folder a file is in ("" for the current one).
std::string FolderOf(const std::string& file);
