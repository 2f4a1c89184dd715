#pragma once

#include <cstddef>

// Maps in the pages of freshly allocated memory in one call, before its first write, leaving its
// contents as they are. Written page by page, each first write takes a fault of its own: 12 to
// 25 us on the virtual machines we build and run on, where the tiles made by the switch to 100 %
// take some 3400 of them; populated in one call they cost about half. Where the system cannot
// populate (Linux before 5.14), the pages come in at their first write as before.
void PopulatePages(void* data, size_t bytes);
