#pragma once

// Admission results of image files; the main window shows one message per code.
enum ImageLoadError
{
    ImageLoadOk = 0,
    ImageLoadGeneral = 1,
    ImageLoadOutOfMemory = 2,      // out of memory, or the image is too large
    ImageLoadAccess = 3,           // missing, or access denied
    ImageLoadFileFormat = 4,       // file format or compression not supported
    ImageLoadColourMode = 5,       // colour mode or pixel format not supported
    ImageLoadNoImaging = 6,        // the imaging component is unavailable
    ImageLoadTransparency = 7,     // the image has transparency
    ImageLoadNoRoomForCopy = 8,    // the temporary folder's disk has no room for the working copy
    ImageLoadOverMemoryBudget = 9, // decoding the image would take more memory than we allow
    ImageLoadNotAFile = 10,        // a folder, FIFO or device rather than a regular file
    ImageLoadNameTooLong = 11,     // a name of the path, or the path, longer than the system takes
    ImageLoadCopyWontFit = 12,     // the working copy needs more than the temporary folder's free space
};
