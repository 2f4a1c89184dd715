/*
 * Tells finished jobs apart by buffer address; a null second buffer never counts as the last one.
 */
#include "mainwindow/FinishedJob.h"

FinishedJob ClassifyFinishedJob(const void* buffer, const void* filtered, const void* second)
{
    if (buffer == filtered)
        return second != nullptr ? FinishedJob::EnqueueSecond : FinishedJob::Done;
    if (second != nullptr && buffer == second)
        return FinishedJob::Done;
    return FinishedJob::Other;
}
