/*
 * Rewrites the inking field of control-point handles for a while, so that only one point's mask
 * shows, and keeps the original fields in savedInking_ by point id. Start and End write straight
 * to the store, with no history and no notification. WriteHandle goes through the history, and
 * while saved fields exist it patches both recorded copies with the saved field, so the history
 * never holds the preview's value.
 */
#include "mainwindow/MaskPreview.h"

#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/ParameterWrites.h"
#include "params/PinxHandleParam.h"

namespace
{
void SetInkingWord(DynamicParameters& store, const wxString& name, std::int32_t inking)
{
    PinxHandle handle{};
    // A name without a handle is left alone.
    if (!store.GetHandle(name, &handle))
        return;
    handle.inking = inking;
    // Written without notification and outside the history.
    store.SetHandle(name, handle, false);
}

void SetRecordedInking(const ParamObjectPtr& value, std::int32_t inking)
{
    // A null value, or one that is not a handle, is left unchanged.
    if (auto* handle = dynamic_cast<ParamObjects::PinxHandleParam*>(value.get()))
        handle->GetValue()->inking = inking;
}
} // namespace

void MaskPreview::Start(DynamicParameters& store, const wxString& filterEntry, const std::vector<int>& ids,
                        int editedId)
{
    // Ignored while a preview is running, so the saved fields are never overwritten with the
    // preview's own values.
    if (IsRunning())
        return;
    for (int id : ids)
    {
        const wxString name = HandleName(filterEntry, id);
        PinxHandle handle{};
        // Ids without a handle are not saved; if none has one, savedInking_ stays empty and
        // IsRunning stays false.
        if (!store.GetHandle(name, &handle))
            continue;
        savedInking_[id] = handle.inking;
        // The edited point gets 1 and every other point 0.
        SetInkingWord(store, name, id == editedId ? 1 : 0);
    }
}

bool MaskPreview::End(DynamicParameters& store, const wxString& filterEntry)
{
    if (!IsRunning())
        return false;
    for (const auto& [id, inking] : savedInking_)
        SetInkingWord(store, HandleName(filterEntry, id), inking);
    savedInking_.clear();
    return true;
}

void MaskPreview::WriteHandle(DynamicParameters& store, ParameterHistory& history,
                              const wxString& filterEntry, int id, const PinxHandle& handle,
                              bool notify) const
{
    const wxString name = HandleName(filterEntry, id);
    const auto saved = savedInking_.find(id);
    // A point whose field was not put aside gets an ordinary recorded write.
    if (saved == savedInking_.end())
    {
        SetParameterWithHistory<const PinxHandle&>(store, history, name, handle,
                                                   &DynamicParameters::SetHandle, notify, {});
        return;
    }
    // Clones taken before and after the write give the entry values of its own, apart from the
    // store.
    ParamObjectPtr oldValue = store.CloneParameter(name);
    store.SetHandle(name, handle, notify);
    ParamObjectPtr newValue = store.CloneParameter(name);
    // Both copies carry the saved field, so undo or redo brings back the user's flags rather than
    // the preview's.
    SetRecordedInking(oldValue, saved->second);
    SetRecordedInking(newValue, saved->second);
    RecordWrite(history, name, oldValue, newValue);
}
