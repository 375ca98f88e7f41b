// The common base of the gain and offset kernels of every sample type.
#pragma once

#include "ImaImageOp.h"

class ImaEBPGainAndOffsetOpBase : public ImaImageOp {};
