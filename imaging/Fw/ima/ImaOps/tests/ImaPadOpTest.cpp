// The pad kernel: the rows each style gives, borders wider than the input,
// per-band constants, a request inside the input, the coordinate maps (a
// one-sample side under MIRROR included), the refused styles and sample
// types, the style words, and the pass-through kernel.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaKernelTestKit.h"
#include "ImaNopOp.h"
#include "ImaPadOpT.h"

namespace ima_pad_op_test {

using namespace ima_kernel_test_kit;

// The padded output over `rect` (output coordinates), one band.
template <class T>
DroskSmartPtr<ImaRectBuffer> padded(ImaPadOpT<T> &op, const ImaRect &rect, std::int32_t bands = 1) {
  ImaOutputInfo info;
  std::uint32_t code = 0;
  std::string message;
  // A failed description is recorded with its message but does not stop the helper, since EXPECT
  // is not fatal: genRect below still runs.
  EXPECT_TRUE(describe(op, code, message, info)) << message;
  DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(rect, bands, PixelInterleaved, typeOf<T>()));
  op.genRect(*out, 0);
  return out;
}

// Both rows read 10, 20, 30, 40, so a value in the output names the input column it was taken
// from.
DroskSmartPtr<Ima2DImage> rowsOfTens() {
  return makeImage<short>(4, 2, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return 10.0 * (x + 1); });
}

TEST(ImaPadOp, EachStyleFillsTheBordersOfARow) {
  struct Case {
    ImaPadOp::Pad style;
    std::vector<double> row;
  };
  const std::vector<Case> cases = {
      {ImaPadOp::CONSTANT, {0, 0, 0, 10, 20, 30, 40, 0, 0, 0}},
      {ImaPadOp::EXTEND, {10, 10, 10, 10, 20, 30, 40, 40, 40, 40}},
      {ImaPadOp::MIRROR, {40, 30, 20, 10, 20, 30, 40, 30, 20, 10}},
      {ImaPadOp::WRAP, {20, 30, 40, 10, 20, 30, 40, 10, 20, 30}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(ImaPadOp::styleWord(c.style));
    // The four widths are left, right, top and bottom. Three columns on either side of four give
    // the width of 10 checked below, and without top and bottom borders the height stays 2.
    ImaPadOpT<short> op(rowsOfTens(), 3, 3, 0, 0, c.style, short(0));
    ImaOutputInfo info;
    ASSERT_TRUE(op.getOutputInfo(info, 0));
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.height, 2);
    const DroskSmartPtr<ImaRectBuffer> out = padded(op, ImaRect(0, 0, 10, 2));
    // Output column x stands for input column x - 3. Column 0 is therefore -3, which MIRROR maps
    // to column 3 (40), WRAP to column 1 (20) and EXTEND to column 0 (10). MIRROR does not repeat
    // the edge sample: 10 appears once between the two 20s.
    EXPECT_EQ(rowOf<short>(*out, 0), c.row);
    EXPECT_EQ(rowOf<short>(*out, 1), c.row);
  }
}

TEST(ImaPadOp, CoordinateMapsRepeatPeriodicallyPastTheInput) {
  struct Case {
    ImaPadOp::Pad style;
    std::int32_t n;
    std::vector<std::int32_t> k, expected;
  };
  // The expected MIRROR values repeat with period 2(n - 1). For n = 4 that is 6: -7 is congruent
  // to 5, which reflects to 6 - 5 = 1, and 9 is congruent to 3. For n = 1 the period would be
  // zero, so that side needs its own answer, 0. WRAP has period n, and negative positions must
  // still land in 0 to n - 1: -5 gives 3, where the C++ remainder alone would give -1.
  const std::vector<Case> cases = {
      {ImaPadOp::MIRROR, 4, {-1, -2, -3, 4, 5, 6, -4, -6, -7, 7, 9}, {1, 2, 3, 2, 1, 0, 2, 0, 1, 1, 3}},
      {ImaPadOp::MIRROR, 2, {-1, -2, 2, 3, 4}, {1, 0, 0, 1, 0}},
      {ImaPadOp::MIRROR, 1, {-3, -1, 0, 1, 5}, {0, 0, 0, 0, 0}},
      {ImaPadOp::WRAP, 4, {-1, -4, -5, 4, 9, 0}, {3, 0, 3, 0, 1, 0}},
      {ImaPadOp::EXTEND, 4, {-5, -1, 2, 4, 90}, {0, 0, 2, 3, 3}},
  };
  for (const Case &c : cases)
    for (std::size_t i = 0; i < c.k.size(); ++i)
      EXPECT_EQ(ImaPadOpT<short>::mapCoordinate(c.style, c.k[i], c.n), c.expected[i])
          << ImaPadOp::styleWord(c.style) << " n=" << c.n << " k=" << c.k[i];
}

TEST(ImaPadOp, BordersWiderThanTheInputAndOneSampleMirror) {
  const auto one = makeImage<float>(1, 1, 1, [](std::int32_t, std::int32_t, std::int32_t) { return 2.5; });
  // The constructor with one width pads the four sides alike, so a single pixel with a border of 2
  // becomes 5 x 5.
  ImaPadOpT<float> mirror(one, 2, ImaPadOp::MIRROR, 0.0f);
  const DroskSmartPtr<ImaRectBuffer> out = padded(mirror, ImaRect(0, 0, 5, 5));
  for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(rowOf<float>(*out, y), std::vector<double>(5, 2.5));

  const auto three = makeImage<unsigned char>(3, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) { return x; });
  // Seven border columns beside three input columns make the pattern repeat more than twice.
  // Output column 0 is input position -7, which wraps to -7 + 9 = 2.
  ImaPadOpT<unsigned char> wrap(three, 7, 0, 0, 0, ImaPadOp::WRAP, static_cast<unsigned char>(0));
  EXPECT_EQ(rowOf<unsigned char>(*padded(wrap, ImaRect(0, 0, 10, 1)), 0),
            (std::vector<double>{2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
  // Three columns reflect with period 4, so position -7 is congruent to 1 and the row starts with
  // 1. Reflecting just once would leave such far positions outside the input.
  ImaPadOpT<unsigned char> wideMirror(three, 7, 0, 0, 0, ImaPadOp::MIRROR, static_cast<unsigned char>(0));
  EXPECT_EQ(rowOf<unsigned char>(*padded(wideMirror, ImaRect(0, 0, 10, 1)), 0),
            (std::vector<double>{1, 2, 1, 0, 1, 2, 1, 0, 1, 2}));
}

TEST(ImaPadOp, ConstantPerBandAndTwoDimensionalBorders) {
  const auto image = makeImage<unsigned short>(
      2, 2, 3, [](std::int32_t x, std::int32_t y, std::int32_t b) { return 100 * b + 10 * y + x; });
  // One constant for each band: 7, 8 and 9. Border samples of band b must therefore be 7 + b, and
  // using the first constant throughout would fail for bands 1 and 2.
  ImaPadOpT<unsigned short> op(image, 1, 1, 1, 1, ImaPadOp::CONSTANT, new unsigned short[3]{7, 8, 9});
  const DroskSmartPtr<ImaRectBuffer> out = padded(op, ImaRect(0, 0, 4, 4), 3);
  for (std::int32_t b = 0; b < 3; ++b) {
    EXPECT_EQ(rowOf<unsigned short>(*out, 0, b), std::vector<double>(4, 7 + b));
    // Output row 1 is input row 0 between one border sample on each side, hence 100b and 100b + 1
    // in the middle.
    EXPECT_EQ(rowOf<unsigned short>(*out, 1, b), (std::vector<double>{7.0 + b, 100.0 * b, 100.0 * b + 1, 7.0 + b}));
    EXPECT_EQ(rowOf<unsigned short>(*out, 3, b), std::vector<double>(4, 7 + b));
  }
  ImaPadOpT<unsigned short> extend(image, 1, ImaPadOp::EXTEND, static_cast<unsigned short>(0));
  const DroskSmartPtr<ImaRectBuffer> corners = padded(extend, ImaRect(0, 0, 4, 4), 3);
  // A corner is clamped in both directions independently. Output (3, 3) is input position (2, 2),
  // which clamps to (1, 1), and band 1 holds 100 + 10 + 1 = 111 there. Output (3, 0) clamps to (1,
  // 0), which is 1 in band 0.
  EXPECT_EQ(sample<unsigned short>(*corners, 0, 0, 2), 200);
  EXPECT_EQ(sample<unsigned short>(*corners, 3, 3, 1), 111);
  EXPECT_EQ(sample<unsigned short>(*corners, 3, 0, 0), 1);
}

TEST(ImaPadOp, RequestInsideTheInputIsTheInputShifted) {
  const auto image = makeImage<short>(6, 5, 2, [](std::int32_t x, std::int32_t y, std::int32_t b) {
    return 1000 * b + 10 * y + x;
  });
  // The left border is 3 and the top border 2, so output (x, y) is input (x - 3, y - 2). Unequal
  // widths make a mix-up of the sides visible.
  ImaPadOpT<short> op(image, 3, 1, 2, 0, ImaPadOp::EXTEND, short(0));
  // The request covers input columns 1 to 3 and rows 1 to 2, so no sample of it comes from a
  // border.
  const DroskSmartPtr<ImaRectBuffer> out = padded(op, ImaRect(4, 3, 3, 2), 2);
  for (std::int32_t y = 3; y < 5; ++y)
    for (std::int32_t x = 4; x < 7; ++x)
      for (std::int32_t b = 0; b < 2; ++b)
        EXPECT_EQ(sample<short>(*out, x, y, b), 1000 * b + 10 * (y - 2) + (x - 3)) << x << "," << y;
  // A request straddling the border: the inner part comes from the input.
  const DroskSmartPtr<ImaRectBuffer> edge = padded(op, ImaRect(1, 1, 5, 3), 2);
  // Output columns 1 to 5 are input positions -2 to 2, which clamp to 0, 0, 0, 1, 2. Row 2 is
  // input row 0, and band 1 adds 1000.
  EXPECT_EQ(rowOf<short>(*edge, 2, 1), (std::vector<double>{1000, 1000, 1000, 1001, 1002}));
  // Output row 1 lies above the input at position -1 and clamps to row 0, so it repeats the values
  // of that row.
  EXPECT_EQ(rowOf<short>(*edge, 1, 0), (std::vector<double>{0, 0, 0, 1, 2}));
}

TEST(ImaPadOp, RefusedStylesAndSampleTypesFailTheDescription) {
  for (ImaPadOp::Pad style : {ImaPadOp::JUNK, ImaPadOp::COPY, ImaPadOp::SHRINK}) {
    // The constructor accepts the style; the refusal appears later, as a false result and a status
    // in the description, not as an exception.
    ImaPadOpT<short> op(rowsOfTens(), 1, style, short(0));
    ImaOutputInfo info;
    std::uint32_t code = 0;
    std::string message;
    EXPECT_FALSE(describe(op, code, message, info));
    EXPECT_EQ(code, 13u);
    EXPECT_NE(message.find("Unknown or unsupported padding style option (" + ImaPadOp::styleWord(style) + ")"),
              std::string::npos);
  }
  // The kernel's sample type is fixed by its template argument, while the image carries its own at
  // run time. The two are compared when the kernel describes its output.
  ImaPadOpT<float> wrongType(rowsOfTens(), 1, ImaPadOp::EXTEND, 0.0f);
  ImaOutputInfo info;
  std::uint32_t code = 0;
  std::string message;
  EXPECT_FALSE(describe(wrongType, code, message, info));
  EXPECT_EQ(code, 603u);
  EXPECT_NE(message.find("Input data type does not match expected type"), std::string::npos);
  // A null input is also accepted at construction and reported by the description.
  ImaPadOpT<short> noInput(DroskSmartPtr<Ima2DImage>(), 1, ImaPadOp::EXTEND, short(0));
  EXPECT_FALSE(describe(noInput, code, message, info));
  EXPECT_NE(message.find("The op does not refer to any Ima2DImage"), std::string::npos);
  // The value 9 is no enumerator, so its style word is the two question marks expected in the
  // message.
  ImaPadOpT<short> badStyle(rowsOfTens(), 1, static_cast<ImaPadOp::Pad>(9), short(0));
  EXPECT_FALSE(describe(badStyle, code, message, info));
  // The literal is split because two question marks followed by a closing parenthesis form a
  // trigraph, which compilers that honour trigraphs replace with a square bracket.
  EXPECT_NE(message.find("option (?" "?)"), std::string::npos);
}

TEST(ImaPadOp, StyleWordsReadAndWrite) {
  // The loop steps through the numeric values, so it relies on the enumerators from CONSTANT to
  // SHRINK being consecutive.
  for (std::int32_t v = ImaPadOp::CONSTANT; v <= ImaPadOp::SHRINK; ++v) {
    std::ostringstream out;
    out << static_cast<ImaPadOp::Pad>(v);
    std::istringstream in(out.str());
    ImaPadOp::Pad back = ImaPadOp::CONSTANT;
    in >> back;
    EXPECT_EQ(back, v) << out.str();
  }
  std::ostringstream unknown;
  unknown << static_cast<ImaPadOp::Pad>(-1);
  EXPECT_EQ(unknown.str(), "??");
  std::istringstream lower("mirror");
  // Preset to a style other than the one being read, so the last check can tell that a refused
  // word leaves the target unchanged.
  ImaPadOp::Pad style = ImaPadOp::WRAP;
  try {
    lower >> style;
    ADD_FAILURE() << "a lower-case word was accepted";
  } catch (const ImaError &e) {
    EXPECT_EQ(e.getCode(), 13u);
    EXPECT_NE(std::string(e.getMessage()).find("Unknown ImaPadOp::Pad"), std::string::npos);
  }
  // The reader sets the stream's fail state as well as throwing, so callers that test the stream
  // notice the refusal too.
  EXPECT_TRUE(lower.fail());
  EXPECT_EQ(style, ImaPadOp::WRAP);
}

TEST(ImaNopOp, OutputIsTheInput) {
  const auto image =
      makeImage<short>(5, 3, 1, [](std::int32_t x, std::int32_t y, std::int32_t) { return 7 * y - 3 * x; });
  ImaNopOp op(image);
  ImaOutputInfo info;
  ASSERT_TRUE(op.getOutputInfo(info, 0));
  EXPECT_EQ(info.width, 5);
  EXPECT_EQ(info.height, 3);
  DroskSmartPtr<ImaRectBuffer> out(new ImaRectBuffer(ImaRect(1, 1, 3, 2), 1, PixelInterleaved, typeOf<short>()));
  op.genRect(*out, 0);
  // The rectangle starts at (1, 1), and rowOf takes image positions: row 2 at columns 1 to 3 is 14
  // - 3x, hence 11, 8, 5.
  EXPECT_EQ(rowOf<short>(*out, 2), (std::vector<double>{11, 8, 5}));
  // Braces are needed: with parentheses this line would declare a function instead of a kernel
  // without input.
  ImaNopOp none{DroskSmartPtr<Ima2DImage>()};
  EXPECT_THROW(none.genRect(*out, 0), ImaError);
}

}  // namespace ima_pad_op_test
