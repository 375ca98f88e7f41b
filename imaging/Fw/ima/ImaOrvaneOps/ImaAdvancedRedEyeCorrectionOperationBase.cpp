/*
 * Holds the inputs and attributes of the red-eye correction node, checks them, and works out what
 * must be computed upstream before a tile can be corrected. The constructor creates the "defects"
 * input and the attributes; setupTransform then accepts the node or records the first problem as
 * its status; prepareInputsForItem asks the picture and the defects source for what an output tile
 * needs. The parameter set is reached through the owner member, which tells a lent set from an
 * owned one, so every change of it goes that way.
 */
#include "ImaAdvancedRedEyeCorrectionOperationBase.h"

#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaSimpleResolutionDesc.h"
#include "ImaTile.h"
#include "ImaXySimpleRegion.h"
#include "RE_Parameters.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_advanced_red_eye_correction_operation_base {

const char *const kImaAdvancedRedEyeCorrectionOperationBaseFile = "ImaAdvancedRedEyeCorrectionOperationBase";

}  // namespace ima_advanced_red_eye_correction_operation_base

ImaAdvancedRedEyeCorrectionOperationBase::ImaAdvancedRedEyeCorrectionOperationBase(
    const DroskSmartPtr<ImaTransform> &input, const DroskSmartPtr<ImaTransform> &defectSource,
    const ImaRedEyeDefectList &defects, RE_Parameters *parameters, const std::vector<double> &levels)
    : ImaOperation("in", "out") {
  // ImaOperation has made "in" input 0, so this one becomes input 1, the index that connect uses
  // below. An input added before it would shift that number.
  addInputCP(
      DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<ImaRedEyeDefectList>("defects")));
  declareAttribute<ImaRedEyeDefectList>("defects", defects, this);
  declareAttribute<RE_Parameters *>("parameters", parameters, this);
  declareAttribute<std::vector<double>>("levels", levels, this);
  declareAttribute<std::string>("imageName", std::string(), this);
  if (!input.isNull()) setPrimaryInput(input, 0);
  if (!defectSource.isNull()) connect(1, defectSource, 0);
}

// The reference count and ImaTransform are virtual bases, which the most derived class
// initialises, so a derived copy constructor has to name them again. The count starts afresh,
// because the references to the source are not references to the copy.
ImaAdvancedRedEyeCorrectionOperationBase::ImaAdvancedRedEyeCorrectionOperationBase(
    const ImaAdvancedRedEyeCorrectionOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaOperation(other),
      correctedDefects(other.correctedDefects) {
  // The owner is not copied in the initialiser list: it starts empty and is filled here, once the
  // bases have been copied from the source.
  owner.copyFor(*this);
}

ImaAdvancedRedEyeCorrectionOperationBase::~ImaAdvancedRedEyeCorrectionOperationBase() = default;

RE_Parameters *ImaAdvancedRedEyeCorrectionOperationBase::getParameters() const { return ImaRedEyeParametersOwner::current(*this); }

bool ImaAdvancedRedEyeCorrectionOperationBase::ownsParameters() const { return owner.owns(getParameters()); }

void ImaAdvancedRedEyeCorrectionOperationBase::setParameters(RE_Parameters *parameters) { owner.lend(*this, parameters); }

void ImaAdvancedRedEyeCorrectionOperationBase::restoreAttributes(ImaSaveTransformVector &list,
                                                                 std::istream &stream) {
  owner.restore(*this, list, stream);
}

// The cast gives null for an input of another type, so callers go through defectsConnected before
// they use the result.
ImaSimpleInputCP<ImaRedEyeDefectList> *ImaAdvancedRedEyeCorrectionOperationBase::defectsInput() const {
  return dynamic_cast<ImaSimpleInputCP<ImaRedEyeDefectList> *>(getInputCP(findInputIndex("defects")));
}

bool ImaAdvancedRedEyeCorrectionOperationBase::defectsConnected() const {
  ImaSimpleInputCP<ImaRedEyeDefectList> *input = defectsInput();
  return input != nullptr && input->getConnectedOutput(true) != nullptr;
}

// The parameter set is tested first, so with both at fault only its message is given. The limits
// themselves pass: -1 and 1 are good, 1.01 is not. An empty list of levels is good too, and its
// length is not compared with the number of red eyes.
std::string ImaAdvancedRedEyeCorrectionOperationBase::checkCorrectionParameters(const ImaRedEyeDefectList &,
                                                                                const std::vector<double> &levels,
                                                                                const RE_Parameters *parameters) {
  if (parameters == nullptr) return "parameters must point to a valid ImaRedEyeParameters structure";
  for (double level : levels)
    // Written as what must hold, so that a level that is no number fails too.
    if (!(level >= -1.0 && level <= 1.0)) return "levels must contain values between -1 and 1";
  return std::string();
}

// Each check returns at the first failure, so the status names one problem at a time and the later
// steps can count on the earlier ones.
void ImaAdvancedRedEyeCorrectionOperationBase::setupTransform() {
  using ima_advanced_red_eye_correction_operation_base::kImaAdvancedRedEyeCorrectionOperationBaseFile;
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  // Records the error as the node's status and does not throw, so each use must also leave
  // setupTransform.
  const auto refuse = [&](const std::string &message, std::int32_t line) {
    setStatus(ImaError(600, message, kImaAdvancedRedEyeCorrectionOperationBaseFile, line));
  };
  // An unconnected "defects" input is no error, as the attribute's list then serves. The source's
  // own message is carried into this node's status.
  if (defectsConnected() && !defectsInput()->isStatusGood()) {
    DroskError error;
    defectsInput()->getStatusError(error);
    return refuse("Input " + defectsInput()->name + "(index 1" + ") of transform " + label + "(" + className() +
                      ") has bad status: \n" + error.getMessage(),
                  128);
  }
  const std::string refusal =
      checkCorrectionParameters(getAttributeValue<ImaRedEyeDefectList>(this, "defects"),
                                getAttributeValue<std::vector<double>>(this, "levels"), getParameters());
  if (!refusal.empty()) return refuse(refusal, 143);
  const std::string who = "The image input to transform label:" + label + " Class Name:" + className();
  ImaImageInputCP *in = getPrimaryImageInput();
  const ImaDataType type = in->commonPrecision();
  if (type != ImaDataType::UnsignedChar && type != ImaDataType::Short)
    return refuse(who + " -- must be unsigned char or short.", 157);
  // A picture without a colour space is refused in the same way as one that is not RGB-like.
  const ConstDroskSmartPtr<ImaColorSpace> colors = in->getColorSpace();
  if (colors.isNull() || !colors->isRGBLike()) return refuse(who + " -- must be in an RGB-like colorspace.", 170);
  // Reached only when all checks have passed, so a refused set-up leaves the list of the last
  // correction in place.
  correctedDefects.clear();
  checkInputTypeSwitchable(0);
}

void ImaAdvancedRedEyeCorrectionOperationBase::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                                                    ImaSmartRenderedItemVector &dependencies) {
  using ima_advanced_red_eye_correction_operation_base::kImaAdvancedRedEyeCorrectionOperationBaseFile;
  ensureSetUp();
  // Null for another kind of item. That is reported only once an input is connected, because
  // without inputs there is nothing to ask for.
  const auto *tile = dynamic_cast<const ImaTile *>(item.get());
  const auto notATile = [](std::int32_t line) {
    return ImaError(122, "The rendered item for an output image was not a tile",
                    kImaAdvancedRedEyeCorrectionOperationBaseFile, line);
  };
  if (auto *picture = getPrimaryInput()->getConnectedImageOutput(true)) {
    if (tile == nullptr) throw notATile(247);
    // The pixel grid has to be set before the rectangle, which is counted in that grid: the id
    // gives the size of the grid, getRect the part of it that the tile covers.
    const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(getPrimaryImageInput()->getCoordSpace()));
    wanted->toPixels(static_cast<std::uint32_t>(tile->id.width), static_cast<std::uint32_t>(tile->id.height));
    wanted->setPixelRect(tile->getRect());
    picture->getImageStreamData("generateDependencies")
        ->generateDependencies(backwardTransformRegion(wanted, 0, 0), dependencies);
  }
  if (!defectsConnected()) return;
  if (tile == nullptr) throw notATile(285);
  ImaOutputConnectionPoint *source = defectsInput()->getConnectedOutput(true);
  // The answer of isStatusGood is dropped on purpose: the call can bring the missing stream data
  // into being, which is why the pointer is tested again. If it is still null, throwNoStreamData
  // has to throw, as the pointer is used next.
  if (source->streamData == nullptr) {
    source->isStatusGood();
    if (source->streamData == nullptr) source->throwNoStreamData("generateDependencies");
  }
  // The size comes from the tile's id and not from its rectangle, so that the red eyes are found
  // at the resolution at which they will be corrected.
  source->streamData->generateDependencies(
      dependencies, DroskSmartPtr<ImaDataDesc>(new ImaSimpleResolutionDesc(tile->id.width, tile->id.height)));
}
