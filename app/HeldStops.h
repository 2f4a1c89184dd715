#pragma once

#include <csignal>

// The stop signals: kill, Ctrl+C in a terminal, a closed terminal or session.
inline constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The program a user starts holds the stop signals back while the window program's libraries load,
// and names in this variable those it held (a set of 1 << signal; not those its own start already
// held back): the window program lets them through once it hears stops.
inline constexpr char kHeldStopsVariable[] = "LUMORA_HELD_STOPS";
