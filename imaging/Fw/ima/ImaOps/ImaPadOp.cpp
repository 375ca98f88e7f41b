/*
 * Describes the padded image and translates padding styles to and from their words, leaving the
 * filling of samples to the derived kernel. Output and parsing share one word table.
 */
#include "ImaPadOp.h"

#include <istream>
#include <ostream>

#include "ImaError.h"

namespace ima_pad_op {

// Indexed by the Pad value, so the order must follow the enum.
const char *const kWords[] = {"CONSTANT", "EXTEND", "MIRROR", "WRAP", "JUNK", "COPY", "SHRINK"};

}  // namespace ima_pad_op

ImaPadOp::ImaPadOp(const DroskSmartPtr<Ima2DImage> &input_, std::int32_t left_, std::int32_t right_,
                   std::int32_t top_, std::int32_t bottom_, Pad style_)
    : input(input_), style(style_), left(left_), right(right_), top(top_), bottom(bottom_) {}

ImaPadOp::~ImaPadOp() = default;

bool ImaPadOp::outputInfo(ImaOutputInfo &info, int) {
  if (!fillOutputInfoFromImage(info, input.get())) return false;
  info.setSize(input->imageRect().width + left + right, input->imageRect().height + top + bottom);
  const ImaRect org = info.getDataOrgRect();
  // The grid moves with the input: with left 8 and top 4, a tile at (0, 0) goes to (8, 4) and
  // still covers the same input samples.
  info.setRect(ImaRect(org.x + left, org.y + top, org.width, org.height));
  return true;
}

std::string ImaPadOp::styleWord(std::int32_t style) {
  return style >= CONSTANT && style <= SHRINK ? ima_pad_op::kWords[style] : "??";
}

std::ostream &operator<<(std::ostream &stream, ImaPadOp::Pad style) { return stream << ImaPadOp::styleWord(style); }

std::istream &operator>>(std::istream &stream, ImaPadOp::Pad &style) {
  std::string word;
  stream >> word;
  for (std::int32_t i = ImaPadOp::CONSTANT; i <= ImaPadOp::SHRINK; ++i)
    if (word == ima_pad_op::kWords[i]) {
      style = static_cast<ImaPadOp::Pad>(i);
      return stream;
    }
  // The style keeps its old value, and the stream is marked failed before the throw.
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaPadOp::Pad", "ImaPadOp", 54);
}
