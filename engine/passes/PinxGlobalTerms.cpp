#include "engine/passes/PinxPass.h"

PinxGlobalTerms DerivePinxGlobalTerms(const PinxGlobals& globals)
{
    PinxGlobalTerms terms;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            terms.matrix[i][j] = globals.matrix[3 * i + j] / 1024.0f;
    terms.structure = -20 * globals.structure;
    // 200 is the neutral shadow; the map holds it times 40.96, so that 0 reads as 8192.
    terms.shadow = globals.shadow + 200;
    terms.brightness = globals.brightness;
    return terms;
}
