// The work-plane rotation between pyramid levels: buffers change places,
// the computed plane moves on, shared plane data stays alive for its other
// holders, and two rotations bring the buffers back.
#include <gtest/gtest.h>

#include <vector>

#include "IemTPlane.h"
#include "rotateWorkPlanes.h"

namespace rotate_work_planes_test {

TEST(rotateWorkPlanes, RotatesBuffersAndPlanes) {
  std::vector<short> first(12, 1), second(12, 2);
  short *p = first.data();
  short *q = second.data();
  IemTPlane<short> held(2, 2);
  held.getData()[0] = 77;
  IemPlane a = held;
  IemPlane b(IemTPlane<short>(3, 4, p, false));
  const IemPlaneData *computed = b.getBody();

  rotateWorkPlanes(p, a, b, q, 3, 4);
  EXPECT_EQ(p, second.data());
  EXPECT_EQ(q, first.data());
  EXPECT_EQ(a.getBody(), computed);
  EXPECT_EQ(b.getRows(), 3);
  EXPECT_EQ(b.getCols(), 4);
  EXPECT_EQ(IemTPlane<short>(b).getData(), second.data());
  // The plane a held before lives on in its other holder.
  EXPECT_EQ(held.getData()[0], 77);

  const IemPlaneData *secondComputed = b.getBody();
  rotateWorkPlanes(p, a, b, q, 2, 6);
  EXPECT_EQ(p, first.data());
  EXPECT_EQ(q, second.data());
  EXPECT_EQ(a.getBody(), secondComputed);
  EXPECT_EQ(IemTPlane<short>(b).getData(), first.data());
  EXPECT_EQ(b.getCols(), 6);
  // Neither plane owns a buffer: writes reach the caller's vectors.
  IemTPlane<short>(b).getData()[5] = 9;
  EXPECT_EQ(first[5], 9);
}

}  // namespace rotate_work_planes_test
