/*
 * Holds what every preview child shares: its bounds, owner list and font, its selection flag, and
 * forwarding of updates, values, geometry, events and selection to the owner. Each call does
 * nothing without an owner. Subclasses call AttachToOwner themselves once fully set up, and the
 * destructor takes the object out of its owner.
 */
#include "preview/PreviewChildObject.h"

#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObjectList.h"

#include <wx/image.h>

wxIMPLEMENT_ABSTRACT_CLASS(PreviewChildObject, wxObject);

PreviewChildObject::PreviewChildObject(PreviewChildObjectList* owner, const wxRect& bounds,
                                       const wxFont& font)
    : rect_(bounds), owner_(owner), font_(font)
{
}

PreviewChildObject::~PreviewChildObject()
{
    // Leaves the owner with no pointer to a destroyed object.
    if (owner_)
        owner_->Remove(this);
}

int PreviewChildObject::SetValue(const wxString&, double)
{
    // The base ignores named values and returns 0.
    return 0;
}

void PreviewChildObject::AttachToOwner()
{
    // Kept out of the constructor so a subclass joins only after its own setup is done.
    if (owner_)
        owner_->Add(this);
}

void PreviewChildObject::NotifyUpdate(const wxRect& rect, bool modified, bool changed, int flags)
{
    if (owner_)
        owner_->NotifyUpdate(this, &rect, modified, changed, flags);
}

void PreviewChildObject::NotifyValue(const wxString& name, double value, int flags)
{
    if (owner_)
        owner_->NotifyValue(this, name, value, flags);
}

void PreviewChildObject::NotifyGeometry(const wxRect& rect, bool modifier, bool moved)
{
    if (owner_)
        owner_->NotifyGeometry(this, &rect, modifier, moved);
}

void PreviewChildObject::SendEvent(PreviewChildEvent* event)
{
    // The event is handed to the owner, and deleted here when there is none, so it never leaks.
    if (owner_)
        owner_->SendEvent(this, event);
    else
        delete event;
}

void PreviewChildObject::SelectWithRect(const wxRect& rect, bool select)
{
    // The flag is set even without an owner, in which case there is no notice.
    selected_ = select;
    if (owner_)
        owner_->NotifySelect(this, &rect, select);
}

wxCursor PreviewChildObject::MakeCursor(const char* const* xpm, int hotSpotX, int hotSpotY)
{
    wxImage image(xpm);
    // The hot spot options tell wxCursor which pixel of the image is the pointer's tip.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotSpotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotSpotY);
    return wxCursor(image);
}
