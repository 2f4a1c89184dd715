#pragma once

// The built-in .loc document of the host's texts, loaded under "@RIRHost" after any file.
const char* HostLocalizationText();
