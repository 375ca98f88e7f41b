#include "imaWindowRect.h"

#include "ImaError.h"

namespace ima_window_rect {

void copyFromImage(Ima2DImage &image, const DroskSmartPtr<ImaRectBuffer> &part, const ImaWindowErrors &errors) {
  if (part->getRect().isEmpty()) return;
  if (!image.getRect(part, true))
    throw ImaError(3, "Transform Logic Error: Should not get here", errors.file, errors.copyFailedLine);
}

}  // namespace ima_window_rect

ImaWindowRect imaPrepareWindowRect(Ima2DImage &image, ImaRectBuffer &buffer, const ImaWindowGeometry &geometry,
                                   const ImaWindowErrors &errors) {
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
