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
        iterator(Children::const_iterator node, Children::const_iterator end) : m_node(node), m_end(end) {}
        iterator& operator++()
        {
            if (m_node != m_end)
                ++m_node;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator!=(const iterator& other) const { return m_node != other.m_node; }
        bool operator==(const iterator& other) const { return m_node == other.m_node; }
        // Null at the end.
        PreviewChildObject* operator*() const { return m_node == m_end ? nullptr : *m_node; }

    private:
        Children::const_iterator m_node, m_end;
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

    size_t GetCount() const { return m_children.size(); }
    bool IsEmpty() const { return m_children.empty(); }
    int GetId() const { return m_id; }
    wxString GetName() const { return m_name; }
    bool Contains(PreviewChildObject* child) const;

    // Taken around a walk of the children while they might change; recursive.
    bool Lock() { return m_mutex.Lock() == wxMUTEX_NO_ERROR; }
    void Unlock() { m_mutex.Unlock(); }

    iterator begin() const { return iterator(m_children.begin(), m_children.end()); }
    iterator end() const { return iterator(m_children.end(), m_children.end()); }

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

    Children m_children;
    std::list<PreviewUpdateListener*> m_listeners;
    wxMutex m_mutex{wxMUTEX_RECURSIVE};
    int m_id;
    wxString m_name;
};
