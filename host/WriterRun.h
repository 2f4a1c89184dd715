#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "host/HostCallbacks.h"
#include "host/ImageParameters.h"
#include "host/SaveBatchImage.h"
#include "host/WriterLayout.h"
#include "params/ParameterBlock.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/ImagingStatus.h"

namespace imaging
{
class ImageEncoder;
}

class ColourConverterSimple;
class DynamicParametersHostRIR;
class FilterData;
class FilterRegistry;
class RIRFilterObject;
struct FilterRecord;

// The full-resolution writer's work, without a window: every open image is loaded with its own
// settings (the one the window shows is read where it lies decoded, in the shared image buffer),
// filtered tile by tile and written over its file. Each call does one step (the start of an
// image, one tile, or a save) and says what comes next. The steps may run on a thread of their
// own, one at a time, as long as ApplySettings runs on the thread that owns the store (the GUI
// thread) whenever SettingsDue says so; the preview's worker must be paused.
class WriterRun
{
public:
    enum class Next
    {
        Step,        // call Step again
        WaitForUser, // an error is shown: Retry or Skip, or OK, decides
        Finished,
    };

    enum ErrorState
    {
        NoError = 0,
        CannotOpenFile = 1,        // write-protected: Retry or Skip
        WritingFailed = 2,         // acknowledged with OK
        FileChanged = 3,           // replaced or changed by another program since it was opened:
                                   // Retry overwrites it, Skip keeps it
        NotKnownOnDisk = 4,        // written, but not confirmed on disk: acknowledged with OK, asked
                                   // once a run
        FileDeleted = 5,           // deleted by another program since it was opened: Retry writes it
                                   // anew, Skip leaves it deleted
        DeletedFileNotWritten = 6, // as WritingFailed, for a file deleted behind our back
        FolderNotWritable = 7,     // its folder is write-protected: Retry or Skip
        DiskFull = 8,              // as WritingFailed, for want of room on the disk
        OwnerNotKept = 9,          // another user's file, whose owner or group cannot be kept:
                                   // Retry replaces it anyway, Skip keeps it
        LinksNotKept = 10,         // a file with other hard links, which the save would split from
                                   // it: Retry replaces it anyway, Skip keeps it
        OwnerAndLinksNotKept = 11, // both of the two above, asked at once
        FileReplaced = 12,         // as WritingFailed, for a file another took the place of while it
                                   // was written
        AttributesNotKept = 13,    // as WritingFailed, for permissions or extended attributes the new
                                   // version could not be given
        OwnerRefused = 14,         // as OwnerNotKept, for the user's own file whose file system
                                   // refused to keep its owner and group
        // both OwnerRefused and LinksNotKept, asked at once
        OwnerRefusedAndLinksNotKept = 15,
    };

    // Acquires the shared image buffer for the run; the caller releases it afterwards.
    WriterRun(const HostCallbacks* callbacks, int32_t imageCount, FilterRecord* record,
              FilterRegistry* registry, DynamicParametersHostRIR* store, const ImageParametersList* images);
    ~WriterRun();

    WriterRun(const WriterRun&) = delete;
    WriterRun& operator=(const WriterRun&) = delete;

    // The first step: without the selected filter the run ends at once and writes nothing.
    Next Start();
    Next Step();
    // The next Step starts an image: its settings go into the store first. A Step calls it itself
    // when nobody did.
    bool SettingsDue() const { return imageIndex_ >= 0 && imageIndex_ < imageCount_ && !settingsApplied_; }
    void ApplySettings();
    // The answers to an error; Retry overwrites a file changed since it was opened, or one whose
    // owner or other links cannot be kept.
    Next Retry();
    Next Skip();
    Next Acknowledge();
    // What the question of an error state asks the user to give up; nothing for any other state.
    static imaging::ReplacementLosses LossesAsked(ErrorState state);

    // The images marked true are neither loaded nor written; call before Start.
    void PassOver(std::vector<bool> images) { passedOver_ = std::move(images); }
    // False when any image was not written.
    bool GetResult() const { return result_; }
    // The indexes of the images given up, in the order they came.
    const std::vector<int32_t>& GetUnwrittenImages() const { return unwritten_; }
    ErrorState GetErrorState() const { return errorState_; }
    // The file name of the image an error is about.
    wxString GetErrorFileName() const;
    double GetProgress() const { return progress_; }
    // −2 not started, −1 starting, then the image being written.
    int32_t GetImageIndex() const { return imageIndex_; }
    int32_t GetImageCount() const { return imageCount_; }
    // The shared image buffer the run holds.
    const uint8_t* GetSharedBuffer() const { return sharedBuffer_; }

private:
    Next StartImage();
    Next ProcessTile();
    Next Save();
    // Whether the image file is no longer the one its working copy was made from.
    bool FileChangedSinceCopied() const;
    bool FileGone() const;
    // The checks the encoder makes just before its file replaces the image file.
    ReplaceChecks ChecksBeforeReplace() const;
    Next AskAboutChangedFile();
    ImageParameters* CurrentEntry() const;
    // The image is given up (not written, its file untouched): the user acknowledges it.
    Next FailImage();
    Next NextImage();
    void GiveUpImage(SaveOutcome cause);
    void ReleaseImageState();
    bool FilterTile(const qorRect& tile);
    // An upright image's rows go to its encoder as each row of tiles is done, on a thread of their
    // own while the next row is filtered.
    void OpenStreamingEncoder();
    // Where the finished rows go: memory of the run's own while the shared buffer holds pixels
    // still to be read, this image's or a later one's, or when it is too small for them (an image
    // admitted before its file was proven to hold its size does not grow it); otherwise the
    // shared buffer, whose pixels are then gone. False when the image cannot be had in either way.
    bool ChooseOutput(bool heldImage, bool fitsSharedBuffer);
    // Whether an image after this one will read its pixels from the shared buffer.
    bool HeldImageStillToCome() const;
    // Where the tile row's rows are placed while streaming: rows of two tile rows take turns.
    uint8_t* StripOf(int32_t row) const;
    void StreamTileRow(const qorRect& lastTile);
    // Waits for the rows on their way to the encoder; false when they could not be written.
    bool AwaitStreamedRows();

    const HostCallbacks* callbacks_;
    FilterRecord* record_;
    FilterRegistry* registry_;
    DynamicParametersHostRIR* store_;
    const ImageParametersList* images_;
    imaging::ImagingFactory factory_;

    wxString filterName_;
    RIRFilterObject* filter_ = nullptr;
    std::unique_ptr<ColourConverterSimple> greyConverter_;
    std::unique_ptr<FilterData> filterData_;

    int32_t imageCount_;
    int32_t imageIndex_ = -2;
    bool result_ = true;
    std::vector<bool> passedOver_;
    std::vector<int32_t> unwritten_;
    ErrorState errorState_ = NoError;
    bool overwriteChangedFile_ = false;  // the user chose to overwrite this image's changed file
    imaging::ReplacementLosses mayLose_; // what the user chose to replace it without: its owner,
                                         // its other links
    bool notKnownOnDiskShown_ = false;
    double progress_ = 0;

    bool imageStarted_ = false;
    bool settingsApplied_ = false;
    BlockStatus settings_ = BlockStatus::NullBlock;

    OutputLayout layout_;
    qorRect imageRect_{};
    TileLayout tiles_;
    int32_t tileColumn_ = 0;
    int32_t tileRow_ = 0;
    int32_t tilesDone_ = 0;
    WorkingCopyInfo workingCopy_;
    uint8_t* sharedBuffer_ = nullptr;
    uint64_t sharedBufferBytes_ = 0;
    uint8_t* outputBuffer_ = nullptr; // the shared buffer or ownOutput
    uint64_t outputBufferBytes_ = 0;
    std::unique_ptr<uint8_t[]> ownOutput_;
    // While set, the buffer holds the rows of the current row of tiles and, in two strips, of the one
    // before it, whose rows may still be on their way (streamedRows); the rows above are in the
    // encoder. In one strip those rows are awaited before the row's first tile is placed.
    // Otherwise the buffer holds the whole image, encoded at the save.
    std::unique_ptr<imaging::ImageEncoder> encoder_;
    bool twoStrips_ = false;
    std::future<imaging::ImagingStatus> streamedRows_; // after the encoder: it goes first, waiting for
                                                       // the rows
    imaging::ImagingStatus streamed_ = imaging::ImagingStatus::Ok; // what became of the rows last awaited
};
