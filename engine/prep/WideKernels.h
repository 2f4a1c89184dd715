#pragma once

// Whether the processor runs the wide (AVX2) kernels: each kernel set chooses them at run time
// beside its own SSE2 code, and they give the same values lane by lane.
bool WideKernelsAvailable();
