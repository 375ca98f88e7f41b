// Caller memory of a size the buffers cannot describe is refused before it
// is wrapped, by the memory sink and the memory source alike.
#include <gtest/gtest.h>

#include <vector>

#include "ImaError.h"
#include "ImaMemorySinkOperation.h"
#include "ImaMemorySourceOperation.h"

namespace check_memory_image_size_test {

struct Size {
  std::int32_t width, height, bands;
  ImaDataType::ImaType type;
};

TEST(checkMemoryImageSize, RefusesSizesWithoutPixelsOrBeyond32Bits) {
  const Size refused[] = {
      {-1, 4, 1, ImaDataType::UnsignedChar},     {4, -1, 1, ImaDataType::UnsignedChar},
      {0, 4, 1, ImaDataType::UnsignedChar},      {4, 4, 0, ImaDataType::UnsignedChar},
      {46341, 46341, 1, ImaDataType::UnsignedChar},  // 2,147,488,281 bytes
      {30000, 30000, 3, ImaDataType::UnsignedShort}, {65536, 65536, 4, ImaDataType::Double},
      {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, ImaDataType::Double},
  };
  std::uint8_t memory[16] = {};
  for (const Size &s : refused) {
    const ImaDataType type(s.type);
    for (int kind = 0; kind < 2; ++kind) {
      try {
        if (kind == 0)
          DroskSmartPtr<ImaMemorySinkOperation>(new ImaMemorySinkOperation(DroskSmartPtr<ImaTransform>(), memory, type,
                                                                           s.width, s.height, s.bands,
                                                                           PixelInterleaved, false));
        else
          DroskSmartPtr<ImaMemorySourceOperation>(new ImaMemorySourceOperation(
              memory, type, s.width, s.height, s.bands, PixelInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
        ADD_FAILURE() << s.width << " x " << s.height << " x " << s.bands << " wrapped by kind " << kind;
      } catch (const ImaError &error) {
        EXPECT_EQ(error.getCode(), 9u);
      }
    }
  }
  // The largest 8-bit image that fits is still taken (nothing is read here).
  EXPECT_NO_THROW(DroskSmartPtr<ImaMemorySourceOperation>(
      new ImaMemorySourceOperation(memory, ImaDataType(ImaDataType::UnsignedChar), 0x7FFFFFFF, 1, 1, PixelInterleaved,
                                   ConstDroskSmartPtr<ImaColorSpace>(), false)));
}

}  // namespace check_memory_image_size_test
