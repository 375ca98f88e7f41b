/*
 * Maps a tile of the cropped output to the source rectangle beneath it and lets the source share
 * or fill the pixels. outputInfo checks the crop rectangle against the source and describes the
 * result; genRect makes no bounds check of its own and relies on that one.
 */
#include "ImaCropOp.h"

#include <sstream>
#include <string>

#include "DroskPlatform.h"
#include "ImaError.h"
#include "imaCountedView.h"
#include "imaDebugFlags.h"

namespace ima_crop_op {

const char *const kImaCropOpFile = "ImaCropOp";

// "<word> Crop <output rectangle> from <source rectangle>", for the trace.
std::string traceLine(const char *word, const ImaRect &out, const ImaRect &from) {
  std::ostringstream text;
  text << word << " Crop " << out << " from " << from;
  return text.str();
}

}  // namespace ima_crop_op

using ima_crop_op::kImaCropOpFile;

ImaCropOp::ImaCropOp(const DroskSmartPtr<Ima2DImage> &source_, const ImaRect &rect)
    : source(source_), x(rect.x), y(rect.y), w(rect.width), h(rect.height) {}

ImaCropOp::~ImaCropOp() = default;

bool ImaCropOp::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, source.get())) return false;
  // Computed in 64 bits: a rectangle near the integer limits must be
  // refused, not wrap into the image.
  const std::int64_t right = static_cast<std::int64_t>(x) + w - 1, bottom = static_cast<std::int64_t>(y) + h - 1;
  // right and bottom are the last column and row inside the crop: in an image 100 wide, x = 90
  // with w = 10 ends at 99 and passes, while w = 11 ends at 100 and fails.
  if (x < 0 || y < 0 || right >= info.width || bottom >= info.height) {
    std::ostringstream text;
    text << "Crop rectangle extends outside the image: Rectangle has x = " << x << ", y = " << y << ", w = " << w
         << ", h = " << h << " ; Image size is " << info.width << " wide, " << info.height << " high";
    info.setError(ImaError(13, text.str(), kImaCropOpFile, __LINE__));
    return false;
  }
  info.setSize(w, h);
  const ImaRect org = info.getDataOrgRect();
  // Only the corner moves and the size stays that of the original data: a corner at 0 cropped at x
  // = 10 becomes -10.
  info.setRect(ImaRect(org.x - x, org.y - y, org.width, org.height));
  return true;
}

void ImaCropOp::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect out = buffer.getRect();
  // A tile at (0, 0) of a crop at (10, 20) reads from (10, 20) in the source.
  const ImaRect from(out.x + x, out.y + y, out.width, out.height);
  const bool trace = (imaDebugFlags() & 1) != 0;
  if (trace) drosk_platform::writeStandardOutputLine(ima_crop_op::traceLine("Starting", out, from));
  if (source.isNull() || !source->shareBuffer(imaCountedView(buffer), from, true)) {
    if (trace) drosk_platform::writeStandardOutputLine("WHY NOT -- couldn't share or fill -- error");
    throw ImaError(602, "Crop Logic error", kImaCropOpFile, __LINE__);
  }
  if (trace) drosk_platform::writeStandardOutputLine(ima_crop_op::traceLine("Completed", out, from));
}
