/*
 * Passes status and change notices from an output to the inputs it feeds, and keeps the list of
 * those inputs. Status lives in the stream data, which is updated when found out of date before
 * its status is trusted. Changes go the other way, downstream through the listed inputs. Unlinking
 * starts at the input's disconnect, while connectInternal and disconnectInternal only edit this
 * side's list.
 */
#include "ImaOutputConnectionPoint.h"

#include <algorithm>
#include <new>

#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaStreamData.h"
#include "ImaTransform.h"

namespace ima_output_connection_point {

const char *const kImaOutputConnectionPointFile = "ImaOutputConnectionPoint";

// Gives an empty text for a point without an owner, so messages about such a point can still be
// built.
std::string ofTransform(const ImaConnectionPoint &point) {
  if (point.owner == nullptr) return "";
  return " of transform " + point.owner->label + "(" + point.owner->className() + ")";
}

}  // namespace ima_output_connection_point

ImaOutputConnectionPoint::ImaOutputConnectionPoint(const std::string &name_) : ImaConnectionPoint(name_) {}

ImaOutputConnectionPoint::~ImaOutputConnectionPoint() {
  // The steps get more forceful: a regular disconnect, then breakLink, then dropping the entry. An
  // input still at the back after the first two is popped, so a refusing input cannot keep the
  // loop going for ever.
  while (!inputs.empty()) {
    ImaInputConnectionPoint *last = inputs.back();
    try {
      removeConnection(last);
    } catch (...) {
    }
    if (!inputs.empty() && inputs.back() == last) last->breakLink();
    // An input that could not even be unlinked must not stop the rest.
    if (!inputs.empty() && inputs.back() == last) inputs.pop_back();
  }
  // Stream data can name another point as its owner; it is then left for that owner to delete.
  if (streamData != nullptr && streamData->owner == this) delete streamData;
  streamData = nullptr;
}

void ImaOutputConnectionPoint::setStatusOK(bool good) {
  if (streamData == nullptr) throwNoStreamData("setStatusOK");
  streamData->setStatusOK(good);
}

void ImaOutputConnectionPoint::setStatusBad(const DroskError &error) {
  if (streamData == nullptr) throwNoStreamData("setStatusBad");
  streamData->setStatusBad(error);
}

void ImaOutputConnectionPoint::invalidateStreamData(bool resetSetup) {
  // Having no stream data is fine here, as there is nothing to invalidate, whereas the status
  // setters above throw.
  if (streamData != nullptr) streamData->invalidate(resetSetup);
}

void ImaOutputConnectionPoint::propagateChange(bool resetSetup, bool invalidateOwn) {
  // A notice may rewire the graph downstream; walk the inputs as they were.
  const std::vector<ImaInputConnectionPoint *> current = inputs;
  for (ImaInputConnectionPoint *input : current) input->changed(resetSetup);
  if (invalidateOwn) invalidateStreamData(resetSetup);
}

void ImaOutputConnectionPoint::ensureStatusOK(const char *operation) {
  // The quick path returns for good stream data. Otherwise the virtual isStatusGood gets a chance
  // to bring things up to date, and the stream data is read again because an override may have
  // changed it. In this class, isStatusGood itself throws ImaError 3 when there is none.
  if (streamData != nullptr) {
    if (streamData->outOfDate) streamData->update();
    if (streamData->statusGood) return;
  }
  isStatusGood();
  if (streamData == nullptr) throwNoStreamData(operation);
  if (streamData->outOfDate) streamData->update();
  if (streamData->statusGood) return;
  DroskError error;
  throw DroskError(getStatusError(error));
}

bool ImaOutputConnectionPoint::isStatusGood() {
  if (streamData == nullptr)
    throw ImaError(3, "ImaOutputConnectionPoint status cannot be deterimed when streamData is NULL",
                   ima_output_connection_point::kImaOutputConnectionPointFile, __LINE__);
  if (streamData->outOfDate) streamData->update();
  return streamData->statusGood;
}

void ImaOutputConnectionPoint::changed(bool resetSetup) { propagateChange(resetSetup, true); }

void ImaOutputConnectionPoint::removeConnection(ImaInputConnectionPoint *input) {
  using namespace ima_output_connection_point;
  if (input == nullptr)
    throw ImaError(4, "NULL pointer passed to removeConnection( ), called for output CP " + name + ofTransform(*this),
                   kImaOutputConnectionPointFile, __LINE__);
  // Only a direct link counts. The list is not edited here; the work is left to the input, so
  // whatever its disconnect throws reaches the caller.
  if (input->getConnectedOutput(false) != this)
    throw ImaError(63,
                   "input CP " + input->name + ofTransform(*input) +
                       " was passed to removeConnection( ) against output CP " + name + ofTransform(*this) +
                       ", but it is not directly connected to this output CP",
                   kImaOutputConnectionPointFile, __LINE__);
  input->disconnect();
}

void ImaOutputConnectionPoint::connectInternal(ImaInputConnectionPoint *input) {
  using namespace ima_output_connection_point;
  if (input == nullptr)
    throw ImaError(4, "NULL pointer passed to ImaOutputConnectionPoint::connectInternal", kImaOutputConnectionPointFile,
                   __LINE__);
  try {
    // A failed push_back leaves the list as it was. Duplicates are not looked for, so the caller
    // must add an input only once.
    inputs.push_back(input);
  } catch (const std::bad_alloc &) {
    throw ImaError(10, "\nCould not add input connection point to collection" + ImaCoreMisc::systemErrorReport(),
                   kImaOutputConnectionPointFile, __LINE__);
  }
}

void ImaOutputConnectionPoint::disconnectInternal(ImaInputConnectionPoint *input) {
  using namespace ima_output_connection_point;
  if (input == nullptr)
    throw ImaError(4, "NULL pointer passed to ImaOutputConnectionPoint::disconnectInternal",
                   kImaOutputConnectionPointFile, __LINE__);
  // Erasing keeps the order of the remaining inputs, which is the order propagateChange notifies
  // them in.
  auto found = std::find(inputs.begin(), inputs.end(), input);
  if (found == inputs.end())
    throw ImaError(63,
                   "Output connection point named \"" + name + "\" was disconnected from input point named \"" +
                       input->name + "\" to which it did not appear to have been connected",
                   kImaOutputConnectionPointFile, __LINE__);
  inputs.erase(found);
}
