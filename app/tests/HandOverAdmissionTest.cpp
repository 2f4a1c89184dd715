/*
 * Drives a HandOverAdmission with a window activity the test sets at will and a callback that
 * records admitted paths, checking when an offered path joins at once, waits or is answered Later.
 */
#include "app/HandOverAdmission.h"

#include <gtest/gtest.h>

namespace
{
TEST(HandOverAdmissionTest, PathsWaitForAModalDialogAndAreLeftToTheSenderOnceTheFinishBegan)
{
    WindowActivity activity = WindowActivity::Editing;
    std::vector<std::string> admitted;
    // The first lambda is read for the activity at each call; the second keeps the admitted paths
    // in their order.
    HandOverAdmission admission([&] { return activity; },
                                [&](const std::string& path) { admitted.push_back(path); });

    using instance::HandOverAnswer;
    EXPECT_EQ(admission.Offer("/a.jpg"), HandOverAnswer::Taken);
    EXPECT_EQ(admitted, std::vector<std::string>{"/a.jpg"});

    activity = WindowActivity::ModalDialog;
    // During a modal dialog an offer is still answered Taken, but the path is held rather than
    // admitted.
    EXPECT_EQ(admission.Offer("/b.jpg"), HandOverAnswer::Taken);
    EXPECT_EQ(admission.Offer("/c.jpg"), HandOverAnswer::Taken);
    admission.AdmitWaiting();
    EXPECT_EQ(admitted.size(), 1u) << "nothing joins while the dialog is open";

    activity = WindowActivity::Editing;
    // Once editing resumes, the held paths join in the order they were offered.
    admission.AdmitWaiting();
    EXPECT_EQ(admitted, (std::vector<std::string>{"/a.jpg", "/b.jpg", "/c.jpg"}));

    // A path handed over once the dialog has closed, before the idle time admitted those that
    // waited, joins after them.
    activity = WindowActivity::ModalDialog;
    EXPECT_EQ(admission.Offer("/e.jpg"), HandOverAnswer::Taken);
    activity = WindowActivity::Editing;
    // No AdmitWaiting runs here: this Offer itself brings in the held /e.jpg before /f.jpg.
    EXPECT_EQ(admission.Offer("/f.jpg"), HandOverAnswer::Taken);
    EXPECT_EQ(admitted, (std::vector<std::string>{"/a.jpg", "/b.jpg", "/c.jpg", "/e.jpg", "/f.jpg"}));

    activity = WindowActivity::Finishing;
    // While finishing, nothing is admitted, and Later leaves the path to its sender.
    EXPECT_EQ(admission.Offer("/d.jpg"), HandOverAnswer::Later);
    EXPECT_EQ(admitted.size(), 5u);
}
} // namespace
