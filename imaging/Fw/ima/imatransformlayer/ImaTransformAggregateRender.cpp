// The aggregate as a transform of the render: copying, set-up, and the
// requests it passes on to the transforms behind its aliases.
#include <map>
#include <set>

#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaRenderContext.h"
#include "ImaRenderLocalStorage.h"
#include "ImaTransformAggregate.h"
#include "ImaTransformAggregateParts.h"
#include "ImaXySimpleRegion.h"
#include "outputOfRenderedItem.h"

using namespace ima_transform_aggregate_parts;

namespace ima_transform_aggregate_render {

const char *const kImaTransformAggregateRenderFile = "ImaTransformAggregate";

// Serves the entry points that have no work here, because getTile and fillRect hand requests to
// other transforms. As it does not return, determineOp can call it and have no return statement.
[[noreturn]] void neverCalled(const char *entry) {
  throw ImaError(3, std::string("ImaTransformAggregate::") + entry + "( ) should never be called",
                 kImaTransformAggregateRenderFile, __LINE__);
}

// The whole space of an image output as a region; null without a space.
DroskSmartPtr<ImaXyRegion> wholeOf(ImaOutputConnectionPoint *output) {
  auto *image = dynamic_cast<ImaImageOutputCP *>(output);
  if (image == nullptr)
    throw ImaError(54, "Cannot backward transform region for non-image cp", kImaTransformAggregateRenderFile, __LINE__);
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = image->getCoordSpace();
  if (space.isNull()) return DroskSmartPtr<ImaXyRegion>();
  return DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(space));
}

// Sets the flag for the length of a scope.
class Raised {
 public:
  // The destructor lowers the flag on a throw as well as on a return. It sets false and not the
  // earlier value, so setupTransform tests the flag before it makes a guard.
  explicit Raised(bool &flag_) : flag(flag_) { flag = true; }
  ~Raised() { flag = false; }
  Raised(const Raised &) = delete;
  Raised &operator=(const Raised &) = delete;

 private:
  bool &flag;
};

// Calls on the transform behind each output alias, passing over the
// aliases that lead nowhere.
template <class Call>
void forEachProducer(ImaTransformAggregate &aggregate, Call call) {
  // A transform that stands behind two output aliases is called once for each of them. For a
  // pass-through the owner can be the aggregate itself, so the methods that use this must stand
  // being entered again from here.
  for (std::size_t o = 0; o < aggregate.outputCount(); ++o) {
    ImaTransform *owner = nullptr;
    try {
      aggregate.resolveOutputAlias(aggregate.getOutputCP(static_cast<std::int32_t>(o)), false, owner);
    } catch (const DroskError &) {
      continue;
    }
    // Outside the try, so that an error raised by the transform's own work reaches the caller and
    // is not taken for an alias that leads nowhere.
    call(*owner);
  }
}

}  // namespace ima_transform_aggregate_render

// Copies in three passes: clone the members, repeat the connections that feed them, then join the
// output aliases. The reference count starts afresh. Points are matched by the original's names
// and indexes, so the base copy must keep these alike.
ImaTransformAggregate::ImaTransformAggregate(const ImaTransformAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other) {
  requireCopyConstructed();
  std::map<const ImaTransform *, DroskSmartPtr<ImaTransform>> copies;
  for (const DroskSmartPtr<ImaTransform> &member : other.members) {
    const DroskSmartPtr<ImaTransform> copy = member->clone();
    copies[member.get()] = copy;
    add(copy, true);
  }
  // Starts when the members have all been cloned, because a feeder may come later in the list than
  // the member it feeds.
  for (const DroskSmartPtr<ImaTransform> &member : other.members) {
    ImaTransform &copy = *copies[member.get()];
    for (std::size_t i = 0; i < member->inputCount(); ++i) {
      const ImaOutputConnectionPoint *feeding = member->getInputCP(static_cast<std::int32_t>(i))->connectedOutput;
      if (feeding == nullptr) continue;
      ImaInputConnectionPoint *input = copy.getInputCP(static_cast<std::int32_t>(i));
      // An owner that is not among the members is taken to be the original aggregate, whose input
      // alias feeds the member; the alias is then looked up in the copy by name.
      const auto source = copies.find(feeding->owner);
      if (source == copies.end())
        aliasInput(input, feeding->name);
      else
        input->connect(source->second, feeding->name);
    }
  }
  for (std::size_t o = 0; o < other.outputCount(); ++o) {
    ImaInputConnectionPoint *side = inputFace(other.getOutputCP(static_cast<std::int32_t>(o)));
    if (side == nullptr || side->connectedOutput == nullptr) continue;
    const ImaOutputConnectionPoint *feeding = side->connectedOutput;
    ImaOutputConnectionPoint *alias = getOutputCP(static_cast<std::int32_t>(o));
    // A pass-through: the output alias is fed straight from an input alias. Connecting to feeding
    // itself would tie the copy to the original, so the inner face of the copy's own input of that
    // name is used.
    if (feeding->owner == &other) {
      inputFace(alias)->connect(outputFace(getInputCP(findInputIndex(feeding->name))));
      continue;
    }
    const auto source = copies.find(feeding->owner);
    if (source != copies.end())
      aliasOutput(source->second->getOutputCP(source->second->findOutputIndex(feeding->name)), alias->name);
  }
}

// A subclass that does not override this is cloned as a plain aggregate, without its own part.
DroskSmartPtr<ImaTransform> ImaTransformAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaTransformAggregate(*this));
}

void ImaTransformAggregate::inputChanged(ImaInputConnectionPoint *input, bool resetSetup) {
  ImaTransform::inputChanged(input, resetSetup);
  ImaOutputConnectionPoint *alias = outputFace(input);
  if (alias == nullptr) return;
  const std::vector<ImaInputConnectionPoint *> fed = alias->inputs;
  for (ImaInputConnectionPoint *member : fed) member->changed(resetSetup);
}

void ImaTransformAggregate::invalidate(bool resetSetup) {
  ImaTransform::invalidate(resetSetup);
  // The copied list holds references, which keeps the members alive and the loop valid even if a
  // call changes the group.
  const std::vector<DroskSmartPtr<ImaTransform>> current = members;
  for (const DroskSmartPtr<ImaTransform> &member : current) {
    if (!member->isSetUp()) continue;
    member->invalidate(resetSetup);
    if (!beingDestroyed) memberChanged(member.get());
  }
}

// The status is drawn from what feeds the output aliases or, without outputs, from the last
// transforms on the paths that leave the input aliases. One good end is enough. With neither
// inputs nor outputs the status is good.
void ImaTransformAggregate::setupTransform() {
  using ima_transform_aggregate_render::kImaTransformAggregateRenderFile;
  // A call that comes back here while members are being asked returns at once and leaves the
  // status to the outer call.
  if (settingUp) return;
  const ima_transform_aggregate_render::Raised guard(settingUp);
  const std::string self = label + "(" + className() + ")";
  bool good = false;
  std::string message;
  std::uint32_t code = 1;
  if (outputCount() > 0) {
    // A later message replaces an earlier one. With the first alias unconnected, the second bad
    // and the third good, the status is cleared; without the third it is set with code 123 and the
    // second's text.
    for (std::size_t o = 0; o < outputCount(); ++o) {
      ImaOutputConnectionPoint *alias = getOutputCP(static_cast<std::int32_t>(o));
      ImaInputConnectionPoint *side = inputFace(alias);
      if (side == nullptr) continue;
      ImaOutputConnectionPoint *feeding = side->connectedOutput;
      if (feeding == nullptr) {
        message = "No input connection for outgoing alias " + alias->name + " on " + self;
        code = 57;
      } else if (feeding->isStatusGood()) {
        good = true;
      } else {
        DroskError status;
        message = "Bad status for outgoing alias " + alias->name + " on " + self + "\n" +
                  feeding->getStatusError(status).getMessage();
        code = 123;
      }
    }
  } else if (inputCount() > 0) {
    // The transforms at the ends of the paths that leave the input aliases.
    std::vector<ImaTransform *> ends;
    std::set<ImaTransform *> seen;
    std::vector<ImaTransform *> work;
    for (std::size_t i = 0; i < inputCount(); ++i)
      if (ImaOutputConnectionPoint *alias = outputFace(getInputCP(static_cast<std::int32_t>(i))))
        for (ImaInputConnectionPoint *member : alias->inputs)
          if (member->owner != nullptr && member->owner != this) work.push_back(member->owner);
    while (!work.empty()) {
      ImaTransform *current = work.back();
      work.pop_back();
      // A transform reached by two paths is followed once. Without this test a loop of connections
      // would keep the walk going for ever.
      if (!seen.insert(current).second) continue;
      if (current->outputCount() == 0) {
        ends.push_back(current);
        continue;
      }
      for (std::size_t o = 0; o < current->outputCount(); ++o)
        for (ImaInputConnectionPoint *consumer : current->getOutputCP(static_cast<std::int32_t>(o))->inputs)
          if (consumer->owner != nullptr && consumer->owner != this) work.push_back(consumer->owner);
    }
    // A path that stops at a member with unconnected outputs adds no end, so the list can be
    // empty; nothing is then known to be bad.
    good = ends.empty();
    for (ImaTransform *end : ends) {
      if (end->isStatusGood()) {
        good = true;
        continue;
      }
      DroskError status;
      message = "Bad status for transform " + self + "\n" + end->getStatusError(status).getMessage();
      code = 123;
    }
  } else {
    good = true;
  }
  if (good)
    clearStatus();
  else
    setStatus(ImaError(code, message, kImaTransformAggregateRenderFile, __LINE__));
}

DroskSmartPtr<ImaImageOp> ImaTransformAggregate::determineOp(const ImaTileId &, std::int32_t) {
  ima_transform_aggregate_render::neverCalled("determineOp");
}

void ImaTransformAggregate::computeData(ImaRenderedItem *, ImaRenderedItem *) {
  ima_transform_aggregate_render::neverCalled("computeData");
}

void ImaTransformAggregate::genTile(const DroskSmartPtr<ImaTile> &, const DroskSmartPtr<ImaImageRequestDesc> &) {
  ima_transform_aggregate_render::neverCalled("genTile");
}

void ImaTransformAggregate::genRect(const DroskSmartPtr<ImaRectBuffer> &,
                                   const DroskSmartPtr<ImaImageRequestDesc> &) {
  ima_transform_aggregate_render::neverCalled("genRect");
}

// The region passed in is not used: whatever part of an output is wanted, the whole of the
// producer's image is named as needed.
DroskSmartPtr<ImaXyRegion> ImaTransformAggregate::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &,
                                                                          std::int32_t outputIndex,
                                                                          std::int32_t inputIndex) {
  getOutputCP(outputIndex);
  ImaOutputConnectionPoint *feeding = getInputCP(inputIndex)->getConnectedOutput(true);
  // Null stands both for an unconnected input and, from wholeOf, for a producer without a
  // coordinate space.
  if (feeding == nullptr) return DroskSmartPtr<ImaXyRegion>();
  return ima_transform_aggregate_render::wholeOf(feeding);
}

DroskSmartPtr<ImaXyRegion> ImaTransformAggregate::forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &,
                                                                         std::int32_t inputIndex,
                                                                         std::int32_t outputIndex) {
  getInputCP(inputIndex);
  return ima_transform_aggregate_render::wholeOf(getOutputCP(outputIndex));
}

ImaTransform *ImaTransformAggregate::ownerOfItem(const ImaRenderedItem *item) {
  using ima_transform_aggregate_render::kImaTransformAggregateRenderFile;
  ImaTransform *owner = outputOfRenderedItem(item)->owner;
  if (owner == nullptr)
    throw ImaError(108, "output connection point's owner ptr is NULL", kImaTransformAggregateRenderFile, __LINE__);
  // With itself as owner, getTile would call itself without end.
  if (owner == this)
    throw ImaError(68, "Aggregate did not expect to be owner of rendered item's connection point",
                   kImaTransformAggregateRenderFile, __LINE__);
  return owner;
}

void ImaTransformAggregate::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                                 ImaSmartRenderedItemVector &dependencies) {
  ownerOfItem(item.get())->prepareInputsForItem(item, dependencies);
}

DroskSmartPtr<ImaTile> ImaTransformAggregate::getTile(const DroskSmartPtr<ImaTile> &tile,
                                                      const DroskSmartPtr<ImaImageRequestDesc> &request) {
  return ownerOfItem(tile.get())->getTile(tile, request);
}

// Passes on the real output behind the alias. The true argument matters: unlike cloneForRender,
// this method has no branch for an owner that is the aggregate itself.
bool ImaTransformAggregate::fillRect(const DroskSmartPtr<ImaRectBuffer> &buffer, ImaImageOutputCP *output,
                                     const DroskSmartPtr<ImaImageRequestDesc> &request, bool allowTileCopy) {
  ImaTransform *owner = nullptr;
  auto *found = dynamic_cast<ImaImageOutputCP *>(resolveOutputAlias(output, true, owner));
  if (found == nullptr)
    throw ImaError(54, "fillRect called for non-image data connection?",
                   ima_transform_aggregate_render::kImaTransformAggregateRenderFile, __LINE__);
  return owner->fillRect(buffer, found, request, allowTileCopy);
}

ImaOutputConnectionPoint *ImaTransformAggregate::outsideProducer(ImaInputConnectionPoint &alias) {
  using ima_transform_aggregate_render::kImaTransformAggregateRenderFile;
  ImaOutputConnectionPoint *producer = alias.connectedOutput;
  if (producer == nullptr)
    throw ImaError(58, "input not connected during clone for render", kImaTransformAggregateRenderFile, __LINE__);
  if (producer->owner == nullptr)
    throw ImaError(68, "output cp has no owner transform pointer", kImaTransformAggregateRenderFile, __LINE__);
  return producer;
}

// Adds no clone of the aggregate: downstream goes through unchanged to the transform behind the
// alias. The requester becomes this aggregate, which lets a neighbouring aggregate tell inside
// from outside in its turn.
void ImaTransformAggregate::cloneForRender(const std::string &outputName, ImaInputConnectionPoint *downstream,
                                           ImaTransform *requester) {
  using ima_transform_aggregate_render::kImaTransformAggregateRenderFile;
  if (requester == nullptr)
    throw ImaError(4, "Transform which called cloneForRender( ) did not supply a pointer to itself",
                   kImaTransformAggregateRenderFile, __LINE__);
  // The requester's own group tells the direction. A member asks for what lies beyond an input
  // alias, and outputName is then that alias's name; for another requester it names an output
  // alias.
  if (requester->aggregate == this) {
    // From inside, through an input alias.
    ImaOutputConnectionPoint *producer = outsideProducer(*getInputCP(findInputIndex(outputName)));
    producer->owner->cloneForRender(producer->name, downstream, this);
    return;
  }
  ImaTransform *owner = nullptr;
  ImaOutputConnectionPoint *feeding = resolveOutputAlias(getOutputCP(findOutputIndex(outputName)), false, owner);
  if (owner != this) {
    owner->cloneForRender(feeding->name, downstream, this);
    return;
  }
  // A pass-through: the producer outside its input alias.
  ImaInputConnectionPoint *alias = inputFace(feeding);
  if (alias == nullptr)
    throw ImaError(10, "Connection point should have been an alias connection point, but it wasn't",
                   kImaTransformAggregateRenderFile, __LINE__);
  ImaOutputConnectionPoint *producer = outsideProducer(*alias);
  producer->owner->cloneForRender(producer->name, downstream, this);
}

// Takes the same two directions as cloneForRender, but without an output name, so from inside it
// goes to the producers of all inputs. Unconnected inputs are skipped here, where cloneForRender
// throws.
void ImaTransformAggregate::clearClonePtr(ImaTransform *requester) {
  if (requester == nullptr)
    throw ImaError(4, "Transform which called clearClonePtr( ) did not supply a pointer to itself",
                   ima_transform_aggregate_render::kImaTransformAggregateRenderFile, __LINE__);
  // The aggregate itself is never cloned, so it holds no clone to forget.
  if (requester->aggregate == this || requester == this) {
    // The aggregate is its own requester when forEachProducer below resolves a pass-through to it.
    // Going out through the inputs ends that call; the other branch would enter forEachProducer
    // again without end.
    for (std::size_t i = 0; i < inputCount(); ++i) {
      ImaOutputConnectionPoint *producer = getInputCP(static_cast<std::int32_t>(i))->connectedOutput;
      if (producer != nullptr && producer->owner != nullptr) producer->owner->clearClonePtr(this);
    }
    return;
  }
  ima_transform_aggregate_render::forEachProducer(*this, [&](ImaTransform &owner) { owner.clearClonePtr(this); });
}

void ImaTransformAggregate::preRender(const DroskSmartPtr<ImaRenderContext> &context) {
  // Several paths may bring the call here more than once. A repeat with the same context does
  // nothing; another context is an error, as a render is already under way.
  if (isRendering()) {
    const DroskSmartPtr<ImaRenderLocalStorage> storage = getRenderLocalStorage();
    if (storage.isNull() || storage->getRenderContext().get() != context.get())
      throw ImaError(8,
                     "preRender() called with different render context when transform thinks it is already rendering",
                     ima_transform_aggregate_render::kImaTransformAggregateRenderFile, __LINE__);
    return;
  }
  // Comes before the walk, since a pass-through can lead forEachProducer back to this method, and
  // the test above must then find the aggregate rendering.
  ImaTransform::preRender(context);
  ima_transform_aggregate_render::forEachProducer(*this, [&](ImaTransform &owner) { owner.preRender(context); });
}

void ImaTransformAggregate::postRender() {
  if (!isRendering()) return;
  // Comes before the walk, so that a second arrival, by another alias or a pass-through, finds the
  // aggregate no longer rendering and stops.
  ImaTransform::postRender();
  ima_transform_aggregate_render::forEachProducer(*this, [](ImaTransform &owner) { owner.postRender(); });
}
