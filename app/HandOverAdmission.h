#pragma once

#include "platform/instance/HandOverMessage.h"

#include <functional>
#include <string>
#include <vector>

// What the running window is doing when a second start hands over a path.
enum class WindowActivity
{
    Editing,
    ModalDialog, // a question may hold pointers into the open images
    Finishing,   // OK started writing: nothing may join the images any more, and the window closes
};

// Decides on each path a second start hands over: admitted at once while editing, kept until a
// modal dialog closes, and once the finish has begun left to the sender to open when this
// instance has closed.
class HandOverAdmission
{
public:
    using Activity = std::function<WindowActivity()>;
    using Admit = std::function<void(const std::string& path)>;

    HandOverAdmission(Activity activity, Admit admit);

    // The hand-over server's answer.
    instance::HandOverAnswer Offer(const std::string& path);
    // Admits, in order, what waited for a modal dialog, once the window is editing again.
    void AdmitWaiting();

private:
    Activity activity_;
    Admit admit_;
    std::vector<std::string> waiting_;
};

// True while a modal dialog runs its own event loop.
bool ModalDialogIsOpen();
