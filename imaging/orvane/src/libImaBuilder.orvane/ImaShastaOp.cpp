/*
 * Applies given Shasta results to a picture. Parameters, results and debug settings are stored at
 * construction, and genRect passes them to an engine made for that call, while
 * imaToneNeutralPlanes supplies the planes. outputInfo reports a bad input through info and false,
 * whereas genRect throws.
 */
#include "ImaShastaOp.h"

#include "ImaError.h"
#include "Shasta.h"
#include "TiffDebugHandler.h"
#include "imaToneNeutralPlanes.h"
#include "orvDebugFolder.h"

namespace ima_shasta_op {

const char *const kImaShastaOpFile = "imaext/h/ImaShastaOp";

}  // namespace ima_shasta_op

template <class T>
ImaShastaOp<T>::ImaShastaOp(const DroskSmartPtr<Ima2DImage> &image_, const ShastaParams &params_,
                            const ShastaResults &results_, const std::string &debugDir_, const std::string &debugName_,
                            std::int32_t debugLevel_)
    : image(image_),
      params(params_),
      results(results_),
      debugDir(debugDir_),
      debugName(debugName_),
      debugLevel(debugLevel_) {}

template <class T>
ImaShastaOp<T>::~ImaShastaOp() = default;

template <class T>
bool ImaShastaOp<T>::outputInfo(ImaOutputInfo &info, int) {
  using ima_shasta_op::kImaShastaOpFile;
  // Has to succeed first, because the type and band tests read what it put into info.
  if (!fillOutputInfoFromImage(info, image.get())) return false;
  if (info.getDataType() != ImaDataType::Short) {
    info.setError(ImaError(603, "Input image data type does not match template data type in ImaShastaOp::outputInfo()",
                           kImaShastaOpFile, __LINE__));
    return false;
  }
  // Tested after the type, so a one-band picture of another type reports 603 and a one-band short
  // picture 414.
  if (info.numBands() != 3) {
    info.setError(ImaError(414, "This op only works with 3 band data.", kImaShastaOpFile, __LINE__));
    return false;
  }
  return true;
}

template <class T>
bool ImaShastaOp<T>::acceptsBuffer(const ImaRectBuffer &buffer, int n) {
  // The null test must come first, since the image is dereferenced for the helper; without an
  // image no buffer is accepted.
  return !image.isNull() && imaToneAcceptsBuffer(*this, *image, buffer, n);
}

template <class T>
void ImaShastaOp<T>::genRect(ImaRectBuffer &buffer, int) {
  using ima_shasta_op::kImaShastaOpFile;
  if (image.isNull()) throw ImaError(3, "The op does not refer to any Ima2DImage", kImaShastaOpFile, __LINE__);
  imaToneNeutralPlanes(*image, buffer, "The SHASTA op can only produce entire images.", kImaShastaOpFile,
                       [this](IemTImage<short> &planes) {
                         // Declared before the engine, which is given its address: locals are
                         // destroyed in reverse order, so the handler outlives the engine.
                         TiffDebugHandler handler;
                         handler.setDirectory(debugDir);
                         handler.setPrefix(debugName);
                         // A folder or name that leaves the debug root is never written to.
                         handler.setLevel(orvDebugTargetIsSafe(debugDir, debugName) ? debugLevel : 0);
                         Shasta engine;
                         // Everything is assigned before apply runs. The engine is local, so no
                         // engine state carries over from one render to the next.
                         engine.params = params;
                         engine.results = results;
                         engine.debugHandler = &handler;
                         engine.apply(planes);
                       });
}

template class ImaShastaOp<short>;
