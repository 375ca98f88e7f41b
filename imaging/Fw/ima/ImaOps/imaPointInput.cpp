/*
 * Fetches the input's samples over the output's rectangle, straight into the output when band
 * counts match and the input can fill it.
 */
#include "imaPointInput.h"

#include "ImaError.h"
#include "imaCountedView.h"

DroskSmartPtr<ImaRectBuffer> imaPointInput(Ima2DImage &input, ImaRectBuffer &output, const char *file) {
  const DroskSmartPtr<ImaRectBuffer> view = imaCountedView(output);
  const ConstDroskSmartPtr<ImaDataOrg> org = input.dataOrg();
  if (org->numBands == output.getDataOrg()->numBands && input.getRect(view, true)) return view;
  // This buffer keeps the input's bands and type, so callers must read the returned buffer, not
  // assume the output was filled.
  const DroskSmartPtr<ImaRectBuffer> own(
      new ImaRectBuffer(output.getRect(), org->numBands, PixelInterleaved, org->getDataType()));
  if (!input.getRect(own, true)) throw ImaError(3, "Error in copying buffer", file, __LINE__);
  return own;
}
