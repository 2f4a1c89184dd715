#pragma once

#include "host/LoadControl.h"

#include <atomic>
#include <string>

// Creates the file afresh with owner read and write only; fails when anything, a link included,
// is already there.
bool CreateEmptyFile(const std::string& path);

// Copies source over destination in chunks of 32 KiB, setting progress (0..1) after each chunk.
// True only for a complete copy: a failed read, a short write, a stop request or a failed close
// all answer false, with errno saying why. The destination is never reached through a symbolic
// link.
bool CopyFileWithProgress(const std::string& source, const std::string& destination,
                          std::atomic<double>* progress, const LoadControl& control = {});
