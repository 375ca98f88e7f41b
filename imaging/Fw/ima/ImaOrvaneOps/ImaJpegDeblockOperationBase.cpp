/*
 * Holds the four deblocking settings as named attributes and checks that the connected input suits
 * the kernel. setupTransform tests sample type, band count, resolution, colour space and settings
 * in turn, and the first failure sets the status and ends the setup. Only when all of them pass is
 * the output's organisation set up for interleaved pixels. The range check stands apart from the
 * object, so the kernel applies the same limits to its own values.
 */
#include "ImaJpegDeblockOperationBase.h"

#include "ImaColorSpace.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaSimpleDataOrg.h"
#include "declareAttribute.h"
#include "droskFormat.h"
#include "getAttributeValue.h"

namespace ima_jpeg_deblock_operation_base {

const char *const kImaJpegDeblockOperationBaseFile = "ImaJpegDeblockOperationBase";

// The selected resolution is the largest one; a space with no entries or
// one that renders at any size has nothing larger to offer.
bool isFullResolution(const ImaXyCoordSpace &space) {
  if (space.numResolutions() == 0) return true;
  std::uint32_t width = 0, height = 0;
  space.getMaxResolution(width, height);
  if (width == 0 || height == 0) return true;
  const ImaXyCoordSpace::Resolution &selected = space.getSelectedResolution();
  // Both sides must match: with a largest size of 3000 x 2000, a selected 1500 x 1000 is not full
  // resolution.
  return selected.x.samples == width && selected.y.samples == height;
}

}  // namespace ima_jpeg_deblock_operation_base

ImaJpegDeblockOperationBase::ImaJpegDeblockOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                                         std::int32_t gradDirThresh, double blockMeanThresh,
                                                         double lowDetailThresh, std::int32_t chromaSwitch)
    : ImaOperation("in", "out") {
  // The names are the keys that the getters at the end use; a name changed here must be changed
  // there too, with the same type.
  declareAttribute<std::int32_t>("gradDirThresh", gradDirThresh, this);
  declareAttribute<double>("blockMeanThresh", blockMeanThresh, this);
  declareAttribute<double>("lowDetailThresh", lowDetailThresh, this);
  declareAttribute<std::int32_t>("chromaSwitch", chromaSwitch, this);
  // An operation may be made without a source, in which case its primary input stays unset.
  if (!source.isNull()) setPrimaryInput(source, 0);
}

ImaJpegDeblockOperationBase::ImaJpegDeblockOperationBase(const ImaJpegDeblockOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaJpegDeblockOperationBase::~ImaJpegDeblockOperationBase() = default;

std::string ImaJpegDeblockOperationBase::checkParameters(std::int32_t gradDirThresh, double blockMeanThresh,
                                                         double lowDetailThresh, std::int32_t chromaSwitch) {
  // Each range is written as what must hold, so that a value that is not a
  // number is refused too.
  if (gradDirThresh < 0 || gradDirThresh >= 256)
    return droskFormat("JPEG Deblock bad gradient threshold...was given %d where range is 0 - 255", gradDirThresh);
  // Both ends are allowed: 0 and 255 pass, 255.5 is refused.
  if (!(blockMeanThresh >= 0 && blockMeanThresh <= 255))
    return droskFormat("JPEG Deblock bad mean threshold...was given %g where range is 0 - 255", blockMeanThresh);
  if (!(lowDetailThresh >= 0 && lowDetailThresh <= 100))
    return droskFormat("JPEG Deblock bad low detail threshold...was given %g where range is 0 - 100",
                       lowDetailThresh);
  if (chromaSwitch < 0 || chromaSwitch > 3)
    return droskFormat("JPEG Deblock bad chroma switch ...was given %d where range is 0 - 3", chromaSwitch);
  // An empty text means that all four values are in range. Otherwise the text names the first bad
  // one, and the caller picks the error code: 600 in setupTransform, 719 in the kernel's
  // outputInfo.
  return std::string();
}

void ImaJpegDeblockOperationBase::setupTransform() {
  using ima_jpeg_deblock_operation_base::kImaJpegDeblockOperationBaseFile;
  ImaOperation::setupTransform();
  // A failure in the base setup is kept as it is, and the input is not looked at.
  if (!hasGoodStatus()) return;
  ImaImageInputCP *in = getPrimaryImageInput();
  const ImaDataType type = in->commonPrecision();
  if (type != ImaDataType::UnsignedChar) {
    setStatus(ImaError(603, "JPEG Deblock needs bytes...was given " + type.name(), kImaJpegDeblockOperationBaseFile,
                       __LINE__));
    return;
  }
  const std::int32_t bands = in->numBands();
  if (bands != 3) {
    setStatus(ImaError(129, "JPEG Deblock needs 3 bands...was given " + std::to_string(bands),
                       kImaJpegDeblockOperationBaseFile, __LINE__));
    return;
  }
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = in->getCoordSpace();
  // An input without a coordinate space passes, because there is no larger resolution to compare
  // with.
  if (!space.isNull() && !ima_jpeg_deblock_operation_base::isFullResolution(*space)) {
    setStatus(ImaError(127, "JPEG Deblock not given full res image", kImaJpegDeblockOperationBaseFile, __LINE__));
    return;
  }
  const ConstDroskSmartPtr<ImaColorSpace> colors = in->getColorSpace();
  // Unlike the coordinate space, a missing colour space is refused. The null test comes first here
  // and again in the message, so that neither dereferences it.
  if (colors.isNull() || !colors->isRGBLike()) {
    setStatus(ImaError(129, "JPEG Deblock needs RGB...was given " + (colors.isNull() ? "NULL" : colors->getName()),
                       kImaJpegDeblockOperationBaseFile, __LINE__));
    return;
  }
  // The attributes are read at setup; since they may be changed later, the kernel checks the
  // values it was given once more.
  const std::string refusal =
      checkParameters(getGradDirThresh(), getBlockMeanThresh(), getLowDetailThresh(), getChromaSwitch());
  if (!refusal.empty()) {
    setStatus(ImaError(600, refusal, kImaJpegDeblockOperationBaseFile, __LINE__));
    return;
  }
  // The kernel makes whole images of packed RGB rows.
  ImaImageOutputCP *out = getPrimaryImageOutput();
  const ConstDroskSmartPtr<ImaDataOrg> org = out->getDefaultDataOrg();
  // Only a simple organisation can be given another layout this way; for any other class the
  // output keeps its default.
  if (const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(org.get()); simple != nullptr)
    out->setDataOrg(simple->simpleWithLayout(PixelInterleaved)->withSize(0, 0));
}

// The type argument matches the one the attribute was declared with in the constructor, as in the
// three getters below.
std::int32_t ImaJpegDeblockOperationBase::getGradDirThresh() const {
  return getAttributeValue<std::int32_t>(this, "gradDirThresh");
}
double ImaJpegDeblockOperationBase::getBlockMeanThresh() const {
  return getAttributeValue<double>(this, "blockMeanThresh");
}
double ImaJpegDeblockOperationBase::getLowDetailThresh() const {
  return getAttributeValue<double>(this, "lowDetailThresh");
}
std::int32_t ImaJpegDeblockOperationBase::getChromaSwitch() const {
  return getAttributeValue<std::int32_t>(this, "chromaSwitch");
}
