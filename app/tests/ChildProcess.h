#pragma once

// The program's tests start other programs with the child process every folder's tests share.
#include "qor/tests/support/ChildProcess.h"
