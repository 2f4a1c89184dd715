#pragma once

// What marks a run's working-copy folder and the copies in them, for the program and for the
// remover it starts at its end, which links nothing else of ours.
#include <cstddef>
#include <optional>
#include <string_view>

inline constexpr std::string_view kWorkingCopyFolderPrefix = "lumora-copies-";
inline constexpr std::string_view kWorkingCopyPrefix = "QorSoftLMR";

// The remover installed beside the program, and the descriptor by which it gets its folder, locked.
inline constexpr char kWorkingCopyRemover[] = "lumora-remover";
inline constexpr int kRemovedFolderDescriptor = 3;

// A folder of this user's that nobody else may read or write in.
bool IsPrivateFolder(int folder);

// The number of working copies in the folder when it holds nothing else; empty when it holds
// anything else or cannot be read.
std::optional<std::size_t> WorkingCopiesWhenNothingElse(int folder);

// Removes the working copies in the folder: regular files of our name only, never what a link
// leads to, nor anything else.
void RemoveWorkingCopies(int folder);
