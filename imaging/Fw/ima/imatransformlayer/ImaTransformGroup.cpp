#include "ImaTransformGroup.h"

#include <cstdint>
#include <sstream>

#include "ImaError.h"
#include "ImaTransformAggregateParts.h"

using namespace ima_transform_aggregate_parts;

namespace ima_transform_group {

// Moves the input from where it is connected to the output, keeping its
// lock; without an output it is left unconnected.
void reconnect(ImaInputConnectionPoint &input, ImaOutputConnectionPoint *output) {
  const bool locked = input.aliasLocked;
  input.aliasLocked = false;
  input.disconnect();
  if (output == nullptr) return;
  input.connect(output);
  input.aliasLocked = locked;
}

}  // namespace ima_transform_group

ImaTransformGroup::ImaTransformGroup() = default;

ImaTransformGroup::ImaTransformGroup(const ImaTransformGroup &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other) {}

ImaTransformGroup::~ImaTransformGroup() = default;

DroskSmartPtr<ImaTransform> ImaTransformGroup::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaTransformGroup(*this));
}

std::string ImaTransformGroup::makeUniqueOutputName(const std::string &name) {
  return hasOutputNamed(name) ? makeUniqueName(name, false) : name;
}

std::string ImaTransformGroup::makeUniqueName(const std::string &name, bool forInput) {
  std::string stem = name + " ";
  std::int64_t counter = 1;
  const std::size_t blank = name.rfind(' ');
  if (blank != std::string::npos && blank + 1 == name.size()) {
    stem = name;
  } else if (blank != std::string::npos) {
    std::istringstream number(name.substr(blank + 1));
    std::int32_t read = 0;
    if (number >> read) {
      stem = name.substr(0, blank + 1);
      counter = static_cast<std::int64_t>(read) + 1;
    }
  }
  for (;; ++counter) {
    const std::string candidate = stem + std::to_string(counter);
    try {
      if (!(forInput ? hasInputNamed(candidate) : hasOutputNamed(candidate))) return candidate;
    } catch (...) {
      return candidate;
    }
  }
}

void ImaTransformGroup::ungroup() {
  using ima_transform_group::reconnect;
  for (const DroskSmartPtr<ImaTransform> &member : members)
    if (member->isRendering())
      throw ImaError(8, "Transforms involved in ungroup operation must not be actively rendering", "ImaTransformGroup",
                     __LINE__);
  auto *parent = dynamic_cast<ImaTransformAggregate *>(aggregate);
  while (!members.empty()) {
    const DroskSmartPtr<ImaTransform> member = members.front();
    members.erase(members.begin());
    if (parent != nullptr) appendMember(*parent, member);
    member->aggregate = parent;
    for (std::size_t i = 0; i < member->inputCount(); ++i) {
      ImaInputConnectionPoint *input = member->getInputCP(static_cast<std::int32_t>(i));
      ImaOutputConnectionPoint *fed = input->connectedOutput;
      ImaInputConnectionPoint *alias = fed == nullptr || fed->owner != this ? nullptr : inputFace(fed);
      if (alias == nullptr) continue;
      // The member input takes the alias's place, with the alias's lock.
      input->aliasLocked = false;
      input->disconnect();
      if (alias->connectedOutput != nullptr) {
        const bool locked = alias->aliasLocked;
        input->connect(alias->connectedOutput);
        input->aliasLocked = locked;
      }
      if (!fed->inputs.empty()) continue;
      alias->aliasLocked = false;
      alias->disconnect();
      removeInputConnectionPoint(alias);
    }
  }
  for (std::size_t o = 0; o < outputCount();) {
    ImaOutputConnectionPoint *alias = getOutputCP(static_cast<std::int32_t>(o));
    ImaInputConnectionPoint *side = inputFace(alias);
    if (side == nullptr) {
      ++o;
      continue;
    }
    ImaOutputConnectionPoint *source = side->connectedOutput;
    // A pass-through joins its consumers to the producer outside.
    ImaInputConnectionPoint *passedAlias = source != nullptr && source->owner == this ? inputFace(source) : nullptr;
    if (passedAlias != nullptr) source = passedAlias->connectedOutput;
    side->aliasLocked = false;
    if (side->connectedOutput != nullptr) side->disconnect();
    while (!alias->inputs.empty()) reconnect(*alias->inputs.front(), source);
    removeOutputConnectionPoint(alias);
    if (passedAlias != nullptr && outputFace(passedAlias)->inputs.empty()) {
      passedAlias->aliasLocked = false;
      passedAlias->disconnect();
      removeInputConnectionPoint(passedAlias);
    }
  }
}
