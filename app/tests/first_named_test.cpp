// Lists cut short for a text: the first few named, then how many more,
// except where only one would be left, which is named in its place.
#include <gtest/gtest.h>

#include "common/first_named.h"
#include "roll/frame_list.h"

using namespace korvel;

namespace {

TEST(FirstNamed, NamesTheFirstFewAndCountsTheRestUnlessOneIsLeft) {
  struct Case {
    std::vector<int> frames;
    const char *told;
  } cases[] = {
      {{}, "no frame"},
      {{2}, "frame 3"},
      {{0, 1, 2, 3, 4}, "frames 1, 2, 3, 4 and 5"},
      {{0, 1, 2, 3, 4, 5}, "frames 1, 2, 3, 4, 5 and 6"},
      {{0, 1, 2, 3, 4, 5, 6}, "frames 1, 2, 3, 4, 5 and 2 more"},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, "frames 1, 2, 3, 4, 5 and 4 more"},
  };
  for (const Case &c : cases) EXPECT_EQ(frameList(c.frames), c.told) << c.told;
  EXPECT_EQ(firstNamed({"a", "b", "c"}, 1, "and %1 more"), (QStringList{"a", "and 2 more"}));
  EXPECT_EQ(firstNamed({"a", "b"}, 1, "and %1 more"), (QStringList{"a", "b"}));
}

}  // namespace
