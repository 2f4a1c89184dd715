/*
 * The SSE set's mask phase: the four-lane body, prefetching each row's planes.
 */
#include "engine/passes/InkingMaskVector.h"

bool InkingMaskSSE(const InkingMaskInput<nvImplementationSSE>& input)
{
    return InkingMaskVector<nvImplementationSSE, true>(input);
}
