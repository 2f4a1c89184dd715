// The program a run starts at its end to remove its working copies, so that the run itself ends at
// once: freeing a copy's blocks can take seconds on a busy disk. A start starts it too, on what a
// killed run or remover left, so that the start goes on at once. It gets the run's folder, locked,
// as its descriptor 3 and the folder's path as its argument; it removes the working copies in it,
// then the folder when nothing else is left. It holds the lock until then, so that a start
// meanwhile leaves the folder alone; killed, it leaves the rest to the next start's sweep.
#include "host/WorkingCopyEntries.h"

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    // Only the folder the run locked, when its path still names it and it is this user's own.
    const int folder = kRemovedFolderDescriptor;
    struct stat locked;
    struct stat named;
    if (!IsPrivateFolder(folder) || ::fstat(folder, &locked) != 0 || ::lstat(argv[1], &named) != 0 ||
        locked.st_dev != named.st_dev || locked.st_ino != named.st_ino)
        return 1;
    RemoveWorkingCopies(folder);
    // Only an empty folder is removed: one that holds anything else stays.
    return ::rmdir(argv[1]) == 0 ? 0 : 1;
}
