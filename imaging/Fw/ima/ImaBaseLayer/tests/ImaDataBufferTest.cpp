// Shared, lazily allocated blocks of sample bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaDataBuffer.h"
#include "ImaError.h"
#include "ImaErrorText.h"

namespace ima_data_buffer_test {

// Exercises the life of an ImaDataBuffer's block: constructed without memory, filled by
// allocate(), dropped by free(), or adopted from the caller. The size and the ownership flag are
// fixed at construction, and bytes stays null until a block exists. Copying and failing allocation
// are checked for the state they leave behind, not just for the error they raise.
TEST(ImaDataBuffer, AllocatesOnlyOnRequest) {
  ImaDataBuffer buffer(64);
  EXPECT_EQ(buffer.bytes, nullptr);
  EXPECT_TRUE(buffer.ownsBytes);
  buffer.allocate();
  ASSERT_NE(buffer.bytes, nullptr);
  std::uint8_t *const block = buffer.bytes;
  buffer.allocate();
  // A repeated allocate() must keep the existing block, or pointers already taken from bytes would
  // dangle.
  EXPECT_EQ(buffer.bytes, block);
  buffer.free();
  EXPECT_EQ(buffer.bytes, nullptr);
  // An owned empty block is allocated and released like any other.
  ImaDataBuffer empty(0);
  empty.allocate();
  EXPECT_NE(empty.bytes, nullptr);
}

TEST(ImaDataBuffer, AdoptedMemoryIsUsedInPlace) {
  // This array is on the stack, so a buffer that released it would corrupt the program; the inner
  // scope forces the destructor to run before the check.
  std::uint8_t memory[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  {
    ImaDataBuffer borrowed(8, false, memory);
    borrowed.allocate();
    EXPECT_EQ(borrowed.bytes, memory);
  }
  EXPECT_EQ(memory[7], 8);  // not released: the buffer did not own it
  auto *owned = new std::uint8_t[4]{9, 9, 9, 9};
  const DroskSmartPtr<ImaDataBuffer> holder(new ImaDataBuffer(4, true, owned));
  EXPECT_EQ(holder->bytes, owned);
}

TEST(ImaDataBuffer, FailedAllocationLeavesNoBlock) {
  ImaDataBuffer impossible(-1);
  try {
    impossible.allocate();
    // Without this line a call that throws nothing would let the test pass.
    ADD_FAILURE() << "a negative size allocated";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 10u);
    EXPECT_STREQ(error.getFileName(), "ImaDataBuffer");
    const std::string message = error.getMessage();
    EXPECT_NE(message.find("\n\nUnknown exception allocating data buffer" "System error code = "), std::string::npos)
        << message;
    EXPECT_NE(message.find("\nSystem error string = "), std::string::npos) << message;
  }
  EXPECT_EQ(impossible.bytes, nullptr);
}

TEST(ImaDataBuffer, CopyFromAllocatesTheTargetFirst) {
  // The target's size sets the amount copied: 4 of the 6 source bytes arrive, "abcd".
  ImaDataBuffer source(6), target(4);
  source.allocate();
  std::memcpy(source.bytes, "abcdef", 6);
  target.copyFrom(source);
  ASSERT_NE(target.bytes, nullptr);
  EXPECT_EQ(std::memcmp(target.bytes, "abcd", 4), 0);

  ImaDataBuffer larger(8);
  try {
    larger.copyFrom(source);
    ADD_FAILURE() << "a smaller source was copied";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    EXPECT_EQ(imaErrorText(error), "Source buffer is too small");
  }
  // Still null, so the size check (6 against 8) comes before the target's allocation.
  EXPECT_EQ(larger.bytes, nullptr);
}

}  // namespace ima_data_buffer_test
