#pragma once

#include <string>

// libjpeg-turbo's own decode of a JPEG to RGB and encode of the result at the quality the program
// writes (100, colour at full resolution), into memory; seconds, or a negative value on failure.
double DecodeEncodeSeconds(const std::string& path);
