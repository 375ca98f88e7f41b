/*
 * Implements what input and output points share: status errors, the caching switch and a printed
 * description. The streamData pointer may be null until isStatusGood has run, so getStatusError
 * and setCaching ask for the status first and then test the pointer again. Where the two roles
 * differ, dynamic_cast finds them, and an alias answers to both.
 */
#include "ImaConnectionPoint.h"

#include <iomanip>
#include <ostream>

#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaInputConnectionPoint.h"
#include "ImaOutputConnectionPoint.h"
#include "ImaStreamData.h"
#include "ImaTransform.h"

namespace ima_connection_point {

const char *const kImaConnectionPointFile = "ImaConnectionPoint";

void printPeer(std::ostream &stream, const ImaConnectionPoint *peer) {
  ImaCoreMisc::printAddress(stream, peer);
  stream << "(" << peer->name << " on " << peer->ownerLabel() << ")";
}

}  // namespace ima_connection_point

ImaConnectionPoint::~ImaConnectionPoint() { streamData = nullptr; }

const char *ImaConnectionPoint::className() const { return ImaCoreMisc::className(typeid(*this)); }

std::string ImaConnectionPoint::ownerLabel() const { return owner == nullptr ? "NULL" : owner->label; }

// The pointer is tested twice because the virtual isStatusGood may set it. Only if it is still
// null does the point report its own error 4 in place of the stream data's status.
DroskError &ImaConnectionPoint::getStatusError(DroskError &out) {
  if (streamData == nullptr) isStatusGood();
  if (streamData != nullptr) return streamData->getStatus(out);
  return noStreamDataError(out);
}

DroskError &ImaConnectionPoint::noStreamDataError(DroskError &out) const {
  out = ImaError(4, "Connection point " + name + " does not currently point to an ImaStreamData object",
                 ima_connection_point::kImaConnectionPointFile, __LINE__);
  return out;
}

// The null pointer is the main message, and a bad status is added as its cause. A DroskError
// raised while asking is swallowed, so the caller still gets the ImaError that names the
// operation.
void ImaConnectionPoint::throwNoStreamData(const char *operation) {
  std::string text = "Connection point " + name + " of type " + className() + " cannot complete function " +
                     operation + "( ), because the cp's stream data object pointer is NULL";
  // The status questions may themselves fail without a stream data; then
  // there is no status message to add.
  try {
    if (!isStatusGood()) {
      DroskError status;
      text += ", because the status is bad:\n" + std::string(getStatusError(status).getMessage());
    }
  } catch (const DroskError &) {
  }
  throw ImaError(4, text, ima_connection_point::kImaConnectionPointFile, __LINE__);
}

void ImaConnectionPoint::setCaching(bool on) {
  if (caching == on) return;
  // Stored before the status question, so code that runs inside isStatusGood already sees the new
  // value.
  caching = on;
  if (streamData == nullptr) {
    // A point that is input and output at once may fail to answer here.
    const bool both = dynamic_cast<ImaInputConnectionPoint *>(this) != nullptr &&
                      dynamic_cast<ImaOutputConnectionPoint *>(this) != nullptr;
    try {
      isStatusGood();
    } catch (const DroskError &) {
      // A plain input or output passes the error on. An alias keeps the flag and goes on without
      // it.
      if (!both) throw;
    }
  }
  if (streamData != nullptr) streamData->setCaching(on);
}

void ImaConnectionPoint::print(std::ostream &stream, const char *prefix) const {
  using namespace ima_connection_point;
  // Continuation lines are indented by the prefix, the name and one space. With no prefix and the
  // name "in" that is 3 blanks, which puts them under the opening bracket.
  const std::string pad = std::string(prefix == nullptr ? "" : prefix) + std::string(name.size() + 1, ' ');
  stream << name << " [addr:";
  ImaCoreMisc::printAddress(stream, this);
  stream << " type:" << className() << " owner:" << ownerLabel()
         << " role:" << (owner == nullptr ? "unknown" : (isInput ? "input-cp" : "output-cp")) << "]\n"
         << pad;
  if (const auto *input = dynamic_cast<const ImaInputConnectionPoint *>(this)) {
    stream << "upstream connection: ";
    if (input->connectedOutput == nullptr)
      stream << "NULL";
    else
      printPeer(stream, input->connectedOutput);
    stream << "\n" << pad;
  }
  if (const auto *output = dynamic_cast<const ImaOutputConnectionPoint *>(this)) {
    stream << "downstream connections: ";
    if (output->inputs.empty()) stream << "NULL\n" << pad;
    for (std::size_t i = 0; i < output->inputs.size(); ++i) {
      // The heading "downstream connections: " is 24 characters long, so later peers line up under
      // the first.
      if (i != 0) stream << std::string(24, ' ');
      printPeer(stream, output->inputs[i]);
      stream << "\n" << pad;
    }
  }
  stream << "stream data: ";
  if (streamData == nullptr)
    stream << "NULL";
  else
    streamData->print(stream, (pad + "     ").c_str());
}
