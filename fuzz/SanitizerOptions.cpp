// AddressSanitizer's defaults for every libFuzzer target; ASAN_OPTIONS still overrides them.
//
// Freed memory stays with the allocator instead of going back to the system every few seconds:
// faulting those pages in again cost the image targets about a fifth of each input. Nothing is
// checked less; only the process keeps its peak.

extern "C" const char* __asan_default_options()
{
    return "allocator_release_to_os_interval_ms=-1";
}
