#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

// Runs the benchmarks of a program with windows: the toolkit is up, with the given application
// object, while they run.
inline int RunGuiBenchmarks(int argc, char** argv, wxApp* app)
{
    wxApp::SetInstance(app);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
