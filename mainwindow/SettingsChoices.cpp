/*
 * Converts both ways between a settings list's stored configuration value and its position in that
 * list; -1 is the stored value of the last used entry in the zoom, preview and appearance lists.
 */
#include "mainwindow/SettingsChoices.h"

// Positions 2, 3 and 4 of the lists that have one are separators and never selected.

int ZoomPosition(long stored)
{
    return stored == -1 ? 3 : stored == 1 ? 1 : 0;
}

long ZoomStored(int position)
{
    return position == 1 ? 1 : position == 3 ? -1 : 0;
}

int PreviewPosition(long stored)
{
    // Two stored values share each of the split and separate positions: 6 shows at 3 and is
    // written back as 4 on OK, and 7 shows at 2 and is written back as 8.
    switch (stored)
    {
    case 4:
    case 6:
        return 3;
    case 7:
    case 8:
        return 2;
    case -1:
        return 5;
    default:
        return 0;
    }
}

long PreviewStored(int position)
{
    switch (position)
    {
    case 2:
        return 8;
    case 3:
        return 4;
    case 5:
        return -1;
    default:
        return 1;
    }
}

int AppearancePosition(long stored)
{
    return stored == -1 ? 4 : stored == 1 ? 1 : stored == 2 ? 2 : 0;
}

long AppearanceStored(int position)
{
    return position == 1 ? 1 : position == 2 ? 2 : position == 4 ? -1 : 0;
}

// Anything else would select past the list's end.
int ControlPointSizePosition(long stored)
{
    return stored >= 0 && stored <= 2 ? static_cast<int>(stored) : 0;
}

int UpdateIntervalPosition(long stored)
{
    // Stored 3 and any unknown value both show as position 3.
    return stored == 0 || stored == 1 || stored == 2 || stored == 4 ? static_cast<int>(stored) : 3;
}

long UpdateIntervalStored(int position)
{
    return position >= 0 && position <= 4 ? position : 1;
}
