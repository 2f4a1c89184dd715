#pragma once

// The main window with real on-image points recreated from stored parameters, driven by its
// commands, its buttons and presses on the preview.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <wx/config.h>

#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/tests/HostDialogPoints.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "preview/Preview.h"
#include "preview/PreviewChildGenericControlPoint.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/BigIconicButton.h"
#include "widgets/controls/IconicButton.h"
#include "widgets/controls/TextualButton.h"

class PointCommandsTest : public HostDialogPointsTest
{
public:
    using HostDialogPointsTest::Handle;
    using HostDialogPointsTest::Point;
    struct StoredPoint
    {
        int x = 0;
        int y = 0;
        int group = -1;
        float brightness = 0;
        float contrast = 0;
        float hue = 0;
        float size = 20;
    };

    static wxString Name(int id, const char* part = nullptr)
    {
        const wxString handle = wxString::Format("qor::Pinx.Handle[%d]", id);
        return part != nullptr ? handle + "." + part : handle;
    }

    // The points are stored before the window is built, which recreates them on the image.
    void BuildWith(const std::vector<StoredPoint>& points, const std::string& image = std::string())
    {
        Open({image.empty() ? Jpeg("scene.jpg", 200, 150) : image});
        store.SetInt("qor::Pinx.HandleCount", static_cast<int>(points.size()));
        for (std::size_t k = 0; k < points.size(); ++k)
        {
            const StoredPoint& p = points[k];
            const int id = static_cast<int>(k);
            store.SetHandle(Name(id), PinxHandle{3, 1, p.x, p.y, p.size, p.hue, 0, p.brightness, 0,
                                                 p.contrast, 0, 0, 0, 0, 0});
            store.SetDouble(Name(id, "Structure"), 0.0);
            store.SetDouble(Name(id, "Shadow"), 0.0);
            store.SetInt(Name(id, "ParentCP"), p.group);
            store.SetPoint(Name(id, "CPPos"), wxPoint(p.x, p.y));
            const qorSize size = GetRecordImageSize(host.Record());
            store.SetPoint(Name(id, "ImgSize"), wxPoint(size.width, size.height));
        }
        Build(1, registry.get());
    }

    std::size_t PointCount() const { return TestView(window).GetObjectList(0)->GetCount(); }
    int HandleCount() const { return store.GetIntValue("qor::Pinx.HandleCount"); }
    int StoredGroup(int id) const { return store.GetIntValue(Name(id, "ParentCP")); }
    bool Pressed(const char* button) const
    {
        bool on = false;
        store.GetBool(wxString("qor::Pinx.") + button, &on);
        return on;
    }

    // Exactly these points selected, as a click on the image leaves the selection.
    void Select(const std::vector<int>& ids)
    {
        TestView(window).Points()->DeselectAllControlPoints();
        for (const int id : ids)
            Point(id)->Select(true);
        RunPendingEvents();
    }

    // A command and what it posted.
    void Run(int command)
    {
        Command(wxEVT_MENU, command);
        RunPendingEvents();
    }

    static void Click(wxWindow* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsEnabled());
        SendMouse(button, wxEVT_LEFT_DOWN, wxPoint(3, 3), true);
        SendMouse(button, wxEVT_LEFT_UP, wxPoint(3, 3));
        RunPendingEvents();
    }
    void ClickAdd() { Click(TestView(window).GetControlPointArea()->GetAddButton()); }
    // The click of the list's Delete button as the button sends it: the list's buttons may lie
    // outside what the test display shows, where they cannot take the mouse.
    void ClickDelete()
    {
        wxWindow* button = TestView(window).GetControlPointArea()->GetDeleteButton();
        wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, button->GetId());
        click.SetEventObject(button);
        click.SetString("BtnDeleteControlPoint");
        button->GetEventHandler()->ProcessEvent(click);
        RunPendingEvents();
    }

    // A press and release with the preview's tool, in window coordinates.
    static void PressAndRelease(Preview* preview, const wxPoint& at)
    {
        SendMouse(preview, wxEVT_LEFT_DOWN, at, true);
        SendMouse(preview, wxEVT_LEFT_UP, at);
        RunPendingEvents();
    }
    wxPoint OnImage() const { return window->GetPreview()->GetImageArea().GetTopLeft() + wxPoint(20, 15); }
    wxPoint OffImage() const
    {
        const wxRect image = window->GetPreview()->GetImageArea();
        const wxRect client = window->GetPreview()->GetClientRect();
        return image.Contains(client.GetTopLeft() + wxPoint(1, 1)) ? client.GetBottomRight() - wxPoint(1, 1)
                                                                   : client.GetTopLeft() + wxPoint(1, 1);
    }

    // Every stored parameter of the points and every on-image point as text, so that one
    // comparison shows what an operation changed. Selection and colour are left out: undo does
    // not restore them. Without heads, groups are compared by their points only: the selection
    // moves a group's head without history.
    std::vector<std::string> Snapshot(bool heads = true) const
    {
        std::vector<std::string> lines{"HandleCount " + std::to_string(HandleCount())};
        std::map<int, std::string> stored, shown;
        for (ParameterIterator it = store.BeginWithPrefix("qor::Pinx.Handle["); it != store.End(); ++it)
        {
            if (!heads && it.GetName().EndsWith(".ParentCP"))
                stored[store.GetIntValue(it.GetName())] += it.GetName().ToStdString() + " ";
            else
                lines.push_back((it.GetName() + " " + Describe(it.GetName())).ToStdString());
        }
        std::sort(lines.begin(), lines.end()); // the store keeps no order
        for (PreviewChildGenericControlPoint* point :
             TestView(window).Points()->GetControlPoints("qor::Pinx"))
        {
            shown[point->GetGroupId()] += std::to_string(point->GetId()) + " ";
            wxString line = wxString::Format("point %d group %d at %d,%d size %.4f", point->GetId(),
                                             heads ? point->GetGroupId() : 0, point->GetPosition().x,
                                             point->GetPosition().y, point->GetRelativeSize());
            for (int value = 0; value < 10; ++value)
                line += wxString::Format(" %g", point->GetValue(value));
            lines.push_back(line.ToStdString());
        }
        if (!heads)
            for (const auto& groups : {stored, shown})
                for (const auto& [group, members] : groups)
                    lines.push_back((group == -1 ? "lone " : "group ") + members);
        return lines;
    }

private:
    wxString Describe(const wxString& name) const
    {
        PinxHandle h{};
        wxPoint point;
        double number = 0;
        std::int32_t integer = 0;
        wxString text;
        if (store.GetHandle(name, &h))
            return wxString::Format("handle %d %d %d,%d size %g values %g %g %g %g %g %g %g %g inking %d",
                                    h.type, h.effectActive, h.x, h.y, h.size, h.hue, h.saturation,
                                    h.brightness, h.warmth, h.contrast, h.red, h.green, h.blue, h.inking);
        if (store.GetPoint(name, &point))
            return wxString::Format("%d,%d", point.x, point.y);
        if (store.GetDouble(name, &number))
            return wxString::Format("%g", number);
        if (store.GetInt(name, &integer))
            return wxString::Format("%d", integer);
        store.GetString(name, &text);
        return text;
    }
};
