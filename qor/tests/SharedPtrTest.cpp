/*
 * Tests the reference-counted SharedPtr. A default pointer has no shared record and reports zero
 * counts, while a pointer built from a raw pointer, even a null one, owns a record with strong and
 * weak counts. Copies and assignments share that record, and the last strong holder deletes the
 * object exactly once, also when copies are made and dropped on many threads at the same time.
 * Tracked counts its destructions in an atomic, so the tests can see each deletion.
 */
#include "qor/util/SharedPtr.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

using qor::util::SharedPtr;

struct Tracked
{
    explicit Tracked(std::atomic<int>& destroyed) : destroyed(destroyed) {}
    ~Tracked() { ++destroyed; }
    std::atomic<int>& destroyed;
    int value = 7;
};

TEST(SharedPtrTest, EmptyPointerHasNoRecord)
{
    SharedPtr<Tracked> empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.strongCount(), 0);
    SharedPtr<Tracked> copy(empty);
    // Copying an empty pointer still creates no record.
    EXPECT_EQ(copy.weakCount(), 0);
}

TEST(SharedPtrTest, NullRawPointerStillOwnsARecord)
{
    SharedPtr<Tracked> null(static_cast<Tracked*>(nullptr));
    EXPECT_TRUE(null.isNull());
    // In these tests the weak count rises with each strong holder, so one holder reports 1 for
    // both.
    EXPECT_EQ(null.strongCount(), 1);
    EXPECT_EQ(null.weakCount(), 1);
    SharedPtr<Tracked> copy(null);
    EXPECT_EQ(null.strongCount(), 2);
    // Releasing both calls the deleter, which ignores the null pointer, and frees the record
    // (the sanitizer run would report it otherwise).
}

TEST(SharedPtrTest, CopiesShareOneRecordAndTheLastOneDeletes)
{
    std::atomic<int> destroyed = 0;
    {
        SharedPtr<Tracked> first(new Tracked(destroyed));
        EXPECT_EQ(first->value, 7);
        EXPECT_EQ((*first).value, 7);
        {
            SharedPtr<Tracked> second(first);
            SharedPtr<Tracked> third;
            // Assigning into an empty pointer takes a share of the record, making three holders.
            third = second;
            EXPECT_EQ(first.strongCount(), 3);
            EXPECT_EQ(first.weakCount(), 3);
            EXPECT_EQ(third.get(), first.get());
        }
        EXPECT_EQ(first.strongCount(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(SharedPtrTest, SelfAssignmentChangesNoCount)
{
    std::atomic<int> destroyed = 0;
    SharedPtr<Tracked> pointer(new Tracked(destroyed));
    SharedPtr<Tracked>& alias = pointer;
    // This is a self-assignment through an alias. The counts must stay at 1, and a release before
    // the add would delete the object.
    pointer = alias;
    EXPECT_EQ(pointer.strongCount(), 1);
    EXPECT_EQ(pointer.weakCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(SharedPtrTest, AssignmentReleasesThePreviousObject)
{
    std::atomic<int> destroyed = 0;
    SharedPtr<Tracked> a(new Tracked(destroyed));
    SharedPtr<Tracked> b(new Tracked(destroyed));
    // a releases its only hold, which destroys its object, and then shares b's object, which now
    // has two holders.
    a = b;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(b.strongCount(), 2);
}

TEST(SharedPtrTest, CountsStayExactWhenManyThreadsCopyAndDrop)
{
    std::atomic<int> destroyed = 0;
    SharedPtr<Tracked> root(new Tracked(destroyed));
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    std::atomic<bool> go = false;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [&]
            {
                // Each thread takes its copy before the start signal, so all threads then copy and
                // drop at the same time.
                const SharedPtr<Tracked> mine(root);
                while (!go)
                    std::this_thread::yield();
                for (int i = 0; i < rounds; ++i)
                {
                    SharedPtr<Tracked> copy(mine);
                    SharedPtr<Tracked> other;
                    // Each round adds two holds and drops them when the round ends. 8 threads
                    // times 20000 rounds must net out to root's single hold.
                    other = copy;
                }
            });
    go = true;
    for (auto& worker : workers)
        worker.join();
    EXPECT_EQ(root.strongCount(), 1);
    EXPECT_EQ(root.weakCount(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(SharedPtrTest, LastHoldersOnManyThreadsDeleteExactlyOnce)
{
    std::atomic<int> destroyed = 0;
    for (int round = 0; round < 200; ++round)
    {
        std::vector<std::thread> workers;
        {
            SharedPtr<Tracked> shared(new Tracked(destroyed));
            for (int t = 0; t < 4; ++t)
                workers.emplace_back([copy = shared]() mutable { copy = SharedPtr<Tracked>(); });
        }
        for (auto& worker : workers)
            worker.join();
    }
    // Exactly one deletion per round, over 200 rounds.
    EXPECT_EQ(destroyed, 200);
}

} // namespace
