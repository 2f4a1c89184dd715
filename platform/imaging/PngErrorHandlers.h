#pragma once

#include <png.h>

namespace imaging
{
// libpng's errors unwind to the setjmp of the call that was running; its warnings are not ours to
// show.
[[noreturn]] inline void ExitOnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

inline void IgnorePngWarning(png_structp, png_const_charp) {}
} // namespace imaging
