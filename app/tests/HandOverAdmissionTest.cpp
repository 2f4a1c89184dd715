#include "app/HandOverAdmission.h"

#include <gtest/gtest.h>

namespace
{
TEST(HandOverAdmissionTest, PathsWaitForAModalDialogAndAreRefusedOnceTheFinishBegan)
{
    WindowActivity activity = WindowActivity::Editing;
    std::vector<std::string> admitted;
    HandOverAdmission admission([&] { return activity; },
                                [&](const std::string& path) { admitted.push_back(path); });

    EXPECT_TRUE(admission.Offer("/a.jpg"));
    EXPECT_EQ(admitted, std::vector<std::string>{"/a.jpg"});

    activity = WindowActivity::ModalDialog;
    EXPECT_TRUE(admission.Offer("/b.jpg"));
    EXPECT_TRUE(admission.Offer("/c.jpg"));
    admission.AdmitWaiting();
    EXPECT_EQ(admitted.size(), 1u) << "nothing joins while the dialog is open";

    activity = WindowActivity::Editing;
    admission.AdmitWaiting();
    EXPECT_EQ(admitted, (std::vector<std::string>{"/a.jpg", "/b.jpg", "/c.jpg"}));

    activity = WindowActivity::Finishing;
    EXPECT_FALSE(admission.Offer("/d.jpg"));
    EXPECT_EQ(admitted.size(), 3u);
}
} // namespace
