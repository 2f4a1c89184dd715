/*
 * Keeps an owning list of on-image objects and turns each change into a PreviewChildEvent, which
 * Broadcast hands to every registered listener and then deletes. The mutex guards only children_.
 * Add, Remove, Clear and Sort hold it just for the change and release it before any broadcast, so
 * listeners may call back into the list. Objects report through their owner, which Add sets on
 * objects that have none. Clear, and the destructor through it, delete the objects without any
 * event.
 */
#include "preview/PreviewChildObjectList.h"

#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewUpdateListener.h"

#include <algorithm>
#include <memory>

PreviewChildObjectList::PreviewChildObjectList(int id, const wxString& name) : id_(id), name_(name) {}

PreviewChildObjectList::~PreviewChildObjectList()
{
    Clear();
}

void PreviewChildObjectList::Add(PreviewChildObject* child)
{
    if (!child)
        return;
    {
        wxMutexLocker lock(mutex_);
        children_.push_back(child);
        // An object already owned by another list keeps that owner, so its own reports go there
        // even while it sits in this list.
        if (!child->GetOwner())
            child->SetOwner(this);
    }
    Broadcast(new PreviewChildEvent(PreviewChildEventType::Added), child, nullptr);
}

void PreviewChildObjectList::Remove(PreviewChildObject* child)
{
    if (!child)
        return;
    // Only the first matching node is erased; an object added twice stays listed once more.
    const auto node = std::find(children_.begin(), children_.end(), child);
    if (node == children_.end())
        return;
    {
        wxMutexLocker lock(mutex_);
        children_.erase(node);
    }
    // The object is reported after it has left the list, so a listener that calls Contains sees it
    // gone.
    Broadcast(new PreviewChildEvent(PreviewChildEventType::Removed), child, nullptr);
}

void PreviewChildObjectList::Clear()
{
    wxMutexLocker lock(mutex_);
    Children children;
    // Swapping first leaves children_ empty while the objects are deleted, so a destructor that
    // reaches back into this list finds nothing; the recursive mutex lets such a call lock again.
    children.swap(children_);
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
        listeners_.push_back(listener);
}

void PreviewChildObjectList::RemoveListener(PreviewUpdateListener* listener)
{
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (listener && found != listeners_.end())
        listeners_.erase(found);
}

bool PreviewChildObjectList::Contains(PreviewChildObject* child) const
{
    return std::find(children_.begin(), children_.end(), child) != children_.end();
}

void PreviewChildObjectList::Sort(int (*compare)(PreviewChildObject* a, PreviewChildObject* b))
{
    wxMutexLocker lock(mutex_);
    // std::list::sort needs a strict less-than, so a is placed before b only on a negative result;
    // the sort is stable, so objects that compare equal keep their order.
    children_.sort([compare](PreviewChildObject* a, PreviewChildObject* b) { return compare(a, b) < 0; });
}

void PreviewChildObjectList::Broadcast(PreviewChildEvent* event, PreviewChildObject* child,
                                       const wxRect* rect)
{
    // The event is owned from here on, so it is deleted after the last listener, and also if a
    // listener throws.
    std::unique_ptr<PreviewChildEvent> owned(event);
    // Listeners always get a valid pointer, to a local copy; a null rect becomes an empty wxRect
    // at (0, 0).
    wxRect r = rect ? *rect : wxRect();
    // A listener may remove itself or others while it is called: walk a copy.
    const std::list<PreviewUpdateListener*> listeners = listeners_;
    for (PreviewUpdateListener* listener : listeners)
        listener->OnPreviewUpdate(this, event, child, &r);
}

void PreviewChildObjectList::NotifyUpdate(PreviewChildObject* child, const wxRect* rect, bool modified,
                                          bool changed, int flags)
{
    // changed wins: when changed is set, modified is not reported.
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
    // moved wins over modifier, but the Control bit still rides on the flags: moved and modifier
    // both true give Moved with flags 4.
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
    // Deactivation reports nothing.
    if (active && Contains(child))
        Broadcast(new PreviewChildEvent(PreviewChildEventType::Activated), child, nullptr);
}

void PreviewChildObjectList::SendEvent(PreviewChildObject* child, PreviewChildEvent* event)
{
    // Unlike the Notify methods there is no Contains check, so the event goes out even for an
    // object not in the list.
    Broadcast(event, child, nullptr);
}
