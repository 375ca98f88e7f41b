// The group a scene answers when it has no operands to render: one
// pass-through aggregate whose "input" and "output" are the group's.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaTransformGroup.h"

// May throw; `group` is set only once the group is whole.
void orvImaPassThroughGroup(DroskSmartPtr<ImaTransformGroup> &group);
