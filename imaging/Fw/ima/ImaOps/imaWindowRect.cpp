/*
 * Splits an output rectangle into the pixels whose whole window lies in the input and the border
 * around them. Border pixels are copied from the input first, when asked for, and the caller gets
 * back a view of the inner pixels with the input samples to sum. The buffer is allocated before
 * views of it are taken. Having nothing to compute gives two nulls and is no error, while input
 * that cannot be read throws.
 */
#include "imaWindowRect.h"

#include "ImaError.h"

namespace ima_window_rect {

void copyFromImage(Ima2DImage &image, const DroskSmartPtr<ImaRectBuffer> &part, const ImaWindowErrors &errors) {
  // Clipping a border strip to the image can leave nothing, which is not a failed copy.
  if (part->getRect().isEmpty()) return;
  if (!image.getRect(part, true))
    throw ImaError(3, "Transform Logic Error: Should not get here", errors.file, errors.copyFailedLine);
}

}  // namespace ima_window_rect

bool imaWindowOutputSize(ImaOutputInfo &info, bool enlarge, std::int32_t kw, std::int32_t kh, const char *file,
                         std::int32_t line) {
  if (!enlarge) return true;
  const std::int32_t w = info.width - kw + 1, h = info.height - kh + 1;
  // Set before the test, so a refused description carries the size too: 4 wide under a 5-wide
  // kernel gives 0.
  info.setSize(w, h);
  if (w > 0 && h > 0) return true;
  info.setError(ImaError(602, "the kernel size is greater than the image size", file, line));
  return false;
}

void imaCentreDataOrg(ImaOutputInfo &info) {
  const ImaRect org = info.getDataOrgRect();
  info.setRect(ImaRect(org.x + org.width / 2, org.y + org.height / 2, org.width, org.height));
}

ImaWindowRect imaPrepareWindowRect(Ima2DImage *input, ImaRectBuffer &buffer, const ImaWindowGeometry &geometry,
                                   const ImaWindowErrors &errors) {
  if (input == nullptr) throw ImaError(3, "The op does not refer to any Ima2DImage", errors.file, __LINE__);
  Ima2DImage &image = *input;
  const ImaRect &whole = image.imageRect();
  const ImaRect valid = geometry.valid(whole.width, whole.height);
  const ImaRect r0 = buffer.getRect();
  if (valid.isEmpty()) {
    if (geometry.enlarge && errors.emptyEnlargedLine > 0)
      throw ImaError(602, "the image size is less than the kernel size", errors.file, errors.emptyEnlargedLine);
    if (geometry.copyEdges && !r0.isEmpty()) {
      buffer.allocate();
      ima_window_rect::copyFromImage(image, buffer.subBuffer(whole), errors);
    }
    return ImaWindowRect();
  }
  if (r0.isEmpty()) return ImaWindowRect();
  const bool inside = valid.contains(r0);
  const ImaRect r = inside ? r0 : r0.intersect(valid);
  buffer.allocate();
  if (!inside && geometry.copyEdges) {
    ImaRect rest = r0, part, next;
    while (!rest.isEmpty() && rest.difference(valid, part, next)) {
      // Output pixels outside the image have no input sample, so the strip is cut to the image and
      // they are not written here.
      ima_window_rect::copyFromImage(image, buffer.subBuffer(part.intersect(whole)), errors);
      rest = next;
    }
  }
  if (r.isEmpty()) return ImaWindowRect();
  ImaWindowRect prepared;
  prepared.source = image.getData(geometry.sourceOf(r), true);
  if (prepared.source.isNull())
    throw ImaError(3, "Transform Logic Error: Should not get here", errors.file, errors.copyFailedLine);
  prepared.output = inside ? buffer.subBuffer(r0) : buffer.subBuffer(r);
  return prepared;
}
