#pragma once

// The widget library's own texts for the prefix "@CommonCtrl", in German, English, Spanish,
// French, Japanese and Korean: loc/CommonCtrl.loc, built in. Loaded after the .loc files, so a
// file's text wins. The level tooltips T1 to T3 have empty texts in Spanish, French and Japanese,
// so that their lookups return the key; Korean has no texts for them.
const char* CommonCtrlLocalizationText();
