#include "preview/PreviewChildListeners.h"

#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"

PreviewChildListListener::PreviewChildListListener(PreviewChildObjectList** lists, unsigned count)
{
    for (unsigned i = 0; lists && i < count; ++i)
        if (lists[i])
        {
            m_lists.push_back(lists[i]);
            lists[i]->AddListener(this);
        }
}

PreviewChildListListener::~PreviewChildListListener()
{
    for (PreviewChildObjectList* list : m_lists)
        list->RemoveListener(this);
}

void PreviewChildSelectListener::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event,
                                                 PreviewChildObject* child, wxRect* rect)
{
    if (event->GetType() != PreviewChildEventType::Selected || !rect || rect->IsEmpty())
        return;
    for (PreviewChildObjectList* list : m_lists)
        for (PreviewChildObject* other : *list)
            if (other != child)
                other->Deselect();
}

void PreviewChildValueListener::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event,
                                                PreviewChildObject* child, wxRect*)
{
    if (event->GetType() != PreviewChildEventType::ValueChanged)
        return;
    const auto* value = static_cast<PreviewChildEventUpdateVal*>(event);
    for (PreviewChildObjectList* list : m_lists)
        for (PreviewChildObject* other : *list)
            if (other != child && other->IsSelected())
                other->SetValue(value->GetName(), value->GetNewValue());
}
