/*
 * Runs the whole split: the input is taken apart into a pyramid, the pyramid is rebuilt into the
 * smooth pedestal, and the texture is what the pedestal leaves of the input. With a debug handler
 * the pyramid is written out twice, since the rebuilding overwrites its levels.
 */
#include "Pfd.h"
#include "iemFormat.h"
#include "pfdGuard.h"

namespace pfd_generate_pedestal {

const char *const kPfdGeneratePedestalFile = "PfdGeneratePedestal";

void writeLevels(DebugHandler *debug, const std::vector<Pfd::Plane> &pyramid, const char *stem) {
  if (debug == nullptr) return;
  for (std::size_t i = 0; i < pyramid.size(); ++i)
    debug->writePlane(pyramid[i], iemFormat("%s%d", stem, static_cast<int>(i)).c_str());
}

}  // namespace pfd_generate_pedestal

using namespace pfd_generate_pedestal;

void Pfd::generatePedestal(const Plane &input, Plane &pedestal, Plane &texture) {
  pfdGuard(kPfdGeneratePedestalFile, [&] {
    if (!input.isValid())
      throw IemError(IemErrEmptyObject, "The input plane is empty.", kPfdGeneratePedestalFile, __LINE__);
    if (debug != nullptr) debug->writePlane(input, "neutral");
    std::vector<Plane> pyramid;
    makePyramid(input, pyramid);
    writeLevels(debug, pyramid, "makePyr");
    Plane smooth;
    reconstructPedestal(pyramid, smooth);
    writeLevels(debug, pyramid, "recoPyr");
    Plane detail(input.getRows(), input.getCols());
    // The difference wraps at 16 bits, as `fastAdd` does, so pedestal plus texture gives the input
    // back exactly.
    fastSubtract(input, smooth, detail);
    if (debug != nullptr) debug->writePlane(detail, "texture");
    pedestal = smooth;
    texture = detail;
  });
}
