// The common base of the EBP black print kernels of every sample type.
#pragma once

#include "ImaImageOp.h"

class ImaEBPBlackPrintOpBase : public ImaImageOp {};
