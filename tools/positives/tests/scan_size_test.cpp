// The size option the roll tools share.
#include "scan_size.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace korvel::synthetic {
namespace {

TEST(ScanSize, ReadsWidthAndHeight) {
  const ScanSize size = scan_size("2400x1600");
  EXPECT_EQ(size.width, 2400u);
  EXPECT_EQ(size.height, 1600u);
  EXPECT_EQ(scan_size("1x7").height, 7u);
}

TEST(ScanSize, RefusesAnyOtherForm) {
  // Both sides must be plain positive numbers around one small x, with nothing before or after.
  // The last case has the right form, but its width is more than 32 bits can hold.
  for (const char *text : {"", "2400", "2400x", "x1600", "0x400", "600x0", "600X400", "600x400x2", "-600x400",
                           " 600x400", "600x4o0", "9999999999x400"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(scan_size(text), std::invalid_argument);
  }
}

}  // namespace
}  // namespace korvel::synthetic
