/*
 * The SSE2 set's mask phase: the same four-lane body without prefetching.
 */
#include "engine/passes/InkingMaskVector.h"

bool InkingMaskSSE2(const InkingMaskInput<nvImplementationSSE2>& input)
{
    return InkingMaskVector<nvImplementationSSE2, false>(input);
}
