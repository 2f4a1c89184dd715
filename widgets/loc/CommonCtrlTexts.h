#pragma once

// The widget library's own texts as a .loc document for the prefix "@CommonCtrl", in German,
// English, Spanish, French, Japanese and Korean. Loaded after the .loc files, so a file's text wins.
const char* CommonCtrlLocalizationText();
