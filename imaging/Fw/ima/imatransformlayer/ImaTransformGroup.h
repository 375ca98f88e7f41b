// The aggregate that its caller assembles: members, connections and
// aliases are saved and read back with it in the graph text format, it can
// dissolve into the aggregate around it, and it names new points so that
// they do not clash.
#pragma once

#include <string>

#include "ImaTransformAggregate.h"

class ImaTransformGroup : public ImaTransformAggregate {
 public:
  ImaTransformGroup();
  ImaTransformGroup(const ImaTransformGroup &other);
  ~ImaTransformGroup() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // No fixed number of points.
  std::int32_t maxInputs() const override { return -1; }
  std::int32_t maxOutputs() const override { return -1; }
  bool savesMembers() const override { return true; }
  bool exportsMemberIds() const override { return true; }

  // Moves every member into the aggregate around the group (or frees it)
  // and joins every connection that passed through an alias directly,
  // keeping its lock; the group is left empty. ImaError 8, before any
  // change, when a member renders.
  virtual void ungroup();

  // The name itself when no output has it, else makeUniqueName.
  std::string makeUniqueOutputName(const std::string &name);
  // The name with a counter after its last blank ("exp" gives "exp 1",
  // "exp 1" gives "exp 2"), counted up until no input (output) has it.
  std::string makeUniqueName(const std::string &name, bool forInput);
};
