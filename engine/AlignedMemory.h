#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// An array of records on the C heap whose start is aligned for the kernel set. A plain record, so
// that band tasks can carry it by value; its holder releases it once.
template <typename Record> struct nvAlignedMemPtr
{
    void* raw = nullptr;
    Record* aligned = nullptr;

    // The aligned start always lies above the raw address: raw - (raw mod alignment) + alignment.
    void Allocate(size_t count, size_t alignment)
    {
        Release();
        raw = std::malloc(count * sizeof(Record) + alignment);
        if (!raw)
            throw std::bad_alloc();
        const auto address = reinterpret_cast<uintptr_t>(raw);
        aligned = reinterpret_cast<Record*>(address - address % alignment + alignment);
    }

    void Release()
    {
        if (raw)
            std::free(raw);
        raw = nullptr;
        aligned = nullptr;
    }
};
