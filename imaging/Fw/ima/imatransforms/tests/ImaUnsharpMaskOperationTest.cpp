// The unsharp mask operations in graphs: the separable operation's border
// styles rendered in tiles against a whole-image reference for each kernel
// form, its defaults, SHRINK's output space and refusals; the aggregates'
// member graphs (none at gain 0, the pad member's borders), their output
// against a reference over the extended input, an unsupported sample type,
// and the registry entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "FilterOperationTestKit.h"
#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaKernelTestKit.h"
#include "ImaNopOp.h"
#include "ImaPad4OperationBase.h"
#include "ImaPadOpT.h"
#include "ImaSaveTransformVector.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnsharpMaskOperation.h"
#include "ImaUnsharpMaskOperationT.h"
#include "ImaUnsharpMaskSOperation.h"
#include "ImaXyCoordSpace.h"
#include "OperationTestKit.h"
#include "TscGeneralKernel.h"
#include "TscSeparableKernel.h"

namespace ima_unsharp_mask_operation_test {

using namespace filter_operation_test_kit;
using ima_kernel_test_kit::separable;
using Kernel = ConstDroskSmartPtr<TscKernel>;

// Values run from 20 to 219 for coordinates inside an image, so they fit unsigned char and short
// alike: (1, 1, 1) gives 181 % 200 + 20 = 201. A negative coordinate could make the remainder
// negative, so callers stay inside the image or map coordinates back into it first.
const Values pattern = [](std::int32_t x, std::int32_t y, std::int32_t b) {
  return (x * 37 + y * 91 + b * 53) % 200 + 20;
};

// x + gain (x - blur) at (cx, cy) of the input as `value` extends it, the
// kernel mirrored (convolving), anchored at (w - w/2 - 1, h - h/2 - 1).
double sharpened(const TscKernel &k, const Values &value, std::int32_t cx, std::int32_t cy, std::int32_t b,
                 double gain) {
  // For an odd size the anchor is the centre: width 5 gives 5 - 2 - 1 = 2, height 3 gives 3 - 1 -
  // 1 = 1.
  const std::int32_t kw = k.getWidth(), kh = k.getHeight(), ax = kw - kw / 2 - 1, ay = kh - kh / 2 - 1;
  double blur = 0;
  // Input samples are visited forwards and the weights backwards, so the top left sample of the
  // window meets the last weight. `value` is asked for coordinates outside the image when the
  // window crosses an edge, and has to answer for them.
  for (std::int32_t j = 0; j < kh; ++j)
    for (std::int32_t i = 0; i < kw; ++i)
      blur += k.getKernel()[(kh - 1 - j) * kw + (kw - 1 - i)] * value(cx - ax + i, cy - ay + j, b);
  const double x = value(cx, cy, b);
  // Clamped to the range of short but not rounded; a caller that compares exactly rounds the
  // result itself.
  return std::min(32767.0, std::max(-32768.0, x + gain * (x - blur)));
}

TEST(ImaUnsharpMaskSOperation, BorderStylesAndKernelFormsRenderedInTilesMatchTheReference) {
  // The kernel is 5 wide and 3 high, so 2 columns and 1 row at each edge lack a whole window. Both
  // weight lists sum to 1, which leaves flat areas unchanged by sharpening.
  const Kernel k = separable({0.0625, 0.25, 0.375, 0.25, 0.0625}, {0.25, 0.5, 0.25});
  // Neither side is a multiple of the 5 x 4 tiles used below, so the last column and row of tiles
  // are partial (14 = 5 + 5 + 4, 11 = 4 + 4 + 3).
  const std::int32_t w = 14, h = 11;
  struct Setting {
    const char *name;
    bool optimization, integer;
  };
  for (const Setting &s : {Setting{"fixed point", true, true}, Setting{"single precision", true, false},
                           Setting{"double precision", false, false}})
    for (ImaPadOp::Pad pad : {ImaPadOp::COPY, ImaPadOp::JUNK, ImaPadOp::SHRINK}) {
      SCOPED_TRACE(std::string(s.name) + " " + ImaPadOp::styleWord(pad));
      // Built before the operation, so that both its construction and its rendering come after the
      // settings.
      const KernelSettings settings(s.optimization, s.integer, false);
      const DroskSmartPtr<ImaTransform> op(
          new ImaUnsharpMaskSOperation(tiledSource<short>(w, h, 2, pattern, 5, 4), k, 1.5, pad));
      const DroskSmartPtr<ImaRectBuffer> out = rendered(op);
      ASSERT_FALSE(out.isNull());
      const bool shrink = pad == ImaPadOp::SHRINK;
      // SHRINK loses kernel size minus one in each direction, 14 x 11 becoming 10 x 9, and its
      // output still starts at (0, 0).
      ASSERT_EQ(out->getRect(), ImaRect(0, 0, shrink ? w - 4 : w, shrink ? h - 2 : h));
      int wrong = 0;
      for (std::int32_t y = 0; y < out->getRect().height; ++y)
        for (std::int32_t x = 0; x < out->getRect().width; ++x)
          for (std::int32_t b = 0; b < 2; ++b) {
            // As the SHRINK output starts at the origin again, its pixel (0, 0) belongs to input
            // pixel (2, 1), and its last one, (9, 8), to (11, 9). The other styles keep the
            // input's coordinates.
            const std::int32_t cx = shrink ? x + 2 : x, cy = shrink ? y + 1 : y;
            // True where the window lies inside the image: columns 2 to 11 and rows 1 to 9. Every
            // SHRINK pixel meets this.
            const bool whole = cx >= 2 && cy >= 1 && cx < w - 2 && cy < h - 1;
            // JUNK promises nothing about border samples, so there is no value to compare.
            if (pad == ImaPadOp::JUNK && !whole) continue;
            // What remains without a whole window here is COPY's border, where the input comes
            // through unsharpened.
            const double expected = whole ? sharpened(*k, pattern, cx, cy, b, 1.5) : pattern(cx, cy, b);
            // One tolerance serves the three kernel forms, whose rounding differs. The count goes
            // up for each mismatch, but just the first three are printed.
            if (std::fabs(sampleAt<short>(*out, x, y, b) - expected) > 2.5 && ++wrong < 4)
              ADD_FAILURE() << "at " << x << "," << y << "," << b << ": " << sampleAt<short>(*out, x, y, b)
                            << " against " << expected;
          }
      EXPECT_EQ(wrong, 0);
    }
}

TEST(ImaUnsharpMaskSOperation, DefaultsPassTheInputThrough) {
  const DroskSmartPtr<ImaTransform> made = findTransformByShortName("UnsharpMaskS")->create();
  // `op` refers into the object that `made` owns; the cast throws if the registry creates another
  // type.
  auto &op = dynamic_cast<ImaUnsharpMaskSOperation &>(*made);
  EXPECT_EQ(op.getPad(), ImaPadOp::COPY);
  EXPECT_EQ(op.getGain(), 0.0);
  EXPECT_TRUE(op.getClipping());
  // Just the source is connected and no kernel is set. With gain 0 the formula x + gain (x - blur)
  // reduces to x, which is why the samples below must be equal exactly.
  op.connect(0, tiledSource<unsigned char>(9, 7, 3, pattern), 0);
  const DroskSmartPtr<ImaRectBuffer> out = rendered(made);
  int wrong = 0;
  for (std::int32_t y = 0; y < 7; ++y)
    for (std::int32_t x = 0; x < 9; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        if (sampleAt<unsigned char>(*out, x, y, b) != pattern(x, y, b)) ++wrong;
  EXPECT_EQ(wrong, 0);
  // The pass-through has to come from a no-op chosen for the tile, not from a filter run with a
  // gain of 0.
  EXPECT_NE(dynamic_cast<ImaNopOp *>(op.determineOp(ImaTileId(0, 0, 9, 7), 0).get()), nullptr);
}

TEST(ImaUnsharpMaskSOperation, ShrinkSpacesAndRefusals) {
  const Kernel k5 = separable(std::vector<double>(5, 0.2), std::vector<double>(5, 0.2));
  const Kernel k7 = separable(std::vector<double>(7, 1.0 / 7), std::vector<double>(7, 1.0 / 7));
  // One resolution: 100 x 80 becomes 96 x 76.
  const DroskSmartPtr<ImaUnsharpMaskSOperation> one(new ImaUnsharpMaskSOperation(
      DroskSmartPtr<ImaTransform>(
          operation_test_kit::describedSource(operation_test_kit::inchSpace({{100, 80}}), ImaDataType::Short).get()),
      k5, 1, ImaPadOp::SHRINK));
  ASSERT_TRUE(one->isStatusGood());
  std::uint32_t w = 0, h = 0;
  one->getPrimaryImageOutput()->getCoordSpace()->getMaxResolution(w, h);
  EXPECT_EQ(w, 96u);
  EXPECT_EQ(h, 76u);
  // A smallest resolution of 4 x 4 is dropped, the others shrink by 4.
  const DroskSmartPtr<ImaUnsharpMaskSOperation> several(new ImaUnsharpMaskSOperation(
      DroskSmartPtr<ImaTransform>(operation_test_kit::describedSource(
                                      operation_test_kit::inchSpace({{100, 80}, {50, 40}, {4, 4}}), ImaDataType::Short)
                                      .get()),
      k5, 1, ImaPadOp::SHRINK));
  ASSERT_TRUE(several->isStatusGood());
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = several->getPrimaryImageOutput()->getCoordSpace();
  ASSERT_EQ(space->numResolutions(), 2u);
  // Either size is accepted at either index, so the order in which the space lists its resolutions
  // is left open.
  for (std::uint32_t i = 0; i < 2; ++i) {
    space->getResolutionPixels(i, w, h);
    EXPECT_TRUE((w == 96 && h == 76) || (w == 46 && h == 36)) << w << " x " << h;
  }
  struct Case {
    const char *name;
    DroskSmartPtr<ImaTransform> op;
    const char *text;
  };
  // As a 2 x 2 matrix this is the identity, which has rank 2 and so is no product of one column
  // and one row.
  const double diagonal[] = {1, 0, 0, 1};
  // Construction must not throw: each refusal is kept in the operation's status and read in the
  // loop below. In the first case the width alone runs out, 6 - 6 = 0, while the height would
  // still leave 94 rows.
  const std::vector<Case> cases = {
      {"7 x 7 on 6 x 100",
       new ImaUnsharpMaskSOperation(tiledSource<short>(6, 100, 1, pattern), k7, 1, ImaPadOp::SHRINK),
       "ImaUnsharpMaskSOperation's SHRINK pad style will cause all output resolutions to be zero or negative because "
       "the kernel dimensions (7,7) are greater than the max image resolution"},
      {"EXTEND", new ImaUnsharpMaskSOperation(tiledSource<short>(6, 6, 1, pattern), k5, 1, ImaPadOp::EXTEND),
       "ImaUnsharpMaskSOperation only supports pad styles COPY, JUNK, and SHRINK"},
      {"general kernel",
       new ImaUnsharpMaskSOperation(tiledSource<short>(6, 6, 1, pattern), Kernel(new TscGeneralKernel(2, 2, diagonal)),
                                    1, ImaPadOp::COPY),
       "ImaUnsharpMaskSOperation only supports separable kernels"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.op->isStatusGood());
    std::uint32_t code = 0;
    // This call also fills `code`, so it has to come before the check of 600. The text is searched
    // for, not compared whole, so the status may hold more around it.
    EXPECT_EQ(statusOf(*c.op, code).find(c.text) != std::string::npos, true) << statusOf(*c.op, code);
    EXPECT_EQ(code, 600u);
  }
}

TEST(ImaUnsharpMaskOperation, MemberGraphsFollowGainPadAndKernel) {
  const Kernel k3 = separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25});
  const Kernel k42 = separable({0.25, 0.25, 0.25, 0.25}, {0.5, 0.5});
  struct Case {
    const char *name;
    Kernel kernel;
    double gain;
    ImaPadOp::Pad pad;
    std::size_t members;
    bool sameSize;
  };
  // No members are expected where the input can serve as the output. SHRINK at gain 0 still needs
  // one, because the size changes. With a kernel and a gain, an extending style takes two: one
  // that pads and one that sharpens.
  const std::vector<Case> cases = {
      {"gain 0, EXTEND", k3, 0, ImaPadOp::EXTEND, 0, true},
      {"gain 0, COPY", k3, 0, ImaPadOp::COPY, 0, true},
      {"gain 0, SHRINK", k3, 0, ImaPadOp::SHRINK, 1, false},
      {"no kernel, MIRROR", Kernel(), 1, ImaPadOp::MIRROR, 0, true},
      {"no kernel, JUNK", Kernel(), 1, ImaPadOp::JUNK, 1, true},
      {"3 x 3, EXTEND", k3, 1, ImaPadOp::EXTEND, 2, true},
      {"4 x 2, WRAP", k42, 1, ImaPadOp::WRAP, 2, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaUnsharpMaskOperationT<short>> op(
        new ImaUnsharpMaskOperationT<short>(tiledSource<short>(12, 9, 1, pattern), c.kernel, c.gain, c.pad));
    ASSERT_TRUE(op->isStatusGood());
    EXPECT_EQ(op->memberCount(), c.members);
    // Making a second smart pointer from the raw one is sound because the reference count lives in
    // the object itself (DroskRefCount), so both pointers share it.
    const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(op.get()));
    ASSERT_FALSE(out.isNull());
    // Compares two truth values, so a case marked as not the same size fails if its output is
    // still 12 x 9.
    EXPECT_EQ(out->getRect().width == 12 && out->getRect().height == 9, c.sameSize);
    if (c.gain == 0 && c.pad != ImaPadOp::SHRINK) {
      int wrong = 0;
      for (std::int32_t y = 0; y < 9; ++y)
        for (std::int32_t x = 0; x < 12; ++x)
          if (sampleAt<short>(*out, x, y, 0) != pattern(x, y, 0)) ++wrong;
      EXPECT_EQ(wrong, 0);
    }
  }
  // The pad member's borders: a 4 x 2 kernel gives 2, 1, 1, 0.
  const DroskSmartPtr<ImaUnsharpMaskOperationT<short>> wide(
      new ImaUnsharpMaskOperationT<short>(tiledSource<short>(12, 9, 1, pattern), k42, 1, ImaPadOp::EXTEND));
  ASSERT_TRUE(wide->isStatusGood());
  // The borders add up to kernel size minus one, 2 + 1 = 3 across and 1 + 0 = 1 down. The image
  // grows to 15 x 10, and sharpening takes the same amount off again, back to 12 x 9.
  const auto &pad = dynamic_cast<ImaPad4OperationBase &>(*wide->getMember(0));
  EXPECT_EQ(pad.getLeft().getNumber(), 2);
  EXPECT_EQ(pad.getRight().getNumber(), 1);
  EXPECT_EQ(pad.getTop().getNumber(), 1);
  EXPECT_EQ(pad.getBottom().getNumber(), 0);
}

TEST(ImaUnsharpMaskOperation, PaddedSharpeningMatchesTheReferenceOverTheExtendedInput) {
  // The double precision form, as in the tiled test above; it allows the exact comparison below.
  const KernelSettings settings(false, false, false);
  const Kernel k = separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25});
  for (ImaPadOp::Pad pad : {ImaPadOp::EXTEND, ImaPadOp::MIRROR, ImaPadOp::CONSTANT}) {
    SCOPED_TRACE(ImaPadOp::styleWord(pad));
    const DroskSmartPtr<ImaUnsharpMaskOperation> op(
        new ImaUnsharpMaskOperation(tiledSource<short>(11, 8, 1, pattern), k, 2.0, pad));
    // A fraction on purpose: for short samples the pad value is expected to be cut to 7, not
    // rounded to 8. It matters to the CONSTANT pass alone.
    dynamic_cast<ImaSimpleAttribute<double> &>(*op->findAttribute("padValue")).setValue(7.9);
    const DroskSmartPtr<ImaRectBuffer> out = rendered(DroskSmartPtr<ImaTransform>(op.get()));
    ASSERT_FALSE(out.isNull());
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, 11, 8));
    // Stands in for the padded image: outside coordinates give 7 for CONSTANT and are otherwise
    // mapped back into the 11 x 8 input, so `pattern` never sees a negative one.
    const Values extended = [&](std::int32_t x, std::int32_t y, std::int32_t b) {
      if (pad == ImaPadOp::CONSTANT && (x < 0 || y < 0 || x >= 11 || y >= 8)) return 7.0;
      return pattern(ImaPadOpT<short>::mapCoordinate(pad, x, 11), ImaPadOpT<short>::mapCoordinate(pad, y, 8), b);
    };
    int wrong = 0;
    for (std::int32_t y = 0; y < 8; ++y)
      for (std::int32_t x = 0; x < 11; ++x)
        if (std::fabs(sampleAt<short>(*out, x, y, 0) - std::round(sharpened(*k, extended, x, y, 0, 2.0))) > 0 &&
            ++wrong < 4)
          ADD_FAILURE() << "at " << x << "," << y << ": " << sampleAt<short>(*out, x, y, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(ImaUnsharpMaskOperation, UnsupportedSamplesAndRegistryEntries) {
  const DroskSmartPtr<ImaUnsharpMaskOperation> wide(new ImaUnsharpMaskOperation(
      tiledSource<unsigned short>(6, 6, 1, pattern), separable({0.5, 0.5}, {1}), 1.0, ImaPadOp::COPY));
  // An unsupported sample type surfaces as an exception from setup, not from the constructor,
  // which has already returned here.
  try {
    wide->setupTransform();
    ADD_FAILURE() << "no error";
  } catch (const ImaError &e) {
    EXPECT_EQ(e.getCode(), 118u);
    EXPECT_NE(std::string(e.getMessage()).find("is not a supported data type in ImaUnsharpMaskOperation"),
              std::string::npos)
        << e.getMessage();
  }
  struct Entry {
    const char *shortName, *className;
    std::int32_t role;
  };
  for (const Entry &e :
       {Entry{"UnsharpMaskS", "ImaUnsharpMaskSOperation", 2}, Entry{"UnsharpMask", "ImaUnsharpMaskOperation", 2},
        Entry{"UnsharpMaskByte", "ImaUnsharpMaskOperationT<unsigned char>", 3}}) {
    SCOPED_TRACE(e.shortName);
    ImaTransformRegistryEntry *entry = findTransformByShortName(e.shortName);
    ASSERT_NE(entry, nullptr);
    // The name is checked on the entry and again on the object it creates, so the two cannot drift
    // apart.
    EXPECT_STREQ(entry->className(), e.className);
    EXPECT_EQ(entry->roleCode(), e.role);
    EXPECT_EQ(entry->categoryCode(), 6);
    const DroskSmartPtr<ImaTransform> made = entry->create();
    EXPECT_STREQ(made->className(), e.className);
    // Fixes the attribute order by position: the kernel comes first and clipping fourth.
    EXPECT_EQ(made->getAttributeName(made->getAttributeByIndex(0)), "kernel");
    EXPECT_EQ(made->getAttributeName(made->getAttributeByIndex(3)), "clipping");
  }
}

TEST(ImaUnsharpMaskOperation, SavedAsAPlainTransformWithoutItsMembers) {
  const DroskSmartPtr<ImaUnsharpMaskOperationT<short>> op(new ImaUnsharpMaskOperationT<short>(
      tiledSource<short>(12, 9, 1, pattern), separable({0.25, 0.5, 0.25}, {0.25, 0.5, 0.25}), 1.5, ImaPadOp::EXTEND));
  ASSERT_TRUE(op->isStatusGood());
  // The members must exist before saving; otherwise their absence from the text would prove
  // nothing.
  ASSERT_EQ(op->memberCount(), 2u);
  op->setLabel("U");
  // The list holds the aggregate alone, under the id 0 that the header's prefix also carries.
  ImaSaveTransformVector list{{op.get(), "0"}};
  std::ostringstream text;
  ASSERT_TRUE(op->writeHeader(list, text, "0: Transform ", 0));
  const std::string saved = text.str();
  // These are the aggregate's own attributes, with the pad style written as a word and padValue at
  // its untouched default.
  for (const char *line : {"gain = 1.5", "pad = EXTEND", "clipping = 1", "padValue = 0", "kernel = TscSeparableKernel"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  for (const char *member : {"Pad4", "UnsharpMaskS", "style ="})
    EXPECT_EQ(saved.find(member), std::string::npos) << member << " in\n" << saved;
  // A clone carries the attributes and rebuilds the same members.
  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  auto &twin = dynamic_cast<ImaUnsharpMaskOperationT<short> &>(*cloned);
  EXPECT_EQ(twin.getGain(), 1.5);
  EXPECT_EQ(twin.getPad(), ImaPadOp::EXTEND);
}

}  // namespace ima_unsharp_mask_operation_test
