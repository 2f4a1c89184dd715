#pragma once

#include <cstdint>
#include <mutex>
#include <thread>

// Touches one byte of every page of a fresh allocation on a thread of its own, so that the first
// load into it does not stop at each page's first fault. Whoever reads, writes or frees the memory
// waits for it first. A block under a megabyte is left to fault in at its first load: that takes a
// fraction of a millisecond, about what starting and ending the thread would.
class PageTouch
{
public:
    PageTouch() = default;
    ~PageTouch() { Wait(); }
    PageTouch(const PageTouch&) = delete;
    PageTouch& operator=(const PageTouch&) = delete;

    void Start(uint8_t* data, uint64_t bytes);
    // Any thread may wait; the touching has ended when it returns.
    void Wait();

private:
    static constexpr uint64_t kThreadWorthBytes = uint64_t{1} << 20;

    std::mutex mutex_;
    std::thread thread_;
};
