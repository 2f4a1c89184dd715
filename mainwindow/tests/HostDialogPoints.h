#pragma once

// Stored control points for the main window's tests, and the window's on-image points read back.
#include "mainwindow/ControlPointParameters.h"
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"

class HostDialogPointsTest : public RIRHostDialogTest
{
protected:
    static inline const wxString F = "qor::Pinx";

    // Wide enough that a selected point's slider panel covers no other point.
    void OpenWideImage() { Open({Jpeg("wide.jpg", 600, 400)}); }

    // Compact points 200 pixels apart along y = 60, size 10 %, brightness 10 * k, Structure k.
    void StorePoints(int count)
    {
        store.SetInt(F + ".HandleCount", count);
        for (int k = 0; k < count; ++k)
        {
            PinxHandle handle{};
            handle.type = 3;
            handle.effectActive = 1;
            handle.x = 60 + 200 * k;
            handle.y = 60;
            handle.size = 10.0f;
            handle.brightness = 10.0f * k;
            store.SetHandle(HandleName(F, k), handle);
            store.SetString(HandlePartName(F, k, "type"), "bv.orrery");
            store.SetDouble(HandlePartName(F, k, "Structure"), k);
            store.SetDouble(HandlePartName(F, k, "Shadow"), 0.0);
            store.SetInt(HandlePartName(F, k, "ParentCP"), -1);
        }
    }
    PinxHandle Handle(int k) const
    {
        PinxHandle handle{};
        store.GetHandle(HandleName(F, k), &handle);
        return handle;
    }
    PreviewChildGenericControlPoint* Point(int k) const
    {
        int position = 0;
        for (PreviewChildObject* object : *window->GetObjectList(0))
            if (position++ == k)
                return dynamic_cast<PreviewChildGenericControlPoint*>(object);
        return nullptr;
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (PreviewChildObject* object : *window->GetObjectList(0))
            ids.push_back(dynamic_cast<PreviewChildGenericControlPoint&>(*object).GetId());
        return ids;
    }
    // Names of the entries of every committed step and of the open one.
    std::vector<wxString> OpenStepNames() const
    {
        std::vector<wxString> names;
        for (const ParameterHistoryEntry& entry : window->GetHistory().GetOpenStep())
            names.push_back(entry.GetName());
        return names;
    }
};
