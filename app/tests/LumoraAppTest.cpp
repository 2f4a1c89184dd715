// The program run in this process through its own entry, one start per test process.
#include "app/LumoraApp.h"
#include "app/LumoraMain.h"
#include "app/tests/AppTestHome.h"
#include "mainwindow/RIRHostDialog.h"
#include "mainwindow/SettingsDialog.h"
#include "mainwindow/UpdateNotificationDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace
{
// Labels and tooltips of the window and everything in it that are still localisation keys.
void CollectUntranslated(wxWindow* window, std::vector<std::string>& keys)
{
    for (const wxString& text : {window->GetLabel(), window->GetToolTipText()})
        if (text.StartsWith("@"))
            keys.push_back(text.utf8_string());
    for (wxWindow* child : window->GetChildren())
        CollectUntranslated(child, keys);
}

class LumoraAppTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(home.Ok()); }

    // Starts the program on the arguments, runs the check once it is up, then closes its window.
    int Run(std::vector<std::string> arguments, const std::function<void(LumoraApp&)>& check)
    {
        arguments.insert(arguments.begin(), "lumora");
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        return LumoraMain(static_cast<int>(arguments.size()), argv.data(),
                          [&]
                          {
                              auto& app = static_cast<LumoraApp&>(*wxTheApp);
                              check(app);
                              app.MainWindow()->Destroy();
                          });
    }

    AppTestHome home;
};

TEST_F(LumoraAppTest, WithoutArgumentsTheWindowOpensEmptyOverTheDefaultBuffer)
{
    bool checked = false;
    EXPECT_EQ(Run({},
                  [&](LumoraApp& app)
                  {
                      checked = true;
                      ASSERT_NE(app.MainWindow(), nullptr);
                      EXPECT_TRUE(app.MainWindow()->IsShown());
                      EXPECT_EQ(app.Host()->ImageCount(), 0);
                      EXPECT_EQ(app.Host()->ImageBufferCapacity(), 50'000'000u);
                  }),
              0);
    EXPECT_TRUE(checked);
}

TEST_F(LumoraAppTest, TheFirstImageIsCurrentAndOnlyProbed)
{
    const std::string photo = home.Photo("a.jpg");
    EXPECT_EQ(Run({photo},
                  [&](LumoraApp& app)
                  {
                      EXPECT_EQ(app.Host()->ImageCount(), 1);
                      EXPECT_EQ(app.Host()->GetImagePath(), photo);
                      int32_t width = 0, height = 0;
                      double iso = 0;
                      std::string name, model;
                      app.Host()->GetImageInfo(&name, &iso, &model, &width, &height);
                      EXPECT_EQ(name, "a.jpg");
                      EXPECT_EQ(width, 640);
                      EXPECT_EQ(height, 480);
                      EXPECT_EQ(iso, 400);
                      EXPECT_FALSE(app.Host()->ImageLoaded());
                  }),
              0);
}

TEST_F(LumoraAppTest, EveryTextOfTheWindowsIsBuiltIn)
{
    const std::string photo = home.Photo("a.jpg");
    Run({photo},
        [&](LumoraApp& app)
        {
            std::vector<std::string> keys;
            CollectUntranslated(app.MainWindow(), keys);
            auto* settings = new SettingsDialog(app.MainWindow());
            CollectUntranslated(settings, keys);
            settings->Destroy();
            auto* notice = new UpdateNotificationDialog(app.MainWindow(), "https://example.org");
            CollectUntranslated(notice, keys);
            notice->Destroy();
            EXPECT_EQ(keys, std::vector<std::string>{});
        });
}
} // namespace
