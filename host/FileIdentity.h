#pragma once

#include <cstdint>
#include <string>

// What tells a file apart from another put in its place or from itself rewritten: its device
// and inode, its size and its modification time.
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = -1; // −1: there was no file to read
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path (through links), or an unknown one when it is not there.
FileIdentity FileIdentityOf(const std::string& path);
