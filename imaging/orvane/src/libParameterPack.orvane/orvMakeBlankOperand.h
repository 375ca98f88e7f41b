// The operand classes that a capability pack rebuilds from tags, by the
// group code of the operand's group, each made blank for its extractTags.
#pragma once

#include <cstdint>

#include "OrvOperand.h"

// A new blank operand of the class that `groupCode` names, or null for a
// code of no such class. Out of memory is thrown.
OrvOperand *orvMakeBlankOperand(std::int32_t groupCode);
