#pragma once

// Stored control points for the main window's tests, and the ids of the window's on-image points.
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"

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
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (PreviewChildObject* object : *TestView(window).GetObjectList(0))
            ids.push_back(dynamic_cast<PreviewChildGenericControlPoint&>(*object).GetId());
        return ids;
    }
};
