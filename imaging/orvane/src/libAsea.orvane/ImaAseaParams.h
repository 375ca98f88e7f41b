// The settings the Asea kernel works with: the nine of the Citras kernel,
// in the same order and widths, checked by the same rules.
#pragma once

#include "ImaCitrasParams.h"

using ImaAseaParams = ImaCitrasParams;
