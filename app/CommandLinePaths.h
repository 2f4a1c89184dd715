#pragma once

#include <string>
#include <vector>

#include <wx/arrstr.h>

// The image paths of the command line, in the bytes the process was given: the toolkit's own
// arguments lose names that are not valid text in the locale (a Latin-1 "caf\xe9.jpg" on a UTF-8
// system), and GTK has taken out the options that were its own. Both lists begin with the program.
std::vector<std::string> CommandLinePaths(const std::vector<std::string>& given, const wxArrayString& kept);
