// A lone kernel computed into a buffer of its own or the caller's.
#include <gtest/gtest.h>

#include "DroskPlatform.h"
#include "ImageTestKit.h"
#include "TransformTestKit.h"
#include "imaCompute.h"

namespace ima_compute_test {

using image_test_kit::PatternOp;
using OpPtr = DroskSmartPtr<PatternOp>;
using BufferPtr = DroskSmartPtr<ImaRectBuffer>;

// The output is wider than the kernel's preferred tile, 300 against 256 pixels, so one tile of
// that size could not hold it. A null buffer argument asks imaCompute to allocate.
TEST(imaCompute, ANewBufferHoldsTheWholeOutputAtTheOrigin) {
  const OpPtr op(new PatternOp(300, 200, {0, 0, 256, 256}));
  DroskError error;
  const BufferPtr out = imaCompute(error, DroskSmartPtr<ImaImageOp>(op.get()), BufferPtr(), 0);
  ASSERT_FALSE(out.isNull());
  // Success is reported as code 1, not 0.
  EXPECT_EQ(error.getCode(), 1u);
  EXPECT_EQ(out->getRect().x, 0);
  EXPECT_EQ(out->getRect().y, 0);
  EXPECT_EQ(out->getRect().width, 300);
  EXPECT_EQ(out->getRect().height, 200);
  // Rows may be stored wider than the rectangle. The pattern check addresses samples through
  // offsetOf, so such padding does not disturb it.
  EXPECT_GE(out->getDataOrg()->width, 300);
  EXPECT_EQ(out->getDataOrg()->originX, 0);
  EXPECT_EQ(out->getFullImageWidth(), 300);
  EXPECT_EQ(out->getFullImageHeight(), 200);
  EXPECT_EQ(image_test_kit::patternMismatches(*out), 0);
}

TEST(imaCompute, TheCallersBufferIsFilledWhenTheKernelTakesIt) {
  // With false the kernel accepts just its own tile size, which the 64 x 32 buffer below meets
  // exactly.
  const OpPtr op(new PatternOp(64, 32, {0, 0, 64, 32}, false));
  const BufferPtr given(new ImaRectBuffer(*image_test_kit::twoBandOrg(64, 32), 0, 0, 64, 32));
  DroskError error;
  EXPECT_EQ(imaCompute(error, DroskSmartPtr<ImaImageOp>(op.get()), given, 0).get(), given.get());
  EXPECT_EQ(image_test_kit::patternMismatches(*given), 0);
  // The caller's buffer keeps what its maker said of the image.
  EXPECT_EQ(given->getFullImageWidth(), 0);
}

TEST(imaCompute, FailuresComeBackAsErrors) {
  const BufferPtr refusedSize(new ImaRectBuffer(*image_test_kit::twoBandOrg(16, 16), 0, 0, 16, 16));
  const OpPtr picky(new PatternOp(64, 32, {0, 0, 64, 32}, false));
  // One error object serves all four cases, so each call has to overwrite what the one before left
  // in it.
  DroskError error;
  EXPECT_TRUE(imaCompute(error, DroskSmartPtr<ImaImageOp>(picky.get()), refusedSize, 0).isNull());
  EXPECT_EQ(error.getCode(), 3u);
  EXPECT_EQ(transform_test_kit::errorText(error), "imaCompute: provided output rect buffer is not acceptable");
  EXPECT_STREQ(error.getFileName(), "ImaCompute");

  const OpPtr bad(new PatternOp(64, 32, {0, 0, 64, 32}));
  // Makes outputInfo fail with its own error, whose code and text must arrive unchanged.
  bad->bad = true;
  EXPECT_TRUE(imaCompute(error, DroskSmartPtr<ImaImageOp>(bad.get()), BufferPtr(), 0).isNull());
  EXPECT_EQ(error.getCode(), 5u);
  EXPECT_EQ(transform_test_kit::errorText(error), "no pattern today");

  const OpPtr throwing(new PatternOp(64, 32, {0, 0, 64, 32}));
  throwing->throwOther = true;
  // The kernel throws an int, which carries no code. Clearing the platform's last error first
  // keeps a leftover value out of the 0 expected below.
  drosk_platform::setLastErrorCode(0);
  EXPECT_TRUE(imaCompute(error, DroskSmartPtr<ImaImageOp>(throwing.get()), BufferPtr(), 0).isNull());
  EXPECT_EQ(error.getCode(), 0u);
  EXPECT_STREQ(error.getFileName(), "ImaCompute");

  EXPECT_TRUE(imaCompute(error, DroskSmartPtr<ImaImageOp>(), BufferPtr(), 0).isNull());
  EXPECT_EQ(error.getCode(), 4u);
}

TEST(imaCompute, TheThrowingFormRaisesTheError) {
  const OpPtr bad(new PatternOp(64, 32, {0, 0, 64, 32}));
  bad->bad = true;
  try {
    imaComputeOrThrow(DroskSmartPtr<ImaImageOp>(bad.get()), BufferPtr(), 0);
    // Without this line a call that returned normally would pass unnoticed.
    ADD_FAILURE() << "nothing raised";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 5u);
  }
  const OpPtr good(new PatternOp(10, 10, {0, 0, 10, 10}));
  // The temporary result pointer lives until the full expression ends, so the buffer outlasts the
  // comparison.
  EXPECT_EQ(image_test_kit::patternMismatches(*imaComputeOrThrow(DroskSmartPtr<ImaImageOp>(good.get()), BufferPtr(), 0)), 0);
}

}  // namespace ima_compute_test
