#pragma once

#include <string>
#include <vector>

// The commands of vorlune-cli. `args[0]` is the command's name; each
// returns the exit code or throws TCliError.
int RunRender(const std::vector<std::string>& args);
int RunExport(const std::vector<std::string>& args);
int RunStats(const std::vector<std::string>& args);
int RunFind(const std::vector<std::string>& args);
int RunExplain(const std::vector<std::string>& args);
int RunClock(const std::vector<std::string>& args);
int RunMerge(const std::vector<std::string>& args);
int RunCensus(const std::vector<std::string>& args);
int RunRecords(const std::vector<std::string>& args);
