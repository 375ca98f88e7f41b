// The kernel protocol: one evaluation of the description, the output-buffer
// checks with their texts, acceptance, and the whole output in a new buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaError.h"
#include "ImaImageOp.h"
#include "ImaPairCopyOp.h"

namespace ima_image_op_test {

const ImaDataType kByte(ImaDataType::UnsignedChar);
const ImaDataType kShort(ImaDataType::Short);

// Describes what it is told to and counts its evaluations; fills each pixel
// of band 0 with x + 10 y of the whole output.
class ScriptedOp : public ImaImageOp {
 public:
  bool outputInfo(ImaOutputInfo &info, int n) override {
    ++evaluations;
    lastArgument = n;
    if (!succeed) {
      if (failure != nullptr) info.setError(*failure);
      return false;
    }
    info.setSize(width, height);
    info.setNumBands(bands);
    info.setDataType(type);
    info.setRect(tile);
    return true;
  }
  void genRect(ImaRectBuffer &buffer, int) override {
    generated.push_back(buffer.getRect());
    const ImaRect &r = buffer.getRect();
    const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*buffer.getDataOrg());
    for (std::int32_t y = 0; y < r.height; ++y)
      for (std::int32_t x = 0; x < r.width; ++x) buffer.data()[org.offsetOf(x, y, 0)] = static_cast<std::uint8_t>(x + 10 * y);
  }
  const DroskError &currentStatus() const { return status; }

  bool succeed = true;
  const DroskError *failure = nullptr;
  std::int32_t width = 20, height = 10, bands = 2;
  ImaDataType type = kByte;
  ImaRect tile{0, 0, 8, 8};
  int evaluations = 0;
  int lastArgument = -1;
  std::vector<ImaRect> generated;
};

using OpPtr = DroskSmartPtr<ScriptedOp>;

// The text an error carries after its header line (a status is a copy of an
// ImaError as a plain DroskError).
std::string textAfterHeader(const DroskError &error) {
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

TEST(ImaOp, ABareKernelHasNothingToEvaluate) {
  const DroskSmartPtr<ImaOp> op(new ImaOp);
  EXPECT_FALSE(op->prepare(0));
  EXPECT_EQ(op->getStatus(0)->getComponent(), "Drosk");
  EXPECT_EQ(op->getStatus(0)->getCode(), 0xFFFFFFFFu);
}

TEST(ImaImageOp, TheDescriptionIsEvaluatedOnceWhoeverAsksFirst) {
  const OpPtr op(new ScriptedOp);
  EXPECT_EQ(op->currentStatus().getCode(), 0xFFFFFFFFu);  // nothing evaluated yet
  EXPECT_EQ(op->getStatus(7)->getCode(), 0u);
  EXPECT_EQ(op->getStatus(7)->getComponent(), "");
  EXPECT_EQ(op->lastArgument, 7);
  op->width = 99;  // not seen any more
  ImaOutputInfo info;
  EXPECT_TRUE(op->getOutputInfo(info, 1));
  EXPECT_TRUE(op->prepare(2));
  EXPECT_TRUE(op->checkOutputBuffer(nullptr, 3));
  EXPECT_EQ(op->evaluations, 1);
  EXPECT_EQ(info.width, 20);
  EXPECT_TRUE(info.filled);
  EXPECT_EQ(info.numBands(), 2);
}

struct CheckCase {
  const char *name;
  bool succeed;
  const DroskError *failure;
  DroskSmartPtr<ImaRectBuffer> buffer;
  bool answer;
  std::uint32_t code;
  const char *text;  // null: the kernel's own failure
};

TEST(ImaImageOp, CheckOutputBufferKeepsItsRefusalInTheStatus) {
  const ImaError own(415, "Input image has 4 bands", "ScriptedOp", 1);
  const DroskSmartPtr<ImaRectBuffer> fits(new ImaRectBuffer(5, 5, 2, LineInterleaved, kByte));
  const CheckCase cases[] = {
      {"no buffer", true, nullptr, nullptr, true, 0, ""},
      {"a buffer that fits", true, nullptr, fits, true, 0, ""},
      {"other element type", true, nullptr, new ImaRectBuffer(5, 5, 2, PixelInterleaved, kShort), false, 119,
       "Output buffer has invalid precision for Op"},
      {"other band count", true, nullptr, new ImaRectBuffer(5, 5, 3, PixelInterleaved, kByte), false, 119,
       "Output buffer has wrong number of bands for Op"},
      {"no organisation", true, nullptr, new ImaRectBuffer(nullptr, ImaRect(0, 0, 5, 5)), false, 119,
       "Output buffer has invalid precision for Op"},
      {"kernel failed with a reason", false, &own, fits, false, 415, nullptr},
      {"kernel failed without a reason", false, nullptr, fits, false, 123, "Input is invalid for an unknown reason"},
  };
  for (const CheckCase &c : cases) {
    const OpPtr op(new ScriptedOp);
    op->succeed = c.succeed;
    op->failure = c.failure;
    EXPECT_EQ(op->checkOutputBuffer(c.buffer.get(), 0), c.answer) << c.name;
    EXPECT_EQ(op->currentStatus().getCode(), c.code) << c.name;
    if (c.text == nullptr) {
      EXPECT_STREQ(op->currentStatus().getMessage(), own.getMessage()) << c.name;
    } else if (c.code != 0) {
      EXPECT_EQ(op->currentStatus().getComponent(), "IMA") << c.name;
      EXPECT_EQ(textAfterHeader(op->currentStatus()), c.text) << c.name;
    }
  }
}

TEST(ImaImageOp, AcceptanceFollowsTheDescription) {
  const OpPtr op(new ScriptedOp);
  EXPECT_TRUE(op->acceptsDataOrg(ImaSimpleDataOrg(3, 3, kByte, 2, BandInterleaved), 0));
  EXPECT_FALSE(op->acceptsDataOrg(ImaSimpleDataOrg(3, 3, kByte, 1, PixelInterleaved), 0));
  EXPECT_TRUE(op->acceptsBuffer(ImaRectBuffer(4, 4, 2, PixelInterleaved, kByte), 0));
  EXPECT_FALSE(op->acceptsBuffer(ImaRectBuffer(4, 4, 2, PixelInterleaved, kShort), 0));
  EXPECT_FALSE(op->acceptsBuffer(ImaRectBuffer(nullptr, ImaRect(0, 0, 4, 4)), 0));

  const OpPtr failing(new ScriptedOp);
  failing->succeed = false;
  EXPECT_FALSE(failing->acceptsDataOrg(ImaSimpleDataOrg(3, 3, kByte, 2, BandInterleaved), 0));
}

TEST(ImaImageOp, ComputeOutputGrowsTheOrganisationToTheDescribedSize) {
  const OpPtr op(new ScriptedOp);
  op->tile = ImaRect(5, 7, 8, 16);  // narrower than the output, taller
  const DroskSmartPtr<ImaRectBuffer> out = op->computeOutput();
  EXPECT_EQ(out->getRect(), ImaRect(0, 0, 20, 10));
  EXPECT_EQ(out->getDataOrg()->width, 20);
  EXPECT_EQ(out->getDataOrg()->height, 16);
  EXPECT_EQ(out->getDataOrg()->originX, 0);
  EXPECT_EQ(out->getDataOrg()->originY, 0);
  EXPECT_EQ(out->getDataOrg()->numBands, 2);
  ASSERT_EQ(op->generated.size(), 1u);
  EXPECT_EQ(op->generated[0], ImaRect(0, 0, 20, 10));
  const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*out->getDataOrg());
  EXPECT_EQ(out->data()[org.offsetOf(19, 9, 0)], 19 + 90);
}

TEST(ImaImageOp, ComputeOutputRaisesTheStatusOfAFailedDescription) {
  const ImaError own(415, "Input image has 4 bands", "ScriptedOp", 1);
  const OpPtr reasoned(new ScriptedOp);
  reasoned->succeed = false;
  reasoned->failure = &own;
  try {
    reasoned->computeOutput();
    FAIL() << "no error";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 415u);
    EXPECT_STREQ(error.getMessage(), own.getMessage());
  }

  const OpPtr silent(new ScriptedOp);
  silent->succeed = false;
  try {
    silent->computeOutput();
    FAIL() << "no error";
  } catch (const DroskError &error) {
    EXPECT_EQ(error.getCode(), 203u);
    EXPECT_EQ(error.getComponent(), "IMA");
    EXPECT_EQ(textAfterHeader(error),
              "Bad status reported by ima_image_op_test::ScriptedOp with no reason given");
  }
  EXPECT_TRUE(silent->generated.empty());
}

// Turning and mirroring a 3 x 2 single-band picture
//   1 2 3
//   4 5 6
TEST(ImaImageOp, PairCopyKernelReadsTheSourceTurnedAndMirrored) {
  struct Case {
    const char *name;
    bool flipX, flipY, transpose;
    std::int32_t width, height;
    std::vector<std::uint8_t> pixels;
  };
  const Case cases[] = {
      {"as is", false, false, false, 3, 2, {1, 2, 3, 4, 5, 6}},
      {"mirrored", true, false, false, 3, 2, {3, 2, 1, 6, 5, 4}},
      {"upside down", false, true, false, 3, 2, {4, 5, 6, 1, 2, 3}},
      {"transposed", false, false, true, 2, 3, {1, 4, 2, 5, 3, 6}},
      {"turned right", true, false, true, 2, 3, {4, 1, 5, 2, 6, 3}},
      {"half turn", true, true, false, 3, 2, {6, 5, 4, 3, 2, 1}},
  };
  std::uint8_t picture[] = {1, 2, 3, 4, 5, 6};
  for (const Case &c : cases) {
    ImaPairCopyOp::Options options;
    options.flipX = c.flipX;
    options.flipY = c.flipY;
    options.transpose = c.transpose;
    options.tileWidth = 2;
    options.tileHeight = 2;
    const DroskSmartPtr<ImaRectBuffer> source(new ImaRectBuffer(3, 2, 1, PixelInterleaved, kByte, picture, false));
    const DroskSmartPtr<ImaPairCopyOp> op(new ImaPairCopyOp(source, options));
    const DroskSmartPtr<ImaRectBuffer> out = op->computeOutput();
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, c.width, c.height)) << c.name;
    const auto &org = dynamic_cast<const ImaSimpleDataOrg &>(*out->getDataOrg());
    std::vector<std::uint8_t> got;
    for (std::int32_t y = 0; y < c.height; ++y)
      for (std::int32_t x = 0; x < c.width; ++x) got.push_back(out->data()[org.offsetOf(x, y, 0)]);
    EXPECT_EQ(got, c.pixels) << c.name;
  }
}

}  // namespace ima_image_op_test
