// The common base of the EBP gamma kernels of every sample type.
#pragma once

#include "ImaImageOp.h"

class ImaEBPGammaOpBase : public ImaImageOp {};
