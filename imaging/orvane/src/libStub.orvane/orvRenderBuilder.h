// The render builder's two services that a scene uses to turn its
// parameter pack into an image-operation graph: the builder's module's
// own, unless a test puts doubles in their place (with none, the scene
// reports that no builder is there).
#pragma once

#include "DroskSmartPtr.h"
#include "OrvError.h"
#include "OrvParameterPack.h"

class ImaTransformGroup;
using ImaTransformGroupPtr = DroskSmartPtr<ImaTransformGroup>;

struct OrvRenderBuilder {
  // A new group with one pass-through aggregate whose input and output
  // connection points 0 are the group's "input" and "output". May throw;
  // `group` is set only once the group is whole.
  void (*makePassThroughGroup)(ImaTransformGroupPtr &group);
  // The group that renders the pack's operands (a builder made for the call).
  OrvErrorPtr (*getImaTransformGroup)(OrvParameterPackPtr pack, ImaTransformGroupPtr &group);
};

extern OrvRenderBuilder orvRenderBuilder;
