#include "ImaCitrasOpBase.h"

#include "ImaPlaneView.h"
#include "Tsc1DLutT.h"
#include "blockTonePipeline.h"
#include "blockToneSteps.h"
#include "imaCountedView.h"

namespace ima_citras_op_base {

const char *const kImaCitrasOpBaseFile = "ImaCitrasOpBase";

}  // namespace ima_citras_op_base

ImaCitrasOpBase::ImaCitrasOpBase(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                                 const ImaCitrasParams &params)
    : image(image), toneLut(toneLut), params(params) {}

ImaCitrasOpBase::~ImaCitrasOpBase() = default;

bool ImaCitrasOpBase::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  if (!prepare(n) || buffer.getDataOrg().isNull()) return false;
  return acceptsDataOrg(*buffer.getDataOrg(), n) && blockToneFitsImage(*image, buffer);
}

void ImaCitrasOpBase::computeGradientWeights(DroskSmartPtr<ImaRectBuffer> means,
                                             DroskSmartPtr<ImaRectBuffer> weights) const {
  blockToneGradientWeights(params, ImaPlaneView<std::int16_t>(*means, 0), ImaPlaneView<std::uint8_t>(*weights, 0));
}

void ImaCitrasOpBase::compute(ImaRectBuffer &output) {
  using ima_citras_op_base::kImaCitrasOpBaseFile;
  const ImaError checked = checkParameters(params);
  if (checked.getCode() != 1) throw checked;
  // A table of signed 16-bit entries is what the delta is looked up in.
  const auto *table = dynamic_cast<const Tsc1DLutT<short> *>(toneLut.get());
  if (table == nullptr || table->numEntries < 1)
    throw ImaError(719, "toneLutPtr is NULL or empty.", kImaCitrasOpBaseFile, __LINE__);
  blockToneCheckShapes(*image, output, "The CITRAS op can only produce entire images.");
  BlockTonePlanes planes = blockToneSmoothMean(
      *image, output, params,
      [this](DroskSmartPtr<ImaRectBuffer> rgb, DroskSmartPtr<ImaRectBuffer> neutral) { computeNeutral(rgb, neutral); },
      [this](DroskSmartPtr<ImaRectBuffer> means, DroskSmartPtr<ImaRectBuffer> weights) {
        computeGradientWeights(means, weights);
      });
  // The delta overwrites the mean it is made from, pixel by pixel.
  computeToneDelta(planes.mean, planes.weights, planes.neutral, planes.mean);
  addToneDelta(planes.mean, planes.neutral, imaCountedView(output));
}
