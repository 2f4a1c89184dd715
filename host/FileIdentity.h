#pragma once

#include <cstdint>
#include <string>

// What tells a file apart from another put in its place or from itself rewritten: its device
// and inode, its size, its modification time and its change time, which no program can set back.
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1; // −1: there was no file to read
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
    bool Exists() const { return size >= 0; }
};

// The identity of the file at path (through links), or an unknown one when it is not there.
FileIdentity FileIdentityOf(const std::string& path);

// Whether the file at path is still the one recorded. A change of its permissions, owner or links
// moves its change time alone: it then still is when it holds the bytes of sameBytesAs, a file
// that holds what it held (an empty path: it is not).
bool IsStillFile(const FileIdentity& recorded, const std::string& path, const std::string& sameBytesAs);
