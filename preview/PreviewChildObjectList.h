#pragma once

#include <list>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/thread.h>

class PreviewChildEvent;
class PreviewChildObject;
class PreviewUpdateListener;

// Owns a set of on-image objects and reports every change to its listeners, synchronously and in
// registration order. The lock guards the set only; listeners are called outside it. GUI thread.
class PreviewChildObjectList
{
    using Children = std::list<PreviewChildObject*>;

public:
    class iterator
    {
    public:
        iterator(Children::const_iterator node, Children::const_iterator end) : node_(node), end_(end) {}
        iterator& operator++()
        {
            if (node_ != end_)
                ++node_;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator!=(const iterator& other) const { return node_ != other.node_; }
        bool operator==(const iterator& other) const { return node_ == other.node_; }
        // Null at the end.
        PreviewChildObject* operator*() const { return node_ == end_ ? nullptr : *node_; }

    private:
        Children::const_iterator node_, end_;
    };

    PreviewChildObjectList(int id, const wxString& name);
    // Deletes the objects without any event.
    virtual ~PreviewChildObjectList();
    PreviewChildObjectList(const PreviewChildObjectList&) = delete;
    PreviewChildObjectList& operator=(const PreviewChildObjectList&) = delete;

    // No check against duplicates; an object without owner gets this list.
    void Add(PreviewChildObject* child);
    // Removes the first node of the object; the object is not deleted.
    void Remove(PreviewChildObject* child);
    // Deletes every object, reporting nothing.
    void Clear();
    void AddListener(PreviewUpdateListener* listener);
    void RemoveListener(PreviewUpdateListener* listener);

    size_t GetCount() const { return children_.size(); }
    bool IsEmpty() const { return children_.empty(); }
    int GetId() const { return id_; }
    wxString GetName() const { return name_; }
    bool Contains(PreviewChildObject* child) const;

    // Taken around a walk of the children while they might change; recursive.
    bool Lock() { return mutex_.Lock() == wxMUTEX_NO_ERROR; }
    void Unlock() { mutex_.Unlock(); }

    iterator begin() const { return iterator(children_.begin(), children_.end()); }
    iterator end() const { return iterator(children_.end(), children_.end()); }

    // compare is qsort-style: negative, 0 or positive.
    void Sort(int (*compare)(PreviewChildObject* a, PreviewChildObject* b));

    void NotifyUpdate(PreviewChildObject* child, const wxRect* rect, bool modified, bool changed, int flags);
    void NotifyValue(PreviewChildObject* child, const wxString& name, double value, int flags);
    // Objects that are not in the list report nothing from here on.
    void NotifyGeometry(PreviewChildObject* child, const wxRect* rect, bool modifier, bool moved);
    void NotifySelect(PreviewChildObject* child, const wxRect* rect, bool select);
    void NotifyActivate(PreviewChildObject* child, bool active);
    // Takes the event over.
    void SendEvent(PreviewChildObject* child, PreviewChildEvent* event);

private:
    // Deletes the event after the last listener.
    void Broadcast(PreviewChildEvent* event, PreviewChildObject* child, const wxRect* rect);

    Children children_;
    std::list<PreviewUpdateListener*> listeners_;
    wxMutex mutex_{wxMUTEX_RECURSIVE};
    int id_;
    wxString name_;
};
