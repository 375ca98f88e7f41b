#include "ImaAseaOpBase.h"

#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "blockTonePipeline.h"
#include "blockToneSteps.h"
#include "imaCountedView.h"

namespace ima_asea_op_base {

const char *const kImaAseaOpBaseFile = "ImaAseaOpBase";

}  // namespace ima_asea_op_base

ImaAseaOpBase::ImaAseaOpBase(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &red,
                             const ConstDroskSmartPtr<Tsc1DLut> &green, const ConstDroskSmartPtr<Tsc1DLut> &blue,
                             const ImaAseaParams &params)
    : image(image), tables{red, green, blue}, params(params) {}

ImaAseaOpBase::~ImaAseaOpBase() = default;

bool ImaAseaOpBase::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  if (!prepare(n) || buffer.getDataOrg().isNull()) return false;
  return acceptsDataOrg(*buffer.getDataOrg(), n) && blockToneFitsImage(*image, buffer);
}

void ImaAseaOpBase::computeGradientWeights(DroskSmartPtr<ImaRectBuffer> means,
                                           DroskSmartPtr<ImaRectBuffer> weights) const {
  blockToneGradientWeights(params, ImaPlaneView<std::int16_t>(*means, 0), ImaPlaneView<std::uint8_t>(*weights, 0));
}

void ImaAseaOpBase::compute(ImaRectBuffer &output) {
  using ima_asea_op_base::kImaAseaOpBaseFile;
  const ImaError checked = checkParameters(params);
  if (checked.getCode() != 1) throw checked;
  const char *const names[] = {"redAseaLutPtr", "greenAseaLutPtr", "blueAseaLutPtr"};
  for (int band = 0; band < 3; ++band) {
    const auto *table = dynamic_cast<const Tsc1DLutT<short> *>(tables[band].get());
    if (table == nullptr || table->numEntries < 1)
      throw ImaError(719, std::string(names[band]) + " is NULL or empty.", kImaAseaOpBaseFile, __LINE__);
  }
  blockToneCheckShapes(*image, output, "The Asea op can only produce entire images.");
  BlockTonePlanes planes = blockToneSmoothMean(
      *image, output, params,
      [this](DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) { computeNeutral(rgb, neutral); },
      [this](DroskSmartPtr<ImaRectBuffer> means, DroskSmartPtr<ImaRectBuffer> weights) {
        computeGradientWeights(means, weights);
      });
  applyAseaLuts(planes.mean, planes.weights, planes.neutral, imaCountedView(output));
}
