/*
 * Builds an output image band by band from up to four inputs. setupTransform turns the attributes
 * into two parallel lists, bandList and inputList, checks each entry against the connected inputs,
 * and derives the output's coordinate space, colour space and data organisation from the inputs in
 * use. determineOp reads the same lists for each tile, so it depends on a set-up that ended with
 * clearStatus. Problems with the selection or the inputs are recorded as a status followed by an
 * early return; only a missing primary image output throws.
 */
#include "ImaChannelSelectOperation.h"

#include <sstream>
#include <string>

#include "ImaChannelSelectOp.h"
#include "ImaError.h"
#include "ImaGenericColorSpace.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXyCoordSpace.h"
#include "declareAttribute.h"
#include "declareColorSpaceAttribute.h"
#include "getAttributeValue.h"

namespace ima_channel_select_operation {

const char *const kImaChannelSelectOperationFile = "ImaChannelSelectOperation";

DroskSmartPtr<ImaTransform> makeChannelSelect() {
  return DroskSmartPtr<ImaTransform>(new ImaChannelSelectOperation());
}

// Constructed during static initialisation, tying the class name and the short name to the factory
// function.
const ImaTransformFactoryEntry ImaChannelSelectOperationRegistryEntry("ImaChannelSelectOperation", "ChannelSelect", 2,
                                                                      10, makeChannelSelect);

// Goes through the stream operator of ImaValue, so widths and heights can be joined into the
// status messages.
std::string text(const ImaValue &value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace ima_channel_select_operation

using ima_channel_select_operation::kImaChannelSelectOperationFile;

// The base creates "in1" as connection point 0, and the loop adds the other three in order, so
// index i in inputList and in getInputCP means "in" followed by i + 1. That order must stay as it
// is. A null argument leaves its point unconnected, which setupTransform skips under "allBands".
ImaChannelSelectOperation::ImaChannelSelectOperation(const DroskSmartPtr<ImaTransform> &in1,
                                                     const DroskSmartPtr<ImaTransform> &in2,
                                                     const DroskSmartPtr<ImaTransform> &in3,
                                                     const DroskSmartPtr<ImaTransform> &in4)
    : ImaPointOperation("in1", "out") {
  declareAttribute<bool>("copy", false, this);
  declareAttribute<bool>("allBands", true, this);
  declareAttribute<bool>("ignoreSize", false, this);
  declareColorSpaceAttribute("colorSpace", ConstDroskSmartPtr<ImaColorSpace>(), this);
  declareAttribute<std::vector<int>>("bands", std::vector<int>(), this);
  declareAttribute<std::vector<int>>("inputs", std::vector<int>(), this);
  for (const char *name : {"in2", "in3", "in4"})
    addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP(name)));
  const DroskSmartPtr<ImaTransform> given[kInputs] = {in1, in2, in3, in4};
  for (std::int32_t i = 0; i < kInputs; ++i)
    if (!given[i].isNull()) connect(i, given[i], 0);
}

// DroskRefCount and ImaTransform are virtual bases, so this class has to initialise them itself;
// the count starts afresh and is not copied. bandList and inputList are not copied either: they
// are empty in the new object until its own setupTransform fills them from the attributes.
ImaChannelSelectOperation::ImaChannelSelectOperation(const ImaChannelSelectOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPointOperation(other) {}

ImaChannelSelectOperation::~ImaChannelSelectOperation() = default;

DroskSmartPtr<ImaTransform> ImaChannelSelectOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaChannelSelectOperation(*this));
}

// Clearing "allBands" matters as much as setting the lists, because setupTransform discards both
// lists while that attribute is true. The new selection reaches selectedBands() and determineOp
// only through the next setupTransform.
void ImaChannelSelectOperation::select(const std::vector<int> &bands, const std::vector<int> &inputs) {
  findSimpleAttribute<bool>(this, "allBands")->setValue(false);
  findSimpleAttribute<std::vector<int>>(this, "bands")->setValue(bands);
  findSimpleAttribute<std::vector<int>>(this, "inputs")->setValue(inputs);
}

void ImaChannelSelectOperation::setupTransform() {
  using ima_channel_select_operation::text;
  const std::string self = label + "(" + className() + ")";
  if (getPrimaryImageOutput() == nullptr)
    throw ImaError(3,
                   "default implementation of ImaOperation::setupTransform requires that the primary output be an "
                   "ImaImageOutputCP",
                   kImaChannelSelectOperationFile, 127);
  const std::vector<int> &bands = getAttributeValue<std::vector<int>>(this, "bands");
  const std::vector<int> &inputs = getAttributeValue<std::vector<int>>(this, "inputs");
  bandList.assign(bands.begin(), bands.end());
  // An entry missing from a shorter input list counts as input 0.
  inputList.assign(bands.size(), 0);
  // Surplus inputs are ignored and missing ones stay 0: bands {2, 0, 1} with inputs {1} gives
  // inputList {1, 0, 0}.
  for (std::size_t j = 0; j < bands.size() && j < inputs.size(); ++j) inputList[j] = inputs[j];
  // Replaces whatever the attributes listed. With three bands on "in1", one on "in3" and nothing
  // else connected, bandList becomes {0, 1, 2, 0} and inputList {0, 0, 0, 2}.
  if (getAttributeValue<bool>(this, "allBands")) {
    bandList.clear();
    inputList.clear();
    for (std::int32_t m = 0; m < kInputs; ++m) {
      auto *input = dynamic_cast<ImaImageInputCP *>(getInputCP(m));
      // An unconnected point is simply passed over, so the test for a connection comes before the
      // test of the status; a connected input with a bad status ends the set-up instead.
      if (input == nullptr || input->getConnectedImageOutput(true) == nullptr) continue;
      if (!input->isStatusGood()) {
        DroskError error;
        setStatus(input->getStatusError(error));
        return;
      }
      for (std::int32_t b = 0; b < input->numBands(); ++b) {
        bandList.push_back(b);
        inputList.push_back(m);
      }
    }
  }
  const auto n = static_cast<std::int32_t>(bandList.size());
  // Past this point inputList[0] exists, and once the entries below are checked the main loop
  // meets at least one input, so firstOrg and coords are set when they are used.
  if (n == 0) {
    setStatus(ImaError(600, "No bands are selected in transform " + self, kImaChannelSelectOperationFile, 156));
    return;
  }
  // Every entry is checked, not only the leading run from one input: an
  // entry naming no input would leave its output band unwritten.
  for (const std::int32_t i : inputList)
    if (i < 0 || i >= kInputs) {
      setStatus(ImaError(600,
                         "Band selection includes an invalid input CP number " + std::to_string(i) + " for " +
                             std::to_string(kInputs) + " connection points in transform " + self,
                         kImaChannelSelectOperationFile, 169));
      return;
    }
  bool oneInput = true;
  for (const std::int32_t i : inputList) oneInput = oneInput && i == inputList[0];

  // The reference input is the lowest-numbered one in use, not the one named first in the list:
  // inputs {2, 0} take type, size and data organisation from input 0.
  ImaImageInputCP *first = nullptr;
  ImaDataType type;
  ImaValue width, height;
  DroskSmartPtr<ImaXyCoordSpace> coords;
  double low = 0, high = 0;
  ConstDroskSmartPtr<ImaDataOrg> firstOrg;
  const bool ignoreSize = getAttributeValue<bool>(this, "ignoreSize");
  for (std::int32_t i = 0; i < kInputs; ++i) {
    bool occurs = false;
    for (const std::int32_t m : inputList) occurs = occurs || m == i;
    // An input that no entry names is not examined, so its status, type and size cannot make the
    // set-up fail.
    if (!occurs) continue;
    auto *input = dynamic_cast<ImaImageInputCP *>(getInputCP(i));
    if (input == nullptr || !input->isStatusGood()) {
      DroskError error;
      setStatus(getInputCP(i)->getStatusError(error));
      return;
    }
    // Checked while the input is at hand, since the limit is that input's own band count: band 3
    // of a three-band input is refused. This must precede selectBands, which receives the list as
    // it stands.
    for (std::int32_t l = 0; l < n; ++l)
      if (inputList[l] == i && (bandList[l] < 0 || bandList[l] >= input->numBands())) {
        setStatus(ImaError(600,
                           "Band value " + std::to_string(l) + " is out of range: value is " +
                               std::to_string(bandList[l]) + ", input number is " + std::to_string(i) +
                               ", number of bands for that input is " + std::to_string(input->numBands()) +
                               "; transform " + self,
                           kImaChannelSelectOperationFile, 205));
        return;
      }
    const ConstDroskSmartPtr<ImaXyCoordSpace> space = input->getCoordSpace();
    const ConstDroskSmartPtr<ImaColorSpace> colors = input->getColorSpace();
    // An input without a colour space takes part in the range calculation as 0 to 255.
    double inLow = 0, inHigh = 255;
    if (!colors.isNull()) {
      inLow = colors->minValue;
      inHigh = colors->maxValue;
    }
    if (first == nullptr) {
      first = input;
      type = input->commonPrecision();
      width = space->xDimension().getWidth();
      height = space->yDimension().getWidth();
      // A clone, because intersectResolutions is called on it for later inputs while the input's
      // own space is const.
      coords = DroskSmartPtr<ImaXyCoordSpace>(space->cloneXy());
      low = inLow;
      high = inHigh;
      firstOrg = input->getDefaultDataOrg();
      continue;
    }
    if (input->commonPrecision() != type) {
      setStatus(ImaError(600,
                         "Data types are not consistent: " + type.name() + " vs. " + input->commonPrecision().name() +
                             " for input " + std::to_string(i),
                         kImaChannelSelectOperationFile, 225));
      return;
    }
    // A side that differs from the first input's, as the status says it.
    const auto differs = [&](const char *side, const ImaValue &first, const ImaValue &other, std::int32_t line) {
      // With "ignoreSize" the sizes may differ, and the output still takes its coordinate space
      // from the first input. The data types must agree regardless.
      if (ignoreSize || other == first) return false;
      setStatus(ImaError(600,
                         std::string("Image ") + side + " are not consistent: " + text(first) + " vs. " + text(other) +
                             " for input " + std::to_string(i),
                         kImaChannelSelectOperationFile, line));
      return true;
    };
    if (differs("widths", width, space->xDimension().getWidth(), 233) ||
        differs("heights", height, space->yDimension().getWidth(), 240))
      return;
    // Keeps the overlap of the ranges: inputs of 0 to 255 and 16 to 235 give 16 to 235. The result
    // is used only when no "colorSpace" is specified.
    if (inLow > low) low = inLow;
    if (inHigh < high) high = inHigh;
    coords->intersectResolutions(space.get());
  }
  ConstDroskSmartPtr<ImaDataOrg> org;
  // The first input's organisation is narrowed by selectBands only if all entries come from that
  // input, they number no more than its bands, and "copy" is off. Repeating one band of a
  // three-band input four times gives n = 4 and so goes to withBands, as does a selection that
  // mixes inputs.
  if (firstOrg->numBands >= n && oneInput && !getAttributeValue<bool>(this, "copy"))
    org = ConstDroskSmartPtr<ImaDataOrg>(firstOrg->selectBands(n, bandList.data()));
  else
    org = firstOrg->withBands(n);
  ConstDroskSmartPtr<ImaColorSpace> colors = findColorSpaceAttribute("colorSpace", this)->getValue();
  // A specified colour space replaces the derived range, but it has to describe exactly n bands,
  // one for each list entry.
  if (!colors.isNull() && colors->getNumBands() != n) {
    setStatus(ImaError(153, "Specified color space has the wrong number of bands for the inputs",
                       kImaChannelSelectOperationFile, 286));
    return;
  }
  if (colors.isNull()) colors = ConstDroskSmartPtr<ImaColorSpace>(new ImaGenericColorSpace(n, low, high));
  getPrimaryImageOutput()->setAttributes(true, ConstDroskSmartPtr<ImaXyCoordSpace>(coords.get()), colors, org);
  // Reached only after all the checks have passed, so an error left by an earlier set-up does not
  // outlive a good one.
  clearStatus();
}

// The op receives one image for each connection point, in order, because inputList refers to
// inputs by that position. An input that is unselected or in bad status is passed as a null image
// and not left out; dropping it would shift the later ones, so that an entry naming input 2 would
// meet the wrong image.
DroskSmartPtr<ImaImageOp> ImaChannelSelectOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const auto imageOf = [&](std::int32_t i) {
    bool occurs = false;
    for (const std::int32_t m : inputList) occurs = occurs || m == i;
    if (!occurs || !getInputCP(i)->isStatusGood()) return DroskSmartPtr<Ima2DImage>();
    return DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, i));
  };
  const DroskSmartPtr<ImaChannelSelectOp> op(new ImaChannelSelectOp(
      imageOf(0), static_cast<std::int32_t>(bandList.size()), bandList.data(), inputList.data()));
  for (std::int32_t i = 1; i < kInputs; ++i) op->addInput(imageOf(i), false);
  return DroskSmartPtr<ImaImageOp>(op.get());
}
