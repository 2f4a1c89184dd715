#include "preview/PreviewChildObjectList.h"

#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewUpdateListener.h"

#include <algorithm>
#include <memory>

PreviewChildObjectList::PreviewChildObjectList(int id, const wxString& name) : m_id(id), m_name(name) {}

PreviewChildObjectList::~PreviewChildObjectList()
{
    Clear();
}

void PreviewChildObjectList::Add(PreviewChildObject* child)
{
    if (!child)
        return;
    {
        wxMutexLocker lock(m_mutex);
        m_children.push_back(child);
        if (!child->GetOwner())
            child->SetOwner(this);
    }
    Broadcast(new PreviewChildEvent(PreviewChildEventType::Added), child, nullptr);
}

void PreviewChildObjectList::Remove(PreviewChildObject* child)
{
    if (!child)
        return;
    const auto node = std::find(m_children.begin(), m_children.end(), child);
    if (node == m_children.end())
        return;
    {
        wxMutexLocker lock(m_mutex);
        m_children.erase(node);
    }
    Broadcast(new PreviewChildEvent(PreviewChildEventType::Removed), child, nullptr);
}

void PreviewChildObjectList::Clear()
{
    wxMutexLocker lock(m_mutex);
    Children children;
    children.swap(m_children);
    for (PreviewChildObject* child : children)
    {
        // Without its owner the object's destructor has nothing to remove and reports nothing.
        if (child->GetOwner() == this)
            child->SetOwner(nullptr);
        delete child;
    }
}

void PreviewChildObjectList::AddListener(PreviewUpdateListener* listener)
{
    if (listener)
        m_listeners.push_back(listener);
}

void PreviewChildObjectList::RemoveListener(PreviewUpdateListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (listener && found != m_listeners.end())
        m_listeners.erase(found);
}

bool PreviewChildObjectList::Contains(PreviewChildObject* child) const
{
    return std::find(m_children.begin(), m_children.end(), child) != m_children.end();
}

void PreviewChildObjectList::Sort(int (*compare)(PreviewChildObject* a, PreviewChildObject* b))
{
    wxMutexLocker lock(m_mutex);
    m_children.sort([compare](PreviewChildObject* a, PreviewChildObject* b) { return compare(a, b) < 0; });
}

void PreviewChildObjectList::Broadcast(PreviewChildEvent* event, PreviewChildObject* child,
                                       const wxRect* rect)
{
    std::unique_ptr<PreviewChildEvent> owned(event);
    wxRect r = rect ? *rect : wxRect();
    // A listener may remove itself or others while it is called: walk a copy.
    const std::list<PreviewUpdateListener*> listeners = m_listeners;
    for (PreviewUpdateListener* listener : listeners)
        listener->OnPreviewUpdate(this, event, child, &r);
}

void PreviewChildObjectList::NotifyUpdate(PreviewChildObject* child, const wxRect* rect, bool modified,
                                          bool changed, int flags)
{
    if (changed)
        Broadcast(new PreviewChildEvent(PreviewChildEventType::InteractionEnded, flags), child, rect);
    else
        Broadcast(new PreviewChildEventUpdate(modified, flags), child, rect);
}

void PreviewChildObjectList::NotifyValue(PreviewChildObject* child, const wxString& name, double value,
                                         int flags)
{
    Broadcast(new PreviewChildEventUpdateVal(name, value, flags), child, nullptr);
}

void PreviewChildObjectList::NotifyGeometry(PreviewChildObject* child, const wxRect* rect, bool modifier,
                                            bool moved)
{
    if (!Contains(child))
        return;
    using enum PreviewChildEventType;
    const PreviewChildEventType type = moved ? Moved : modifier ? GeometryWithControl : GeometryEdited;
    Broadcast(new PreviewChildEvent(type, modifier ? ModifierBit(PreviewModifier::Control) : 0), child, rect);
}

void PreviewChildObjectList::NotifySelect(PreviewChildObject* child, const wxRect* rect, bool select)
{
    if (Contains(child))
        Broadcast(new PreviewChildEvent(select ? PreviewChildEventType::Selected
                                               : PreviewChildEventType::Deselected),
                  child, rect);
}

void PreviewChildObjectList::NotifyActivate(PreviewChildObject* child, bool active)
{
    if (active && Contains(child))
        Broadcast(new PreviewChildEvent(PreviewChildEventType::Activated), child, nullptr);
}

void PreviewChildObjectList::SendEvent(PreviewChildObject* child, PreviewChildEvent* event)
{
    Broadcast(event, child, nullptr);
}
