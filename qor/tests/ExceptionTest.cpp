/*
 * Tests qor::Exception descriptions: the default what() text, that setDescription changes only the
 * object it is called on while copies keep their own text, and that ThreadInterruptedException can
 * be caught as either qor::Exception or std::exception.
 */
#include "qor/util/Exception.h"
#include "qor/thread/ThreadInterruptedException.h"

#include <gtest/gtest.h>

namespace
{

TEST(ExceptionTest, DefaultDescriptionIsTheClassName)
{
    EXPECT_STREQ(qor::Exception().what(), "qor::Exception");
    // The interruption exception sets no description of its own, so it reports the base class
    // name.
    EXPECT_STREQ(qor::thread::ThreadInterruptedException().what(), "qor::Exception");
}

TEST(ExceptionTest, SetDescriptionLeavesEarlierCopiesAlone)
{
    qor::Exception error("first");
    const qor::Exception copy(error);
    error.setDescription("second");
    EXPECT_STREQ(error.what(), "second");
    EXPECT_STREQ(copy.what(), "first");

    qor::Exception assigned;
    assigned = error;
    EXPECT_STREQ(assigned.what(), "second");
}

TEST(ExceptionTest, InterruptionIsCaughtAsLibraryAndStandardException)
{
    EXPECT_THROW(throw qor::thread::ThreadInterruptedException(), qor::Exception);
    EXPECT_THROW(throw qor::thread::ThreadInterruptedException(), std::exception);
}

} // namespace
