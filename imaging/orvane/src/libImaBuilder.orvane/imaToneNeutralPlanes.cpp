/*
 * Runs a tone step over a whole picture using the caller's output buffer as working store: the
 * input is read into it, split into planes, changed and written back over the same samples. A
 * caller can test beforehand whether a buffer suits.
 */
#include "imaToneNeutralPlanes.h"

#include "ImaError.h"
#include "blockTonePipeline.h"
#include "imaCountedView.h"
#include "imaNeutralPlanesToRgb.h"
#include "imaRgbToNeutralPlanes.h"

bool imaToneAcceptsBuffer(ImaImageOp &kernel, const Ima2DImage &image, const ImaRectBuffer &buffer, int n) {
  // The null test has to come before the next statement, which dereferences the data organisation.
  if (!kernel.prepare(n) || buffer.getDataOrg().isNull()) return false;
  return kernel.acceptsDataOrg(*buffer.getDataOrg(), n) && blockToneFitsImage(image, buffer);
}

void imaToneNeutralPlanes(Ima2DImage &image, ImaRectBuffer &output, const char *wholeOnly, const char *file,
                          const std::function<void(IemTImage<short> &planes)> &toneStep) {
  blockToneCheckShapes(image, output, wholeOnly);
  const DroskSmartPtr<ImaRectBuffer> rgb = imaCountedView(output);
  if (!image.getRect(rgb, true)) throw ImaError(3, "The input image could not be read.", file, __LINE__);
  // The planes live for this run only: kernels of one image may run at once.
  IemTImage<short> planes(3, output.getRect().height, output.getRect().width);
  imaRgbToNeutralPlanes(output, planes);
  toneStep(planes);
  imaNeutralPlanesToRgb(planes, output);
}
