// Runs one image kernel outside any graph, into a buffer the caller gives
// or a new one that holds the whole output.
#pragma once

#include "DroskError.h"
#include "DroskSmartPtr.h"
#include "ImaImageOp.h"
#include "ImaRectBuffer.h"

// The filled buffer, or null with `error` set (failures are not raised).
// `error` starts as code 1, the library's "status OK".
DroskSmartPtr<ImaRectBuffer> imaCompute(DroskError &error, DroskSmartPtr<ImaImageOp> op,
                                        DroskSmartPtr<ImaRectBuffer> output, int option);
// imaCompute; a failure is raised as a copy of its error.
DroskSmartPtr<ImaRectBuffer> imaComputeOrThrow(DroskSmartPtr<ImaImageOp> op, DroskSmartPtr<ImaRectBuffer> output,
                                               int option);
