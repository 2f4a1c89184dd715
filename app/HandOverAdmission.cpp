/*
 * Routes each path that a second start hands over according to the window's current activity. It
 * admits the path at once, queues it while a modal dialog is open, or tells the sender to try
 * later. AdmitWaiting flushes the queue in order once the window is editing again.
 */
#include "app/HandOverAdmission.h"

#include <wx/app.h>
#include <wx/evtloop.h>

HandOverAdmission::HandOverAdmission(Activity activity, Admit admit)
    : activity_(std::move(activity)), admit_(std::move(admit))
{
}

instance::HandOverAnswer HandOverAdmission::Offer(const std::string& path)
{
    switch (activity_())
    {
    case WindowActivity::Finishing:
        return instance::HandOverAnswer::Later;
    case WindowActivity::ModalDialog:
        waiting_.push_back(path);
        return instance::HandOverAnswer::Taken;
    case WindowActivity::Editing:
        AdmitWaiting(); // keeps the order of arrival
        admit_(path);
        return instance::HandOverAnswer::Taken;
    }
    // Reached only if the activity callback returns a value outside the three enumerators.
    return instance::HandOverAnswer::Refused;
}

void HandOverAdmission::AdmitWaiting()
{
    if (waiting_.empty() || activity_() != WindowActivity::Editing)
        return;
    // The queue is moved into a local and cleared before any admit_ call. A path queued during
    // those calls therefore lands in the emptied member instead of in the vector being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& path : waiting)
        admit_(path);
}

bool ModalDialogIsOpen()
{
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    // A modal dialog runs a nested event loop, so the active loop differs from the main one. With
    // no loop running, the function answers false.
    return active && wxTheApp && active != wxTheApp->GetMainLoop();
}
