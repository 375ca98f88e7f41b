// The graph the render builder hands back for a scene: a plain group of
// aggregates under a class name of its own, so that its saved text form
// says where it came from. The builder binds its points: "input",
// "output", and for a pack with a tone-exposure operand "neutral" and
// "exp-4" to "exp+4".
#pragma once

#include "ImaTransformGroup.h"

class OrvTransformGroup : public ImaTransformGroup {
 public:
  OrvTransformGroup();
  OrvTransformGroup(const OrvTransformGroup &other);
  ~OrvTransformGroup() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "OrvTransformGroup"; }
};
