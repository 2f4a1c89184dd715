#pragma once

#include <ostream>
#include <string>
#include <vector>

// A start while another instance runs: hands the paths over and tells the shell whether all were
// taken. Returns the process's exit code: 0 when every path was taken, else 1 with the paths
// that were not named on err.
int HandOverToRunningInstance(const std::string& socketPath, const std::vector<std::string>& paths,
                              std::ostream& err);
