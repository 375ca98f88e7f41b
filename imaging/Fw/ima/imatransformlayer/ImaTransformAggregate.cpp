/*
 * Groups transforms behind one transform whose connection points can stand for points of its
 * members. An input alias sits on the aggregate's input list and has an output face that member
 * inputs connect to; an output alias mirrors it, with an input side connected to a member's
 * output. outputFace and inputFace cross from one side to the other and give null for a point that
 * is no alias. Membership is recorded twice, in members, which holds counted references, and in
 * each member's uncounted aggregate pointer, so both have to change together. Transforms join and
 * leave by whole connected components, and aliases are undone while the aggregate pointer still
 * names the aggregate being left, because unaliasInput checks it.
 */
#include "ImaTransformAggregate.h"

#include <algorithm>
#include <functional>
#include <set>

#include "ImaAliasConnectionPoint.h"
#include "ImaError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOperation.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaTransformAggregateParts.h"

using namespace ima_transform_aggregate_parts;

namespace ima_transform_aggregate {

const char *const kImaTransformAggregateFile = "ImaTransformAggregate";

const char *const kMemberRendering = "Attempt to\tchange aggregation for a transform while it is actively rendering";

// The transform and everything connected to it, not counting connections
// to the aggregate around each one, in address order.
std::vector<ImaTransform *> componentOf(ImaTransform *start) {
  std::set<ImaTransform *> found{start};
  std::vector<ImaTransform *> work{start};
  const auto reach = [&](ImaTransform *transform, ImaTransform *from) {
    // Stopping at the transform's own aggregate keeps members apart that share only an alias: if A
    // and B are fed by the same input alias and by nothing else, the walk from A does not reach B.
    // A transform outside any aggregate has null there, so an aggregate it is connected to is
    // reached, which is how add comes to see itself in the component.
    if (transform == nullptr || transform == from->aggregate) return;
    // The insertion doubles as the visited test, so a transform reached along two paths, or around
    // a cycle, is queued once and the walk ends.
    if (found.insert(transform).second) work.push_back(transform);
  };
  while (!work.empty()) {
    ImaTransform *current = work.back();
    work.pop_back();
    for (std::size_t i = 0; i < current->inputCount(); ++i) {
      ImaOutputConnectionPoint *upstream = current->getInputCP(static_cast<std::int32_t>(i))->connectedOutput;
      if (upstream != nullptr) reach(upstream->owner, current);
    }
    for (std::size_t o = 0; o < current->outputCount(); ++o)
      for (ImaInputConnectionPoint *consumer : current->getOutputCP(static_cast<std::int32_t>(o))->inputs)
        reach(consumer->owner, current);
  }
  // The order follows addresses, not the flow of data, so callers cannot expect producers to come
  // before consumers.
  return std::vector<ImaTransform *>(found.begin(), found.end());
}

// Goes through the whole component without changing anything, so a caller that runs it before its
// first change fails with the grouping intact.
void refuseRendering(const std::vector<ImaTransform *> &component) {
  for (ImaTransform *transform : component)
    if (transform->isRendering()) throw ImaError(8, kMemberRendering, kImaTransformAggregateFile, __LINE__);
}

// Whether the point is on the transform's list of inputs (outputs).
bool isInputOf(const ImaTransform &transform, const ImaConnectionPoint *cp) {
  for (std::size_t i = 0; i < transform.inputCount(); ++i)
    if (transform.getInputCP(static_cast<std::int32_t>(i)) == cp) return true;
  return false;
}

// The parameter has the base type so that a point seen from its input side can be looked up among
// the outputs; unaliasInput does this with the input side of an output alias.
bool isOutputOf(const ImaTransform &transform, const ImaConnectionPoint *cp) {
  for (std::size_t o = 0; o < transform.outputCount(); ++o)
    if (transform.getOutputCP(static_cast<std::int32_t>(o)) == cp) return true;
  return false;
}

// Unlocks and disconnects, telling the owner; a point that refuses (its
// owner renders) is unlinked all the same, as nothing may leave a
// destructor.
void unlink(ImaInputConnectionPoint &input) noexcept {
  input.aliasLocked = false;
  try {
    input.disconnect();
  } catch (...) {
    input.breakLink();
  }
}

}  // namespace ima_transform_aggregate

ImaTransformAggregate::ImaTransformAggregate() = default;

ImaTransformAggregate::~ImaTransformAggregate() {
  beingDestroyed = true;
  for (std::size_t i = 0; i < inputCount(); ++i) {
    ImaOutputConnectionPoint *alias = outputFace(getInputCP(static_cast<std::int32_t>(i)));
    if (alias == nullptr) continue;
    // Copied because each unlink takes an entry out of alias->inputs, which would upset a loop
    // running over that list itself.
    const std::vector<ImaInputConnectionPoint *> fed = alias->inputs;
    for (ImaInputConnectionPoint *member : fed) ima_transform_aggregate::unlink(*member);
  }
  for (std::size_t o = 0; o < outputCount(); ++o) {
    // Only the inner side of the output alias is unlinked here, and a side without a source is
    // passed over.
    ImaInputConnectionPoint *side = inputFace(getOutputCP(static_cast<std::int32_t>(o)));
    if (side != nullptr && side->connectedOutput != nullptr) ima_transform_aggregate::unlink(*side);
  }
  // The back pointer is not counted and a member can outlive the aggregate through other
  // references, so it is cleared before the list lets the members go; otherwise it would dangle.
  for (const DroskSmartPtr<ImaTransform> &member : members) member->aggregate = nullptr;
  members.clear();
}

void ImaTransformAggregate::memberChanged(ImaTransform *) {}

DroskSmartPtr<ImaTransform> ImaTransformAggregate::getMember(std::int32_t index) const {
  // The cast folds both range checks into one: an index of -1 becomes 4294967295 and fails the
  // same comparison as an index past the end.
  if (static_cast<std::uint32_t>(index) >= members.size())
    throw ImaError(7, "Bad index into aggregate", ima_transform_aggregate::kImaTransformAggregateFile, __LINE__);
  return members[static_cast<std::size_t>(index)];
}

DroskSmartPtr<ImaTransform> ImaTransformAggregate::getTransform(const std::string &wanted) const {
  // Labels need not be unique as far as this search is concerned; the member that comes first in
  // the list wins.
  for (const DroskSmartPtr<ImaTransform> &member : members)
    if (member->label == wanted) return member;
  throw ImaError(605,
                 "The transform aggregate labeled \"" + label + "\" does not contain a transform labeled \"" + wanted +
                     "\" -- getTransform( ) failed.",
                 ima_transform_aggregate::kImaTransformAggregateFile, __LINE__);
}

// Takes out the list entry only and does nothing for a transform that is not listed. The aggregate
// pointer is left to the caller: remove clears it just before, add overwrites it afterwards.
void ImaTransformAggregate::dropMember(ImaTransform *transform) {
  const auto at = std::find_if(members.begin(), members.end(),
                               [&](const DroskSmartPtr<ImaTransform> &m) { return m.get() == transform; });
  if (at != members.end()) members.erase(at);
}

// Takes in the transform together with everything connected to it, since a connection may not
// cross the aggregate's border except through an alias. If the component belonged to another
// aggregate, its aliases there are undone first, and prune decides whether aliases left without
// use are removed from that aggregate.
void ImaTransformAggregate::add(const DroskSmartPtr<ImaTransform> &transform, bool prune) {
  using namespace ima_transform_aggregate;
  if (transform.isNull())
    throw ImaError(4, "null pointer passed to ImaTransformAggregate::add", kImaTransformAggregateFile, __LINE__);
  // A transform that is already a member ends the call here, before its component is looked at.
  if (transform->aggregate == this) return;
  const std::vector<ImaTransform *> component = componentOf(transform.get());
  if (std::find(component.begin(), component.end(), this) != component.end())
    throw ImaError(64, "An aggregate was directly or indirectly connected to a transform which was to be added to it",
                   kImaTransformAggregateFile, __LINE__);
  // Held while they change hands.
  std::vector<DroskSmartPtr<ImaTransform>> held(component.begin(), component.end());
  // For a component outside any aggregate the pointer is null, the cast gives null as well, and
  // the whole step of leaving an old aggregate is skipped.
  auto *old = dynamic_cast<ImaTransformAggregate *>(component.front()->aggregate);
  if (old != nullptr && old != this) {
    if (old->isRendering())
      throw ImaError(8, "Attempted to remove transforms from an aggregate which is actively rendering",
                     kImaTransformAggregateFile, __LINE__);
    // Checked before the first alias is undone, so a rendering transform anywhere in the component
    // stops the move while the old aggregate is still whole.
    refuseRendering(component);
    for (ImaTransform *moving : component) {
      for (std::size_t i = 0; i < moving->inputCount(); ++i) {
        ImaInputConnectionPoint *input = moving->getInputCP(static_cast<std::int32_t>(i));
        // The moving transform's aggregate pointer still names old at this point, and has to:
        // old->unaliasInput raises error 65 for an input whose owner is not its member. The
        // pointer changes only in the last loop.
        if (input->connectedOutput != nullptr && input->connectedOutput->owner == old) old->unaliasInput(input, prune);
      }
      for (std::size_t o = 0; o < old->outputCount(); ++o) {
        ImaOutputConnectionPoint *alias = old->getOutputCP(static_cast<std::int32_t>(o));
        ImaInputConnectionPoint *side = inputFace(alias);
        if (side != nullptr && side->connectedOutput != nullptr && side->connectedOutput->owner == moving)
          old->unaliasOutput(alias, prune);
      }
      old->dropMember(moving);
    }
  }
  for (const DroskSmartPtr<ImaTransform> &joining : held) {
    // A transform that is already listed is passed over; a second entry would survive dropMember,
    // which erases just one.
    if (joining->aggregate == this) continue;
    members.push_back(joining);
    joining->aggregate = this;
  }
}

// Releases the transform with its whole component, the counterpart of add. Null is ignored here,
// whereas add raises error 4 for it, and a transform of another aggregate or of none gives error
// 66.
void ImaTransformAggregate::remove(const DroskSmartPtr<ImaTransform> &transform, bool prune) {
  using namespace ima_transform_aggregate;
  if (transform.isNull()) return;
  if (transform->aggregate != this)
    throw ImaError(66, "Transform to be removed not a member of receiver", kImaTransformAggregateFile, __LINE__);
  const std::vector<ImaTransform *> component = componentOf(transform.get());
  refuseRendering(component);
  // members may hold the last counted reference to a transform, and component holds bare pointers,
  // so these references keep each transform alive until the loop is through.
  std::vector<DroskSmartPtr<ImaTransform>> held(component.begin(), component.end());
  for (ImaTransform *leaving : component) {
    for (std::size_t i = 0; i < leaving->inputCount(); ++i) {
      ImaInputConnectionPoint *input = leaving->getInputCP(static_cast<std::int32_t>(i));
      if (input->connectedOutput != nullptr && input->connectedOutput->owner == this) unaliasInput(input, prune);
    }
    // The index advances only if the list kept its length. With aliases at 0, 1 and 2, pruning the
    // one at 0 moves the next into its place, so 0 has to be looked at again.
    for (std::size_t o = 0; o < outputCount();) {
      ImaOutputConnectionPoint *alias = getOutputCP(static_cast<std::int32_t>(o));
      ImaInputConnectionPoint *side = inputFace(alias);
      const std::size_t before = outputCount();
      if (side != nullptr && side->connectedOutput != nullptr && side->connectedOutput->owner == leaving)
        unaliasOutput(alias, prune);
      if (outputCount() == before) ++o;
    }
    // Cleared only after the aliases are undone, because unaliasInput refuses an input whose owner
    // no longer names this aggregate.
    leaving->aggregate = nullptr;
    dropMember(leaving);
  }
}

// Each pass of the first loop removes the last member's whole component, so one pass may shorten
// the list by several entries. A rendering member raises error 8 and leaves the components not yet
// removed in place.
void ImaTransformAggregate::removeAll(bool prune) {
  while (!members.empty()) remove(DroskSmartPtr<ImaTransform>(members.back()), prune);
  // With the members gone, an output alias can still be connected as a pass-through, straight to
  // one of the aggregate's own input aliases. These are undone before the inputs are pruned, since
  // that test looks only at the outer connection. Passing false keeps the list unchanged under
  // this ascending loop.
  for (std::size_t o = 0; o < outputCount(); ++o) {
    ImaOutputConnectionPoint *alias = getOutputCP(static_cast<std::int32_t>(o));
    if (isAlias(alias)) unaliasOutput(alias, false);
  }
  if (!prune) return;
  // Running from the back means a removal shifts only entries already visited. The test comes
  // before the decrement, so three outputs are visited as 2, 1, 0 and an empty list never enters
  // the body.
  for (std::size_t o = outputCount(); o-- > 0;) {
    ImaOutputConnectionPoint *alias = getOutputCP(static_cast<std::int32_t>(o));
    if (isAlias(alias) && alias->inputs.empty()) removeOutputConnectionPoint(alias);
  }
  for (std::size_t i = inputCount(); i-- > 0;) {
    ImaInputConnectionPoint *alias = getInputCP(static_cast<std::int32_t>(i));
    if (isAlias(alias) && alias->connectedOutput == nullptr) removeInputConnectionPoint(alias);
  }
}

void ImaTransformAggregate::aliasInput(ImaInputConnectionPoint *memberInput, std::int32_t index) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  if (memberInput == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::aliasInput", kImaTransformAggregateFile,
                   __LINE__);
  // The member input is connected to the alias's output face, so one input alias can feed several
  // member inputs. An ordinary input of the aggregate has no such face and gives error 3.
  ImaOutputConnectionPoint *alias = outputFace(getInputCP(index));
  if (alias == nullptr)
    throw ImaError(3, "The second argument of aliasInput does not correspond to an alias", kImaTransformAggregateFile,
                   __LINE__);
  memberInput->connect(alias);
  // Set only after connect has returned, so a connect that throws leaves the flag as it was. The
  // ways of undoing an alias clear it before they disconnect.
  memberInput->aliasLocked = true;
}

void ImaTransformAggregate::aliasInput(ImaInputConnectionPoint *memberInput, const std::string &name) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  if (memberInput == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::aliasInput", kImaTransformAggregateFile,
                   __LINE__);
  // A name already in use selects the existing point, so aliasing two member inputs under one name
  // makes them share an alias; the index overload then rejects a point that is no alias.
  aliasInput(memberInput, hasInputNamed(name) ? findInputIndex(name) : addInputAlias(memberInput, name));
}

// The member's own point makes the alias through createAlias, and the result is checked for an
// output face before it goes on the list.
std::int32_t ImaTransformAggregate::addInputAlias(ImaInputConnectionPoint *memberInput, const std::string &name) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  DroskSmartPtr<ImaInputConnectionPoint> made(memberInput->createAlias(name));
  if (made.isNull() || outputFace(made.get()) == nullptr)
    throw ImaError(56, "New alias connection point was invalid", kImaTransformAggregateFile, __LINE__);
  addInputCP(made);
  // addInputCP appends, so the new alias is the last entry: with two inputs before, the index
  // returned is 2.
  return static_cast<std::int32_t>(inputCount() - 1);
}

void ImaTransformAggregate::aliasOutput(ImaOutputConnectionPoint *memberOutput, std::int32_t index) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  if (memberOutput == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::aliasOutput", kImaTransformAggregateFile,
                   __LINE__);
  ImaOutputConnectionPoint *alias = getOutputCP(index);
  ImaInputConnectionPoint *side = inputFace(alias);
  if (side == nullptr)
    throw ImaError(3, "The second argument of aliasOutput does not correspond to an alias", kImaTransformAggregateFile,
                   __LINE__);
  // An output alias has a single source, unlike an input alias, which may feed many. The former
  // source is let go without pruning, so the alias keeps its place on the list and its consumers
  // downstream.
  if (side->connectedOutput != nullptr) unaliasOutput(alias, false);
  side->connect(memberOutput);
}

void ImaTransformAggregate::aliasOutput(ImaOutputConnectionPoint *memberOutput, const std::string &name) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  if (memberOutput == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::aliasOutput", kImaTransformAggregateFile,
                   __LINE__);
  aliasOutput(memberOutput, hasOutputNamed(name) ? findOutputIndex(name) : addOutputAlias(memberOutput, name));
}

std::int32_t ImaTransformAggregate::addOutputAlias(ImaOutputConnectionPoint *memberOutput, const std::string &name) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  DroskSmartPtr<ImaOutputConnectionPoint> made(memberOutput->createAlias(name));
  // Mirrors the test in addInputAlias: an output alias is usable only if it has an input side to
  // connect to the member's output.
  if (made.isNull() || inputFace(made.get()) == nullptr)
    throw ImaError(56, "New alias connection point was invalid", kImaTransformAggregateFile, __LINE__);
  addOutputCP(made);
  return static_cast<std::int32_t>(outputCount() - 1);
}

// Returns the alias's own list of fed inputs by reference, not a copy, so it changes as member
// inputs are aliased and unaliased. A caller that undoes aliases while going through it needs a
// copy, as the destructor makes.
const std::vector<ImaInputConnectionPoint *> &ImaTransformAggregate::getInputAlias(ImaInputConnectionPoint *alias) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  if (alias == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::getInputAlias", kImaTransformAggregateFile,
                   __LINE__);
  if (alias->owner != this)
    throw ImaError(55, "Specified connection point is owned by someone else", kImaTransformAggregateFile, __LINE__);
  if (!ima_transform_aggregate::isInputOf(*this, alias))
    throw ImaError(62, "Specified connection point is not really an input connection point of its owner transform",
                   kImaTransformAggregateFile, __LINE__);
  ImaOutputConnectionPoint *face = outputFace(alias);
  if (face == nullptr)
    throw ImaError(56, "Specified connection point is not a valid alias cp", kImaTransformAggregateFile, __LINE__);
  return face->inputs;
}

ImaOutputConnectionPoint *ImaTransformAggregate::getOutputAlias(ImaOutputConnectionPoint *alias) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  if (alias == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::getOutputAlias", kImaTransformAggregateFile,
                   __LINE__);
  if (alias->owner != this)
    throw ImaError(55, "Specified connection point is owned by someone else", kImaTransformAggregateFile, __LINE__);
  if (!ima_transform_aggregate::isOutputOf(*this, alias))
    throw ImaError(62, "Specified connection point is not really an output connection point of its owner transform",
                   kImaTransformAggregateFile, __LINE__);
  ImaInputConnectionPoint *side = inputFace(alias);
  if (side == nullptr)
    throw ImaError(56, "Specified connection point is not a valid alias cp", kImaTransformAggregateFile, __LINE__);
  // Always asks with true, the argument that resolveOutputAlias leaves to its caller under the
  // name nested.
  return side->getConnectedOutput(true);
}

// Accepts an input of a member or, for a pass-through, the input side of one of this aggregate's
// own output aliases. All checks come before the disconnect, so an error leaves the connection as
// it was.
void ImaTransformAggregate::unaliasInput(ImaInputConnectionPoint *memberInput, bool prune) {
  using namespace ima_transform_aggregate;
  if (memberInput == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::unaliasInput", kImaTransformAggregateFile,
                   __LINE__);
  ImaTransform *owner = memberInput->owner;
  if (owner == nullptr)
    throw ImaError(4, "Connection point has no owner transform", kImaTransformAggregateFile, __LINE__);
  if (owner != this && owner->aggregate != this)
    throw ImaError(65, "Connection point owner is not a member of this aggregate", kImaTransformAggregateFile,
                   __LINE__);
  // A pass-through is undone through the input side of its output alias.
  const bool onList = owner == this ? isOutputOf(*this, memberInput) : isInputOf(*owner, memberInput);
  if (!onList)
    throw ImaError(62, "Input connection point passed to unaliasInput is not really an input on its owner transform",
                   kImaTransformAggregateFile, __LINE__);
  ImaOutputConnectionPoint *fed = memberInput->connectedOutput;
  if (fed == nullptr)
    throw ImaError(58, "Specified input connection point is not connected", kImaTransformAggregateFile, __LINE__);
  // An input fed by another member is connected but not aliased, and its connection is not this
  // method's to undo.
  if (fed->owner != this)
    throw ImaError(56, "Input connection point is not aliased to a connection point on its owner's aggregate",
                   kImaTransformAggregateFile, __LINE__);
  if (isOutputOf(*this, fed))
    throw ImaError(62,
                   "Input connection point appears to be connected to output connection point of owner's aggregate "
                   "(this shouldn't be possible)",
                   kImaTransformAggregateFile, __LINE__);
  // Crosses back from the output face that fed the member to the input alias on the aggregate's
  // list, which is the point that pruning would remove.
  ImaInputConnectionPoint *alias = inputFace(fed);
  if (alias == nullptr)
    throw ImaError(56, "connection point does not appear to be a valid alias connection point",
                   kImaTransformAggregateFile, __LINE__);
  memberInput->aliasLocked = false;
  memberInput->disconnect();
  // The alias goes only when nothing uses it on either side. If it feeds two member inputs, the
  // first call with prune leaves it because one entry remains in fed->inputs; the second removes
  // it, provided nothing outside is connected to it.
  if (!prune || !fed->inputs.empty() || alias->connectedOutput != nullptr) return;
  // An operation keeps its primary input.
  const auto *operation = dynamic_cast<const ImaOperation *>(this);
  if (operation != nullptr && operation->getPrimaryInput() == alias) return;
  removeInputConnectionPoint(alias);
}

// Cuts the alias off from its source inside the aggregate. Consumers outside stay connected to the
// alias, and while there are any it is not pruned.
void ImaTransformAggregate::unaliasOutput(ImaOutputConnectionPoint *alias, bool prune) {
  using namespace ima_transform_aggregate;
  if (alias == nullptr)
    throw ImaError(53, "Null pointer passed to ImaTransformAggregate::unaliasOutput", kImaTransformAggregateFile,
                   __LINE__);
  if (alias->owner != this)
    throw ImaError(65, "This aggregate does not own the specified output cp", kImaTransformAggregateFile, __LINE__);
  if (isInputOf(*this, alias))
    throw ImaError(62, "Connection point is not really an output connection point of this aggregate",
                   kImaTransformAggregateFile, __LINE__);
  ImaInputConnectionPoint *side = inputFace(alias);
  if (side == nullptr)
    throw ImaError(56,
                   "The connection point passed to ImaTransformAggregate::unaliasOuptut is not a valid alias "
                   "connection point",
                   kImaTransformAggregateFile, __LINE__);
  side->aliasLocked = false;
  // An alias without a source is accepted and can still be pruned, whereas unaliasInput raises
  // error 58 for an unconnected input.
  if (side->connectedOutput != nullptr) side->disconnect();
  if (!prune || !alias->inputs.empty()) return;
  const auto *operation = dynamic_cast<const ImaOperation *>(this);
  // The operation's primary output stays on the list even when unused, as the primary input does
  // in unaliasInput.
  if (operation != nullptr && operation->getPrimaryOutput() == alias) return;
  removeOutputConnectionPoint(alias);
}

// Follows an output alias inwards to the output that feeds it and reports that output's owner as
// well; nested is handed on to getConnectedOutput.
ImaOutputConnectionPoint *ImaTransformAggregate::resolveOutputAlias(ImaOutputConnectionPoint *alias, bool nested,
                                                                    ImaTransform *&owner) {
  using ima_transform_aggregate::kImaTransformAggregateFile;
  if (alias == nullptr) throw ImaError(4, "NULL output cp", kImaTransformAggregateFile, __LINE__);
  if (alias->owner == nullptr)
    throw ImaError(108, "connection point has null owner", kImaTransformAggregateFile, __LINE__);
  if (alias->owner != this)
    throw ImaError(65, "aggregate does not own the specified cp", kImaTransformAggregateFile, __LINE__);
  ImaInputConnectionPoint *side = inputFace(alias);
  if (side == nullptr)
    throw ImaError(56, "Attempt to traverse alias which isn't an alias", kImaTransformAggregateFile, __LINE__);
  // An alias whose source was undone without pruning is still on the list but leads nowhere, which
  // gets its own error, 57.
  if (side->connectedOutput == nullptr)
    throw ImaError(57, "Alias connection point is not connected on left", kImaTransformAggregateFile, __LINE__);
  ImaOutputConnectionPoint *feeding = side->getConnectedOutput(nested);
  if (feeding == nullptr || feeding->owner == nullptr)
    throw ImaError(108, "output connection point with no owner", kImaTransformAggregateFile, __LINE__);
  // Written only once every check has passed, so the caller's variable keeps its value when an
  // error is raised.
  owner = feeding->owner;
  return feeding;
}
