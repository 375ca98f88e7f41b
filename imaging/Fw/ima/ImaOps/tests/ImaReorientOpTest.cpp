// The reorientation kernels: all eight codes on small images of every
// sample type against the pixel table, inverse pairs, the rectangle
// mapping both ways, layouts, and the failures of bad requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ImaError.h"
#include "ImaKernelTestKit.h"
#include "ImaReorientOpT.h"

namespace ima_reorient_op_test {

using ima_kernel_test_kit::makeBuffer;
using ima_kernel_test_kit::makeImage;
using ima_kernel_test_kit::sample;
using Orientation = ImaReorientOp::Orientation;

// The tests loop over this list, so a code left out of it would go unchecked by those loops.
const std::vector<Orientation> kAll = {ImaReorientOp::NOP,  ImaReorientOp::RCW,  ImaReorientOp::RCCW,
                                       ImaReorientOp::R180, ImaReorientOp::FHOR, ImaReorientOp::FVER,
                                       ImaReorientOp::FULLR, ImaReorientOp::FURLL};

// Distinct for each sample of the images compared here as long as x stays below 10 and y below 5,
// because the bands lie 50 apart. The largest value on the 3 x 2 two-band image is 10 + 2 + 50 =
// 62, which also fits a byte.
double tag(std::int32_t x, std::int32_t y, std::int32_t b) { return 10 * y + x + 50 * b; }

// The input pixel that output pixel (x, y) takes, for a W x H input.
std::pair<std::int32_t, std::int32_t> sourceOf(Orientation o, std::int32_t x, std::int32_t y, std::int32_t w,
                                               std::int32_t h) {
  // Written out by hand as an independent reference for the kernels. w and h are the sides of the
  // input, not of the output: for RCW on a 4 x 2 input, output (0, 0) comes from (0, 1) and output
  // (1, 0) from (0, 0).
  switch (o) {
    case ImaReorientOp::RCW: return {y, h - 1 - x};
    case ImaReorientOp::RCCW: return {w - 1 - y, x};
    case ImaReorientOp::R180: return {w - 1 - x, h - 1 - y};
    case ImaReorientOp::FHOR: return {w - 1 - x, y};
    case ImaReorientOp::FVER: return {x, h - 1 - y};
    case ImaReorientOp::FULLR: return {w - 1 - y, h - 1 - x};
    case ImaReorientOp::FURLL: return {y, x};
    default: return {x, y};
  }
}

DroskSmartPtr<ImaRectBuffer> turned(const DroskSmartPtr<Ima2DImage> &image, Orientation o) {
  // The kernel is built for short samples, so the image passed in must hold shorts.
  ImaReorientOpT<short> op(image, o);
  return op.computeOutput();
}

template <class T>
void checkEveryCode() {
  // The sides differ, so a code that forgets to exchange them, or exchanges them wrongly, changes
  // the output rectangle.
  const std::int32_t w = 3, h = 2;
  for (Orientation o : kAll) {
    SCOPED_TRACE(ImaReorientOp::word(o));
    ImaReorientOpT<T> op(makeImage<T>(w, h, 2, tag), o);
    const DroskSmartPtr<ImaRectBuffer> out = op.computeOutput();
    const bool exchange = ImaReorientOp::isTransposing(o);
    // Fatal because the loops below take their limits from this rectangle, and a wrong size would
    // send sourceOf outside the input. It ends only this instantiation; the caller goes on with
    // the next sample type.
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, exchange ? h : w, exchange ? w : h));
    int wrong = 0;
    for (std::int32_t y = 0; y < out->getRect().height; ++y)
      for (std::int32_t x = 0; x < out->getRect().width; ++x)
        for (std::int32_t b = 0; b < 2; ++b) {
          const auto [sx, sy] = sourceOf(o, x, y, w, h);
          // Mismatches are counted and checked once, so a broken code gives one failure instead of
          // one for each sample.
          wrong += sample<T>(*out, x, y, b) != static_cast<T>(tag(sx, sy, b));
        }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ImaReorientOpT, EveryCodeOnEverySampleType) {
  checkEveryCode<unsigned char>();
  checkEveryCode<short>();
  checkEveryCode<unsigned short>();
  checkEveryCode<float>();
  // A 4 x 2 input turned clockwise: the top row is the left column read
  // from the bottom up.
  const DroskSmartPtr<ImaRectBuffer> out = turned(makeImage<short>(4, 2, 1, tag), ImaReorientOp::RCW);
  EXPECT_EQ(ima_kernel_test_kit::rowOf<short>(*out, 0), (std::vector<double>{10, 0}));
  // The sides of the 4 x 2 input are exchanged.
  EXPECT_EQ(out->getRect(), ImaRect(0, 0, 2, 4));
}

TEST(ImaReorientOpT, InversePairsGiveTheInputBack) {
  const DroskSmartPtr<ImaRectBuffer> input = makeBuffer<short>(ImaRect(0, 0, 5, 3), 3, tag);
  // The first result becomes the input image of the second kernel, so the second one sees the
  // already exchanged sides.
  const auto twice = [&input](Orientation first, Orientation second) {
    const DroskSmartPtr<ImaRectBuffer> once = turned(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), first);
    return turned(DroskSmartPtr<Ima2DImage>(new Ima2DImage(once)), second);
  };
  const auto same = [](ImaRectBuffer &a, ImaRectBuffer &b) {
    // Compared first, because the loops run over a's rectangle and would read outside b if the
    // sizes differed.
    if (a.getRect() != b.getRect()) return false;
    for (std::int32_t y = 0; y < a.getRect().height; ++y)
      for (std::int32_t x = 0; x < a.getRect().width; ++x)
        for (std::int32_t band = 0; band < 3; ++band)
          if (sample<short>(a, x, y, band) != sample<short>(b, x, y, band)) return false;
    return true;
  };
  // The quarter turns undo each other and are tried in both orders; the other five codes listed
  // are their own inverses.
  for (const auto &[first, second] :
       std::vector<std::pair<Orientation, Orientation>>{{ImaReorientOp::RCW, ImaReorientOp::RCCW},
                                                        {ImaReorientOp::RCCW, ImaReorientOp::RCW},
                                                        {ImaReorientOp::R180, ImaReorientOp::R180},
                                                        {ImaReorientOp::FHOR, ImaReorientOp::FHOR},
                                                        {ImaReorientOp::FVER, ImaReorientOp::FVER},
                                                        {ImaReorientOp::FULLR, ImaReorientOp::FULLR},
                                                        {ImaReorientOp::FURLL, ImaReorientOp::FURLL}})
    EXPECT_TRUE(same(*twice(first, second), *input)) << ImaReorientOp::word(first) << ImaReorientOp::word(second);
  const DroskSmartPtr<ImaRectBuffer> antiTranspose = turned(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), ImaReorientOp::FULLR);
  // Transposing and then turning by 180 degrees is the same as FULLR. On the 5 x 3 input, output
  // (x, y) comes from (2 - x, 4 - y) of the 3 x 5 intermediate, which is input (4 - y, 2 - x),
  // just as the table says for FULLR.
  EXPECT_TRUE(same(*twice(ImaReorientOp::FURLL, ImaReorientOp::R180), *antiTranspose));
  // A counter-check that same can fail: two quarter turns give a 5 x 3 half turn, while the other
  // image is 3 x 5.
  EXPECT_FALSE(same(*twice(ImaReorientOp::RCW, ImaReorientOp::RCW), *antiTranspose));
}

TEST(ImaReorientOp, RectanglesMapBothWays) {
  // With true the mapping goes from output to input. The top-left output pixel of a clockwise turn
  // comes from the bottom-left of the 6 x 4 input, (0, 3).
  EXPECT_EQ(ImaReorientOp::mapRect(ImaRect(0, 0, 1, 1), true, ImaReorientOp::RCW, 6, 4).rect, ImaRect(0, 3, 1, 1));
  for (Orientation o : kAll) {
    SCOPED_TRACE(ImaReorientOp::word(o));
    const bool exchange = ImaReorientOp::isTransposing(o);
    // With false the mapping goes from input to output. The last two arguments remain the input's
    // sides in both directions, even for the codes that exchange them.
    const ImaReorientOp::Mapping whole = ImaReorientOp::mapRect(ImaRect(0, 0, 6, 4), false, o, 6, 4);
    EXPECT_EQ(whole.rect, ImaRect(0, 0, exchange ? 4 : 6, exchange ? 6 : 4));
    EXPECT_EQ(whole.exchange, exchange);
    // Any input rectangle comes back from its output rectangle, and the
    // output rectangle holds exactly the pixels the table sends there.
    for (const ImaRect &r : {ImaRect(1, 0, 2, 3), ImaRect(5, 3, 1, 1), ImaRect(0, 2, 6, 2)}) {
      // For example, RCW sends columns 1 to 2 and rows 0 to 2 to the output rectangle at (1, 1) of
      // size 3 x 2: input rows become columns 3 - y, and input columns become rows.
      const ImaRect out = ImaReorientOp::mapRect(r, false, o, 6, 4).rect;
      EXPECT_EQ(ImaReorientOp::mapRect(out, true, o, 6, 4).rect, r);
      // bottom() and right() are the last positions inside the rectangle, hence the inclusive
      // comparisons.
      for (std::int32_t y = out.y; y <= out.bottom(); ++y)
        for (std::int32_t x = out.x; x <= out.right(); ++x) {
          const auto [sx, sy] = sourceOf(o, x, y, 6, 4);
          EXPECT_TRUE(r.contains(ImaRect(sx, sy, 1, 1))) << x << "," << y;
        }
    }
  }
  // A value that is not one of the eight codes maps like NOP: the rectangle comes back unchanged,
  // with no exchange and no mirroring.
  const ImaReorientOp::Mapping other = ImaReorientOp::mapRect(ImaRect(1, 2, 3, 4), true, 9, 6, 4);
  EXPECT_EQ(other.rect, ImaRect(1, 2, 3, 4));
  EXPECT_FALSE(other.exchange || other.mirrorX || other.mirrorY);
  ImaReorientOpT<short> none(DroskSmartPtr<Ima2DImage>(), ImaReorientOp::RCW);
  // The member version takes the sides from its input image. Without one it answers with an empty
  // rectangle instead of throwing.
  EXPECT_TRUE(none.mapRect(ImaRect(0, 0, 2, 2), true).rect.isEmpty());
}

TEST(ImaReorientOpT, TilesAndLayoutsGiveTheSameSamples) {
  // Four bands planar in the input, pixel-interleaved or line-interleaved
  // in the output, computed tile by tile.
  const DroskSmartPtr<Ima2DImage> planar(new Ima2DImage(makeBuffer<float>(ImaRect(0, 0, 7, 5), 4, tag, BandInterleaved)));
  for (Orientation o : kAll)
    for (ImaLayout layout : {PixelInterleaved, LineInterleaved}) {
      SCOPED_TRACE(ImaReorientOp::word(o));
      ImaReorientOpT<float> op(planar, o);
      ImaOutputInfo info;
      // Fatal because the second tile below is sized from this description, which gives 5 x 7 for
      // the transposing codes and 7 x 5 for the others.
      ASSERT_TRUE(op.getOutputInfo(info, 0));
      int wrong = 0;
      // The second tile starts at (2, 1) and reaches the bottom-right corner. Its offset origin
      // shows whether genRect works from image positions or wrongly from positions within the
      // buffer.
      for (const ImaRect &tile : {ImaRect(0, 0, 2, 3), ImaRect(2, 1, info.width - 2, info.height - 1)}) {
        ImaRectBuffer buffer(tile, 4, layout, ima_kernel_test_kit::typeOf<float>());
        buffer.allocate();
        op.genRect(buffer, 0);
        for (std::int32_t y = tile.y; y <= tile.bottom(); ++y)
          for (std::int32_t x = tile.x; x <= tile.right(); ++x)
            for (std::int32_t b = 0; b < 4; ++b) {
              const auto [sx, sy] = sourceOf(o, x, y, 7, 5);
              // The exact comparison is sound because the tags are whole numbers up to 196, which
              // a float holds without rounding.
              wrong += sample<float>(buffer, x, y, b) != tag(sx, sy, b);
            }
      }
      EXPECT_EQ(wrong, 0);
    }
}

TEST(ImaReorientOp, WordsAndRefusals) {
  std::ostringstream written;
  // The value 9 is no enumerator and is written as two question marks, without an error.
  written << ImaReorientOp::RCW << " " << ImaReorientOp::FURLL << " " << static_cast<Orientation>(9);
  EXPECT_EQ(written.str(), "RCW FURLL ??");
  Orientation o = ImaReorientOp::NOP;
  std::istringstream good("RCW");
  good >> o;
  EXPECT_EQ(o, ImaReorientOp::RCW);
  // The word must match in case and in full: the semicolon is read as part of the word, so a valid
  // beginning is not enough.
  for (const char *text : {"rcw", "RCW;", "TURN"}) {
    std::istringstream bad(text);
    try {
      bad >> o;
      ADD_FAILURE() << text;
    } catch (const DroskError &e) {
      EXPECT_EQ(e.getCode(), 13u);
      EXPECT_NE(std::string(e.getMessage()).find("Unknown ImaReorientOp::Orientation"), std::string::npos);
      // The reader both throws and leaves the stream failed.
      EXPECT_TRUE(bad.fail());
    }
  }

  struct Case {
    const char *name;
    DroskSmartPtr<ImaImageOp> op;
    std::uint32_t code;
    const char *text;
  };
  // The kernels are built here, before a check runs, so their constructors must accept these
  // inputs; each refusal is expected from the description instead.
  const std::vector<Case> cases = {
      {"shorts for the byte kernel", new ImaReorientOpT<unsigned char>(makeImage<short>(3, 2, 1, tag), ImaReorientOp::RCW),
       119, "input has invalid precision for Op"},
      {"no input", new ImaReorientOpT<short>(DroskSmartPtr<Ima2DImage>(), ImaReorientOp::RCW), 3,
       "The op does not refer to any Ima2DImage"},
      {"seven bands", new ImaReorientOpT<short>(makeImage<short>(3, 2, 7, tag), ImaReorientOp::RCW), 129,
       "ImaReorientOp copies at most 6 bands per pixel"},
  };
  // The bad requests must fail with a false return and a status, as an exception leaving describe
  // would end the test.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ImaOutputInfo info;
    std::uint32_t code = 0;
    std::string message;
    EXPECT_FALSE(ima_kernel_test_kit::describe(*c.op, code, message, info));
    EXPECT_EQ(code, c.code);
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }
  ImaReorientOpT<short> sevenBands(makeImage<short>(3, 2, 7, tag), ImaReorientOp::RCW);
  // The rectangle is the turned size of the 3 x 2 input, so the band count is what makes this
  // request unacceptable.
  ImaRectBuffer buffer(ImaRect(0, 0, 2, 3), 7, PixelInterleaved, ima_kernel_test_kit::typeOf<short>());
  buffer.allocate();
  // genRect is called without asking for the description first, so it has to refuse the seven
  // bands itself.
  EXPECT_THROW(sevenBands.genRect(buffer, 0), ImaError) << "never past the walker's six band offsets";
}

}  // namespace ima_reorient_op_test
