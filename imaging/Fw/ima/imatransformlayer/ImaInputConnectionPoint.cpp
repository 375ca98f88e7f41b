#include "ImaInputConnectionPoint.h"

#include <atomic>

#include "ImaAliasConnectionPoint.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaStreamData.h"
#include "ImaTransform.h"

namespace ima_input_connection_point {

const char *const kImaInputConnectionPointFile = "ImaInputConnectionPoint";

// Constant-initialised: off at start, without start-up code.
std::atomic<bool> crossAggregateAllowed{false};

const char *const kSameOwner =
    "An attempt is being made to connect two connection points which are owned by the same transform.  This is "
    "only legal when creating a \"NULL\" alias across the inside of an aggregate, in which case the connection "
    "point against which ImaInputConnectionPoint::connect( ) must be called is an OUTPUT connection point of the "
    "aggregate AND the connection point passed to the connect call must be an INPUT connection point on the "
    "aggregate (this is all legal, because alias connection points are derived from compatible pairs of input "
    "and output connection points).  The connection between the connection points \"";
const char *const kNormalNotInput =
    "When connecting two transforms as part of a normal connection (as opposed to an alias operation), the "
    "connection point against which ImaInputConnectionPoint::connect( ) is called must be an INPUT of its owner "
    "transform.  The connection between the output connection point \"";
const char *const kNormalNotOutput =
    "When connecting two transforms as part of a normal connection (as opposed to an alias operation), the "
    "connection point passed to the call to ImaInputConnectionPoint::connect( ) must be an OUTPUT of its owner "
    "transform.  The connection between the input connection point \"";
const char *const kAggregateOutputToMember =
    "An attempt is being made to connect an output connection point of an aggregate to a connection point of "
    "atransform in that aggregate.  This is only legal when creating an output alias on the aggregate, in which "
    "case the call to ImaInputConnectionPoint::connect( ) must be made against the connection point of the "
    "aggregate, NOT the connection point of the transform in the aggregate (as happened in this case).  The "
    "connection between connection point \"";
const char *const kAggregateInputToMemberOutput =
    "An attempt is being made to connect an input connection point of an aggregate to an output connection point "
    "of atransform in that aggregate.  This is not legal. The only legal connections to an aggregate's inputs "
    "which can be initiated by a connection point of a transform inside the aggregate (as happened in this  "
    "case), are input aliases, in which case the connection point of the transform in the aggregate must be an "
    "input for that transform (NOT an output as in this case). The connection between the output connection "
    "point \"";
const char *const kAggregateInputToMember =
    "An attempt is being made to connect a connection point of a transform to an input connection point of that "
    "transform's aggregate.  This is only legal when creating an input alias on the aggregate, in which case the "
    "call to ImaInputConnectionPoint::connect( ) must be made against an input connection point of the "
    "transform, NOT an input connection point of the aggregate.  When a connect call is made against an input of "
    "an aggregate (as was true in this case), it must be in an attempt to connect that input to something "
    "outside the aggregate.  The connection between the input \"";
const char *const kAggregateOutputToMemberInput =
    "An attempt is being made to connect an input connection point of a transform to an output connection point "
    "of that transform's aggregate.  This is not legal. The only legal connections to an output alias of an "
    "aggregate are connections to inputs of transforms which are outside the aggregate OR connections to outputs "
    "of transforms which are inside the aggregate.  These latter types of connections, which represent output "
    "aliases, are created by calling ImaInputConnectionPoint::connect against the output connection point of the "
    "aggregate (the output connection point is an alias connection point, so it is also derived from "
    "ImaInputConnectionPoint).  In this case, connect( ) _was_ called against the output of an aggregate, but the "
    "connection point passed into the call was NOT an output connection point.  The connection between the "
    "output \"";
const char *const kRejected = "\" has been rejected.";

std::string inQuotes(const std::string &text) { return "\"" + text + "\""; }

// The tail of the member/aggregate rejections: both names and labels, then
// the aggregate's label once more.
std::string aggregateTail(const ImaInputConnectionPoint &in, const ImaOutputConnectionPoint &out,
                          const char *inKind, const char *outKind, const char *relation) {
  return in.name + "\" of the " + inKind + " labeled \"" + in.ownerLabel() + "\" and the " + outKind + " \"" +
         out.name + "\" of the " + (inKind[0] == 't' ? "aggregate" : "transform") + " labeled \"" +
         out.ownerLabel() + "\" " + relation + " \"" + in.ownerLabel() + kRejected;
}

}  // namespace ima_input_connection_point

ImaInputConnectionPoint::ImaInputConnectionPoint(const std::string &name_) : ImaConnectionPoint(name_) {}

ImaInputConnectionPoint::~ImaInputConnectionPoint() {
  aliasLocked = false;
  breakLink();
  upstreamOwner.release();
}

void ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(bool allowed) {
  ima_input_connection_point::crossAggregateAllowed.store(allowed);
}

bool ImaInputConnectionPoint::crossAggregateConnectionsAllowed() {
  return ima_input_connection_point::crossAggregateAllowed.load();
}

bool ImaInputConnectionPoint::isCompatible(const ImaOutputConnectionPoint *output) const {
  if (output == nullptr)
    throw ImaError(4, "Null input argument", ima_input_connection_point::kImaInputConnectionPointFile, __LINE__);
  return valueType() == output->valueType();
}

void ImaInputConnectionPoint::checkCompatible(const ImaOutputConnectionPoint *output) const {
  if (isCompatible(output)) return;
  throw ImaError(50,
                 "Input connection point named \"" + name + "\" whose data type is \"" + valueType().name() +
                     "\" is not compatible with output connection point \"" + output->name +
                     "\" whose data type is \"" + output->valueType().name() + "\"",
                 ima_input_connection_point::kImaInputConnectionPointFile, __LINE__);
}

void ImaInputConnectionPoint::setStreamData(ImaStreamData *data) {
  if (streamData != nullptr && caching) streamData->setCaching(false);
  streamData = data;
  if (streamData != nullptr && caching) streamData->setCaching(true);
}

bool ImaInputConnectionPoint::isStatusGood() {
  return connectedOutput != nullptr && connectedOutput->isStatusGood();
}

DroskError &ImaInputConnectionPoint::getStatusError(DroskError &out) {
  try {
    if (streamData != nullptr) return streamData->getStatus(out);
    if (ImaOutputConnectionPoint *resolved = getConnectedOutput(true)) return resolved->getStatusError(out);
    if (connectedOutput != nullptr) return connectedOutput->getStatusError(out);
  } catch (const DroskError &error) {
    out = error;
    return out;
  }
  out = ImaError(67,
                 "Input " + name + " of transform " + ownerLabel() + "(" +
                     (owner == nullptr ? "NULL" : owner->className()) + ") is not connected",
                 ima_input_connection_point::kImaInputConnectionPointFile, __LINE__);
  return out;
}

void ImaInputConnectionPoint::changed(bool resetSetup) {
  if (owner != nullptr) owner->inputChanged(this, resetSetup);
}

ImaOutputConnectionPoint *ImaInputConnectionPoint::connect(ImaOutputConnectionPoint *output) {
  using namespace ima_input_connection_point;
  if (output == nullptr)
    throw ImaError(4,
                   "NULL connection point passed to connect() against " + inQuotes(name) + " of transform " +
                       inQuotes(ownerLabel()),
                   kImaInputConnectionPointFile, __LINE__);
  if (aliasLocked || owner == nullptr || owner->isRendering())
    throw ImaError(59,
                   "Cannot change connection information for cp named " + inQuotes(name) + " of transform " +
                       inQuotes(ownerLabel()),
                   kImaInputConnectionPointFile, __LINE__);
  checkCompatible(output);
  ImaTransform *outOwner = output->owner;
  if (outOwner == nullptr)
    throw ImaError(4, "Output connection point named " + inQuotes(output->name) + " has no owner transform",
                   kImaInputConnectionPointFile, __LINE__);
  ImaTransform *inOwner = owner;
  if (inOwner == outOwner) {
    // Only the pass-through across the inside of an aggregate.
    if (isInput || !output->isInput)
      throw ImaError(68,
                     kSameOwner + name + "\" and \"" + output->name + "\" of the transform labeled \"" +
                         inOwner->label + kRejected,
                     kImaInputConnectionPointFile, __LINE__);
  } else if (!crossAggregateConnectionsAllowed()) {
    if (inOwner->aggregate == outOwner->aggregate) {
      if (!isInput)
        throw ImaError(62,
                       kNormalNotInput + name + "\" of the transform labeled \"" + inOwner->label +
                           "\" and the connection point \"" + output->name + "\" of the transform labeled \"" +
                           outOwner->label + kRejected,
                       kImaInputConnectionPointFile, __LINE__);
      if (output->isInput)
        throw ImaError(62,
                       kNormalNotOutput + name + "\" of the transform labeled \"" + inOwner->label +
                           "\" and the input connection point \"" + output->name + "\" of the transform labeled \"" +
                           outOwner->label + kRejected,
                       kImaInputConnectionPointFile, __LINE__);
    } else if (outOwner == inOwner->aggregate) {
      if (!output->isInput)
        throw ImaError(62,
                       kAggregateOutputToMember + aggregateTail(*this, *output, "transform", "output connection point",
                                                                "who happens to contain the transform"),
                       kImaInputConnectionPointFile, __LINE__);
      if (!isInput)
        throw ImaError(
            62,
            kAggregateInputToMemberOutput + aggregateTail(*this, *output, "transform", "input connection point",
                                                          "who happens to contain the transform"),
            kImaInputConnectionPointFile, __LINE__);
    } else if (inOwner == outOwner->aggregate) {
      if (isInput)
        throw ImaError(62,
                       kAggregateInputToMember + aggregateTail(*this, *output, "aggregate", "connection point",
                                                               "who happens to reside in the aggregate"),
                       kImaInputConnectionPointFile, __LINE__);
      if (output->isInput)
        throw ImaError(
            62,
            kAggregateOutputToMemberInput + aggregateTail(*this, *output, "aggregate", "input connection point",
                                                          "who happens to reside in the aggregate"),
            kImaInputConnectionPointFile, __LINE__);
    } else {
      throw ImaError(61,
                     "The connection between the connection point named " + inQuotes(name) +
                         " of the transform labeled " + inQuotes(inOwner->label) + " and the connection point named " +
                         inQuotes(output->name) + " of the transform labeled " + inQuotes(outOwner->label) +
                         " is illegal, because the transforms do not belong to the same transform aggregate",
                     kImaInputConnectionPointFile, __LINE__);
    }
  }
  const bool upstreamIsOwnAggregate = outOwner == inOwner->aggregate;
  changed(true);
  DroskSmartPtr<ImaTransform> previous = upstreamOwner;
  if (connectedOutput != nullptr) connectedOutput->disconnectInternal(this);
  connectedOutput = output;
  if (outOwner == inOwner || upstreamIsOwnAggregate)
    upstreamOwner.release();
  else
    upstreamOwner = outOwner;
  try {
    output->connectInternal(this);
  } catch (...) {
    // The old connection is gone already: leave the input unconnected
    // rather than pointing at an output that does not list it.
    connectedOutput = nullptr;
    upstreamOwner.release();
    setStreamData(nullptr);
    throw;
  }
  setStreamData(output->streamData);
  return output;
}

ImaOutputConnectionPoint *ImaInputConnectionPoint::connect(const DroskSmartPtr<ImaTransform> &source,
                                                           const std::string &outputName) {
  if (source.isNull())
    throw ImaError(4,
                   "NULL transform pointer passed to connect() call along with output connection point name \"" +
                       outputName + "\"",
                   ima_input_connection_point::kImaInputConnectionPointFile, __LINE__);
  return connect(source->getOutputCP(source->findOutputIndex(outputName)));
}

void ImaInputConnectionPoint::breakLink() noexcept {
  try {
    DroskSmartPtr<ImaTransform> kept = upstreamOwner;
    upstreamOwner.release();
    ImaOutputConnectionPoint *old = connectedOutput;
    connectedOutput = nullptr;
    if (old != nullptr) old->disconnectInternal(this);
    setStreamData(nullptr);
  } catch (...) {
  }
}

void ImaInputConnectionPoint::disconnect() {
  if (connectedOutput == nullptr) return;
  if (aliasLocked || owner == nullptr || owner->isRendering())
    throw ImaError(60,
                   "Input connection point named \"" + name +
                       "\" or its owner transform was not in a state where disconnect() is allowed",
                   ima_input_connection_point::kImaInputConnectionPointFile, __LINE__);
  breakLink();
  changed(true);
}

ImaOutputConnectionPoint *ImaInputConnectionPoint::getConnectedOutput(bool resolveAliases) {
  ImaOutputConnectionPoint *current = connectedOutput;
  if (!resolveAliases) return current;
  while (current != nullptr && dynamic_cast<ImaAliasConnectionPoint *>(current) != nullptr) {
    auto *alias = dynamic_cast<ImaInputConnectionPoint *>(current);
    if (alias == nullptr)
      throw ImaError(3,
                     std::string("Alias connection point class \"") + current->className() +
                         "\" is not valid, because it is not derived from an input cp class",
                     ima_input_connection_point::kImaInputConnectionPointFile, __LINE__);
    if (alias->owner != nullptr && !alias->isInput) alias->owner->isStatusGood();
    current = alias->connectedOutput;
  }
  return current;
}

ImaImageOutputCP *ImaInputConnectionPoint::getConnectedImageOutput(bool resolveAliases) {
  return dynamic_cast<ImaImageOutputCP *>(getConnectedOutput(resolveAliases));
}

bool ImaInputConnectionPoint::isUpstreamEnabled() const {
  const ImaInputConnectionPoint *point = this;
  while (point->upstreamEnabled) {
    const ImaOutputConnectionPoint *output = point->connectedOutput;
    if (output == nullptr) return false;
    if (!output->isInput) return true;
    point = dynamic_cast<const ImaInputConnectionPoint *>(output);
    if (point == nullptr) return false;
  }
  return false;
}
