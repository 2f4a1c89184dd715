#pragma once

#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/StdioFile.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace imaging
{

// Replaces a file without ever writing into it: the new content goes into a new file in the
// same folder, which is flushed to disk and renamed over the original with its permissions, owner,
// group and extended attributes (ACL included). These are read from the original held open since
// the beginning, never through a link, and only while its name still leads to it.
// Until Commit succeeds the original is untouched, and a replacement that is dropped removes
// its new file. Where the file system allows, the new file has no name until just before the
// rename, so a killed process leaves nothing behind; elsewhere, or when killed between naming
// it and the rename, a named one left is removed when the next replacement of the same file
// begins, or by RemoveLeftOversIn.
class FileReplacement
{
public:
    // CannotOpenForWriting when the target is write-protected (no write permission bit, or no
    // access) or not a regular file; FolderNotWritable when its folder is, or refuses a new file;
    // NoSpace when the disk or the user's quota has no room for one. A symbolic link that leads to
    // no file stays: the file it names is made, in a folder that exists.
    static ImagingStatus Begin(const std::string& target, std::unique_ptr<FileReplacement>& replacement);
    // What Begin would refuse, or what a commit would ask about: another user's owner or group,
    // other hard links. Ok when neither, though the disk may still refuse the new file.
    static ImagingStatus Check(const std::string& target);
    ~FileReplacement();

    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The new file, open for writing until Commit.
    std::FILE* Stream() const { return stream_.get(); }
    // A path that opens the new file, named or not.
    const std::string& NewFilePath() const { return newPath_; }

    // Flushes the new file to disk, gives it the original's owner, group, extended attributes
    // and permissions, and renames it over the original; without an original it takes the name
    // only while no other file has it, TargetReplaced otherwise. Nothing more can be written
    // afterwards.
    // NoSpace when a write failed for want of room; TargetReplaced when another file has taken the
    // original's name; AttributesNotKept when the new file cannot be given what the original has;
    // FolderNotWritable when the folder refuses the new file's name, which may be tried again;
    // NotKnownOnDisk when the rename happened but the folder could not be flushed after it.
    ImagingStatus Commit();

    // A last look at the target just before the rename, once the new file is on disk: false
    // leaves the target as it is, and Commit answers TargetChanged with the new file kept for
    // another Commit.
    void SetCheckBeforeRename(std::function<bool()> check) { checkBeforeRename_ = std::move(check); }
    // Asked after that look, with what would be lost, when the rename cannot keep the original's
    // owner and group (another user's file, or one whose file system refuses them) or would split
    // it from its other hard links: without a yes the target stays as it is, and Commit answers
    // the status StatusOfLosses gives, with the new file kept for another Commit.
    void SetMayLoseOwnerOrLinks(std::function<bool(ReplacementLosses)> consent)
    {
        mayLoseOwnerOrLinks_ = std::move(consent);
    }

    // Removes from the folder the named new files that killed replacements left beside its
    // files: only files of our naming beside a file of that name, owned by the user and held by
    // no running replacement nor by any other lock (flock, POSIX, open-file-description).
    static void RemoveLeftOversIn(const std::string& folder);

private:
    FileReplacement(std::string target, int original, std::string newPath, bool named, StdioFile stream,
                    unsigned newMode);
    bool LinkBesideTarget();
    // Flushes the new file and gives it what the original has; losses says what it could not be
    // given or what the rename would split.
    ImagingStatus FinishNewFile(ReplacementLosses& losses);

    std::string target_;
    int original_; // the original, open since the beginning; −1 when there was none
    std::string newPath_;
    bool named_; // false while the new file is an unnamed one
    StdioFile stream_;
    unsigned newMode_; // for a file written anew
    bool committed_ = false;
    std::function<bool()> checkBeforeRename_;
    std::function<bool(ReplacementLosses)> mayLoseOwnerOrLinks_;
};

} // namespace imaging
