/*
 * Links objects across several preview lists. A base listener registers with each list for its
 * lifetime, a select listener gives click selections exclusive effect, and a value listener copies
 * a changed value onto every other selected object.
 */
#include "preview/PreviewChildListeners.h"

#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"

PreviewChildListListener::PreviewChildListListener(PreviewChildObjectList** lists, unsigned count)
{
    // A null array, or a null entry in it, is skipped.
    for (unsigned i = 0; lists && i < count; ++i)
        if (lists[i])
        {
            lists_.push_back(lists[i]);
            lists[i]->AddListener(this);
        }
}

PreviewChildListListener::~PreviewChildListListener()
{
    for (PreviewChildObjectList* list : lists_)
        list->RemoveListener(this);
}

void PreviewChildSelectListener::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event,
                                                 PreviewChildObject* child, wxRect* rect)
{
    // Only click selections carry a non-empty rectangle. Selections made by program pass through
    // without deselecting anything.
    if (event->GetType() != PreviewChildEventType::Selected || !rect || rect->IsEmpty())
        return;
    for (PreviewChildObjectList* list : lists_)
        for (PreviewChildObject* other : *list)
            if (other != child)
                other->Deselect();
}

void PreviewChildValueListener::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event,
                                                PreviewChildObject* child, wxRect*)
{
    if (event->GetType() != PreviewChildEventType::ValueChanged)
        return;
    // The cast relies on the ValueChanged check just above.
    const auto* value = static_cast<PreviewChildEventUpdateVal*>(event);
    for (PreviewChildObjectList* list : lists_)
        for (PreviewChildObject* other : *list)
            if (other != child && other->IsSelected())
                other->SetValue(value->GetName(), value->GetNewValue());
}
