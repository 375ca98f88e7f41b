/*
 * Peels detail off the input level by level: each pass halves the plane, doubles it again and
 * keeps the difference, then goes on with the halved plane.
 */
#include "Pfd.h"
#include "iemFormat.h"
#include "pfdGuard.h"

namespace pfd_make_pyramid {

const char *const kPfdMakePyramidFile = "PfdMakePyramid";

}  // namespace pfd_make_pyramid

using pfd_make_pyramid::kPfdMakePyramidFile;

void Pfd::makePyramid(const Plane &input, std::vector<Plane> &pyramid) {
  pfdGuard(kPfdMakePyramidFile, [&] {
    if (!input.isValid()) throw IemError(IemErrEmptyObject, "The input plane is empty.", kPfdMakePyramidFile, __LINE__);
    if (params.nLevels < 1)
      throw IemError(IemErrBadArgument, iemFormat("A pyramid of %d levels can't be made.", params.nLevels),
                     kPfdMakePyramidFile, __LINE__);
    pyramid.clear();
    // The subtraction below writes into `current`, so the first level needs samples of its own.
    Plane current = input.clone();
    // Every up-sampled plane lies in this one buffer, at the level's size.
    std::vector<short> scratch(static_cast<std::size_t>(input.getRows()) * static_cast<std::size_t>(input.getCols()));
    for (std::int32_t level = 0; level + 1 < params.nLevels; ++level) {
      // 1000 rows become 501, then 252.
      Plane next((current.getRows() + 1) / 2 + 1, (current.getCols() + 1) / 2 + 1);
      downSample(current, next);
      Plane up(current.getRows(), current.getCols(), scratch.data(), false);
      upSample(next, up);
      // `up` must be used up here, because the next pass writes over the same buffer.
      fastSubtract(current, up, current);
      pyramid.push_back(current);
      current = next;
    }
    // With one level the loop is skipped and this copy of the input is the whole pyramid.
    pyramid.push_back(current);
  });
}
