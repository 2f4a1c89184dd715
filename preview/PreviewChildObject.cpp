#include "preview/PreviewChildObject.h"

#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObjectList.h"

#include <wx/image.h>

wxIMPLEMENT_ABSTRACT_CLASS(PreviewChildObject, wxObject);

PreviewChildObject::PreviewChildObject(PreviewChildObjectList* owner, const wxRect& bounds,
                                       const wxFont& font)
    : m_rect(bounds), m_owner(owner), m_font(font)
{
}

PreviewChildObject::~PreviewChildObject()
{
    if (m_owner)
        m_owner->Remove(this);
}

int PreviewChildObject::SetValue(const wxString&, double)
{
    return 0;
}

void PreviewChildObject::AttachToOwner()
{
    if (m_owner)
        m_owner->Add(this);
}

void PreviewChildObject::NotifyUpdate(const wxRect& rect, bool modified, bool changed, int flags)
{
    if (m_owner)
        m_owner->NotifyUpdate(this, &rect, modified, changed, flags);
}

void PreviewChildObject::NotifyValue(const wxString& name, double value, int flags)
{
    if (m_owner)
        m_owner->NotifyValue(this, name, value, flags);
}

void PreviewChildObject::NotifyGeometry(const wxRect& rect, bool modifier, bool moved)
{
    if (m_owner)
        m_owner->NotifyGeometry(this, &rect, modifier, moved);
}

void PreviewChildObject::SendEvent(PreviewChildEvent* event)
{
    if (m_owner)
        m_owner->SendEvent(this, event);
    else
        delete event;
}

void PreviewChildObject::SelectWithRect(const wxRect& rect, bool select)
{
    m_selected = select;
    if (m_owner)
        m_owner->NotifySelect(this, &rect, select);
}

wxCursor PreviewChildObject::MakeCursor(const char* const* xpm, int hotSpotX, int hotSpotY)
{
    wxImage image(xpm);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotSpotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotSpotY);
    return wxCursor(image);
}
