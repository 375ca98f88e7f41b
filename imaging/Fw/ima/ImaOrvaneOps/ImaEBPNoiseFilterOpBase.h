// The common base of the EBP noise filter kernels of every sample type.
#pragma once

#include "ImaImageOp.h"

class ImaEBPNoiseFilterOpBase : public ImaImageOp {};
