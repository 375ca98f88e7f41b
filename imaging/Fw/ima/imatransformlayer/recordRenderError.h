// A render thread's report of an error: only the first error of a render is
// recorded (an error another party added meanwhile may appear as well).
#pragma once

#include "DroskError.h"
#include "DroskSmartPtr.h"

class ImaRenderContext;

// Nothing without a context. True when the error was added.
bool recordRenderError(const DroskSmartPtr<ImaRenderContext> &context, const DroskError &error);
