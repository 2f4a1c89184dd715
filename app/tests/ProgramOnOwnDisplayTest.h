#pragma once

// The fixture of the tests that run the program on an X server of their own, in a private home.
#include "app/tests/AppTestHome.h"
#include "app/tests/PrivateDisplay.h"

#include <gtest/gtest.h>

class ProgramOnOwnDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(display.Ok());
    }

    AppTestHome home;
    PrivateDisplay display{home.Root()};
};
