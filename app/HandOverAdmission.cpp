#include "app/HandOverAdmission.h"

#include <wx/app.h>
#include <wx/evtloop.h>

HandOverAdmission::HandOverAdmission(Activity activity, Admit admit)
    : activity_(std::move(activity)), admit_(std::move(admit))
{
}

bool HandOverAdmission::Offer(const std::string& path)
{
    switch (activity_())
    {
    case WindowActivity::Finishing:
        return false;
    case WindowActivity::ModalDialog:
        waiting_.push_back(path);
        return true;
    case WindowActivity::Editing:
        AdmitWaiting(); // keeps the order of arrival
        admit_(path);
        return true;
    }
    return false;
}

void HandOverAdmission::AdmitWaiting()
{
    if (waiting_.empty() || activity_() != WindowActivity::Editing)
        return;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& path : waiting)
        admit_(path);
}

bool ModalDialogIsOpen()
{
    const wxEventLoopBase* active = wxEventLoopBase::GetActive();
    return active && wxTheApp && active != wxTheApp->GetMainLoop();
}
