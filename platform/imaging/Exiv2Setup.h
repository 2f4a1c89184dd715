#pragma once

namespace imaging
{

// Prepares Exiv2 once per process: XMP parser set up before any thread uses it, and its
// console messages off.
void PrepareExiv2();

} // namespace imaging
