#pragma once

// The host's English texts for the prefix "@RIRHost": Host.loc, built in and loaded after any
// file; translations come from "loc/DADOdov.loc" beside the executable.
const char* HostLocalizationText();
