#pragma once

#include "engine/interface/RirInterface.h"

class RIRHost;

// A host record over the five constant suites that every host shares; only the context differs.
RIRHostRecord MakeHostRecord(RIRHost* host);
