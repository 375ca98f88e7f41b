// The parameter-file base: key and flag, copies without the status.
#include <gtest/gtest.h>

#include <cstring>

#include "OrvDPI.h"
#include "orvNoError.h"

namespace orv_dpi_test {

// A parameter file of one 32-bit value.
struct OneValueDPI : OrvDPI {
  std::int32_t value = 5;
  std::ostream &print(std::ostream &stream) override { return stream << "# OneValueDPI :" << value; }
  // Goes through the copy constructor, so the base's own copying decides what happens to key, flag
  // and status.
  OrvDPI *clone() override { return new OneValueDPI(*this); }
  // Writes the value in the machine's byte order. The caller must provide byteSize() bytes, as no
  // length is passed.
  OrvErrorPtr copyToBytes(void *bytes) override {
    std::memcpy(bytes, &value, sizeof value);
    return orvNoError;
  }
  OrvErrorPtr initializeFromBytes(const void *bytes) override {
    std::memcpy(&value, bytes, sizeof value);
    return orvNoError;
  }
  std::uint32_t byteSize() override { return sizeof value; }
};

TEST(OrvDPI, DefaultKeyAndFlag) {
  OneValueDPI dpi;
  EXPECT_EQ(dpi.getKey(), "");
  EXPECT_FALSE(dpi.getFlag());
  EXPECT_TRUE(dpi.getError() == orvNoError);
  dpi.setKey("jpegDeblock-default");
  dpi.setFlag(true);
  EXPECT_EQ(dpi.getKey(), "jpegDeblock-default");
  EXPECT_TRUE(dpi.getFlag());
}

TEST(OrvDPI, CopyKeepsKeyAndFlagButNotTheStatus) {
  OneValueDPI dpi;
  dpi.setKey("k");
  dpi.setFlag(true);
  dpi.value = 9;
  dpi.setStatus(OrvError::create(301, "f", "m", "src/f", 1));
  const OrvDPIPtr copy(dpi.clone());
  EXPECT_EQ(copy->getKey(), "k");
  EXPECT_TRUE(copy->getFlag());
  EXPECT_TRUE(copy->getError() == orvNoError);
  // The copy has its own reference count, and the smart pointer above is its one holder.
  EXPECT_EQ(copy->refCount(), 1);
  unsigned char image[4];
  ASSERT_TRUE(copy->copyToBytes(image) == orvNoError);
  // Starts with the default 5, so the 9 checked below can only have come through the byte image.
  OneValueDPI rebuilt;
  ASSERT_TRUE(rebuilt.initializeFromBytes(image) == orvNoError);
  EXPECT_EQ(rebuilt.value, 9);
}

}  // namespace orv_dpi_test
