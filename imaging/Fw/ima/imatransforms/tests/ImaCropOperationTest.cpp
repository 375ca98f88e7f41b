// The crop and resolution select operations: crop rectangles in every unit
// and their rounding, the output resolutions, the input resolution a tile
// reads, the automatic centre crop, set-up failures, the registry entries
// and the text form; the resolution choice of "Res Select" and its pixels.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ImaBufferSource.h"
#include "ImaCropOp.h"
#include "ImaCropOperation.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaKernelTestKit.h"
#include "ImaResSelectOperation.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXySimpleRegion.h"
#include "OperationTestKit.h"
#include "SinkTestKit.h"
#include "imaRenderToBuffer.h"
#include "imaSetResolutionDefaults.h"
#include "setAttributeValue.h"

namespace ima_crop_operation_test {

using ima_kernel_test_kit::sample;
using operation_test_kit::Space;
using Sizes = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The sample a source image of `width` pixels has at (x, y, b): the width
// is in it, so a test can tell which input resolution a tile read.
double tag(std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t width) {
  // The width term moves every sample by 7 per pixel of width: the corner sample is 2800 at width
  // 400 and 700 at width 100, so a tile cut from the wrong resolution does not match. The modulus
  // keeps the value under 30000, which fits a signed 16-bit sample.
  return (x + 3 * y + 5 * b + 7 * width) % 30000;
}

// A source of signed 16-bit samples over any space, painting each
// resolution it is asked for with the tag.
class ResolutionSource : public ImaImageSource {
 public:
  explicit ResolutionSource(const Space &space_) : space(space_) {}
  // The two bases named before ImaImageSource are virtual, so this most derived class has to
  // construct them itself. The reference count is default constructed, not taken from `other`: a
  // clone starts with no owners of its own, whatever the count of the object it was copied from.
  ResolutionSource(const ResolutionSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), space(other.space) {}
  DroskSmartPtr<ImaTransform> clone() const override {
    return DroskSmartPtr<ImaTransform>(new ResolutionSource(*this));
  }
  void setupTransform() override {
    // The layout declared here (16 by 16 tiles, Short samples, 3 interleaved bands) has to agree
    // with the buffer and the tile options that determineOp builds. The colour space is passed as
    // null.
    primaryOutput()->setAttributes(true, space, ConstDroskSmartPtr<ImaColorSpace>(),
                                   ConstDroskSmartPtr<ImaDataOrg>(new ImaSimpleDataOrg(
                                       16, 16, ImaDataType(ImaDataType::Short), 3, PixelInterleaved)));
    clearStatus();
  }
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    // The painting function captures this width by value. It is the width of the resolution being
    // asked for, not that of the space's largest one, and that is what puts the resolution into
    // the samples.
    const std::int32_t w = id.width;
    ImaPairCopyOp::Options options;
    options.tileWidth = options.tileHeight = 16;
    // The buffer covers the whole requested resolution, so any tile of it can be read at its true
    // coordinates. The second argument of determineOp has no influence on the pixels.
    return DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(
        ima_kernel_test_kit::makeBuffer<short>(ImaRect(0, 0, id.width, id.height), 3,
                                               [w](std::int32_t x, std::int32_t y, std::int32_t b) { return tag(x, y, b, w); }),
        options));
  }

 private:
  Space space;
};

Space pixelSpace(std::uint32_t w, std::uint32_t h) { return Space(new ImaXyCoordSpace(w, h)); }

DroskSmartPtr<ImaTransform> resolutionSource(const Space &space) {
  return DroskSmartPtr<ImaTransform>(new ResolutionSource(space));
}

// A crop request in the order unit, position, size. The tables below use unit 1 for pixels, 2 for
// fractions of the image width, 3 for fractions of its height and 4 for fractions of each side;
// inches and millimetres go by their constants.
struct Box {
  std::uint32_t unit;
  double x, y, w, h;
};

// The attributes are set after construction, so the operation is first judged when a test asks for
// its status. Tests that need further attributes, such as autoCrop or preserveDPU, set them on the
// result before that. The input may be null, as in the copy test.
DroskSmartPtr<ImaCropOperation> crop(const DroskSmartPtr<ImaTransform> &input, const Box &box) {
  const DroskSmartPtr<ImaCropOperation> op(new ImaCropOperation(input));
  op->unit->setValue(box.unit);
  op->xpos->setValue(box.x);
  op->ypos->setValue(box.y);
  op->width->setValue(box.w);
  op->height->setValue(box.h);
  return op;
}

// The sizes come back in the order in which the output space lists them, and the tests compare
// whole vectors, so an expected list must have the same order and the same length.
Sizes outputSizes(ImaOperation &op) {
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = op.getPrimaryImageOutput()->getCoordSpace();
  Sizes sizes;
  for (std::uint32_t i = 0; i < space->numResolutions(); ++i) {
    std::uint32_t w = 0, h = 0;
    space->getResolutionPixels(i, w, h);
    sizes.emplace_back(w, h);
  }
  return sizes;
}

DroskError statusOf(ImaTransform &op) {
  DroskError status;
  op.getStatusError(status);
  return status;
}

// The message without the error's header line.
std::string reason(const DroskError &error) {
  // Only the first line is dropped. A message that itself spans two lines, such as the one about
  // the input resolution search, keeps its inner line break; a message without any line break is
  // returned whole.
  const std::string text = error.getMessage();
  const std::size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(end + 1);
}

// Renders the full w by h output, with its pixels handed back through the reference argument.
// Callers check the result for null before they look at its samples.
DroskSmartPtr<ImaRectBuffer> rendered(ImaOperation &op, std::uint32_t w, std::uint32_t h) {
  DroskSmartPtr<ImaRectBuffer> result;
  imaRenderToBuffer(result, op.getPrimaryImageOutput(), DroskSmartPtr<ImaRectBuffer>(), w, h, 0, 0, 0,
                    sink_test_kit::newContext());
  return result;
}

// Samples of the rendering that are not the input of width inputW moved by
// (dx, dy).
int shiftMismatches(ImaRectBuffer &out, std::int32_t dx, std::int32_t dy, std::int32_t inputW) {
  // Counts single samples, so one wrong pixel can add 3. The expected tag is cast to short, the
  // type read from the buffer. A rectangle without pixels also gives 0, so the count says nothing
  // about the size. Output coordinates start at 0, and (dx, dy) is the crop origin in the input.
  int wrong = 0;
  const ImaRect &r = out.getRect();
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        wrong += sample<short>(out, x, y, b) != static_cast<short>(tag(x + dx, y + dy, b, inputW));
  return wrong;
}

TEST(ImaCropOperation, RectanglesInEveryUnitRoundExactHalvesDown) {
  struct Case {
    const char *name;
    Space space;
    Box box;
    std::int32_t W, H;
    ImaRect expected;
  };
  // In fractions, the edges are rounded and the size is their difference: on 1001 pixels 0.25
  // gives 250.25, so 250, and 0.75 gives 750.75, so 751, which makes the width 501. On 5 pixels
  // the left edge 2.5 goes down to 2 and the right one is 5, hence width 3. Pixel boxes truncate
  // each number by itself: a width of 7.9 is 7. In the inch rows 400 pixels span 4 inches, so x =
  // 1 lands on pixel 100; 101.6 and 76.2 millimetres are 4 and 3 inches, the full image.
  const std::vector<Case> cases = {
      {"defaults", pixelSpace(3000, 2000), {4, 0, 0, 1, 1}, 3000, 2000, ImaRect(0, 0, 3000, 2000)},
      {"normalised quarter", pixelSpace(1001, 1001), {4, 0.25, 0.25, 0.5, 0.5}, 1001, 1001, ImaRect(250, 250, 501, 501)},
      {"half of 5 goes down", pixelSpace(5, 5), {4, 0.5, 0, 0.5, 1}, 5, 5, ImaRect(2, 0, 3, 5)},
      {"pixels truncate", pixelSpace(30, 20), {1, 2.9, 3.2, 7.9, 4.5}, 30, 20, ImaRect(2, 3, 7, 4)},
      {"width relative on a tall image", pixelSpace(10, 20), {2, 0, 0.5, 1, 1}, 10, 20, ImaRect(0, 5, 10, 10)},
      {"height relative on a wide image", pixelSpace(20, 10), {3, 0.5, 0, 1, 1}, 20, 10, ImaRect(5, 0, 10, 10)},
      {"inches on 4 x 3 inches", operation_test_kit::inchSpace({{400, 300}}), {IMA_UNIT_INCH, 1, 0.5, 2, 1.5}, 400, 300,
       ImaRect(100, 50, 200, 150)},
      {"millimetres clamp to the image", operation_test_kit::inchSpace({{400, 300}}),
       {IMA_UNIT_MILLIMETER, 0, 0, 101.6, 76.2}, 400, 300, ImaRect(0, 0, 400, 300)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaCropOperation> op = crop(operation_test_kit::describedSource(c.space), c.box);
    ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
    EXPECT_EQ(op->computeCropRect(c.W, c.H), c.expected);
    // computeCropOrigin places the same corner but takes its size from the last two arguments, so
    // 7 by 9 comes back whatever the box's own size is.
    EXPECT_EQ(op->computeCropOrigin(c.W, c.H, 7, 9), ImaRect(c.expected.x, c.expected.y, 7, 9));
  }
}

TEST(ImaCropOperation, PixelInputRendersTheCutAcrossTiles) {
  // The source is 13 by 9 in tiles of 4 by 3. The first box covers x 2 to 8 and y 3 to 6, so it
  // starts inside a tile and needs three tile columns and two tile rows. The last one begins at x
  // = 6, from 6.5 going down, and y = 2, and is 7 by 5.
  for (const Box &box : {Box{1, 2, 3, 7, 4}, Box{4, 0, 0, 1, 1}, Box{4, 0.5, 0.25, 0.5, 0.5}}) {
    SCOPED_TRACE(box.x);
    const DroskSmartPtr<ImaCropOperation> op = crop(
        DroskSmartPtr<ImaTransform>(new ImaBufferSource(ima_kernel_test_kit::makeBuffer<short>(
                                                            ImaRect(0, 0, 13, 9), 3,
                                                            [](std::int32_t x, std::int32_t y, std::int32_t b) {
                                                              return tag(x, y, b, 13);
                                                            }),
                                                        4, 3)),
        box);
    ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
    // The expected size and shift come from computeCropRect, so this test checks that the offered
    // resolution and the rendered pixels agree with that rectangle; the numbers of the rectangle
    // itself are pinned in the test above.
    const ImaRect r = op->computeCropRect(13, 9);
    EXPECT_EQ(outputSizes(*op), (Sizes{{r.width, r.height}}));
    const DroskSmartPtr<ImaRectBuffer> out = rendered(*op, r.width, r.height);
    ASSERT_FALSE(out.isNull());
    ASSERT_EQ(out->getRect(), ImaRect(0, 0, r.width, r.height));
    EXPECT_EQ(shiftMismatches(*out, r.x, r.y, 13), 0);
  }
}

TEST(ImaCropOperation, EveryInputResolutionCropsToAnOutputResolution) {
  // Half of 400 by 300 is 200 by 150 and half of 100 by 76 is 50 by 38. The two resolutions have
  // different proportions, so the smaller output cannot be had by scaling the larger one; it has
  // to come from cropping its own input.
  const Space input = operation_test_kit::inchSpace({{400, 300}, {100, 76}});
  const DroskSmartPtr<ImaCropOperation> op = crop(resolutionSource(input), {4, 0, 0.5, 0.5, 0.5});
  ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
  EXPECT_EQ(outputSizes(*op), (Sizes{{200, 150}, {50, 38}}));
  // Each output size reads the input resolution it was cut from.
  for (const auto &[w, inputW] : {std::pair<std::uint32_t, std::int32_t>{200, 400}, {50, 100}}) {
    const std::uint32_t h = w == 200 ? 150 : 38;
    const DroskSmartPtr<ImaRectBuffer> out = rendered(*op, w, h);
    ASSERT_FALSE(out.isNull());
    // The crop starts at row 150 in the large input and at row 38 in the small one. Reading the
    // other input would move each tag by 7 times 300, or 2100, besides the different origin.
    const ImaRect r = op->computeCropRect(inputW, inputW == 400 ? 300 : 76);
    EXPECT_EQ(shiftMismatches(*out, r.x, r.y, inputW), 0) << w;
  }
  // The region of a tile lies in the input resolution it reads.
  const DroskSmartPtr<ImaXyCoordSpace> at(op->getPrimaryImageOutput()->getCoordSpace()->cloneXy());
  // The resolution is selected on a clone, so the space held by the operation's output keeps its
  // own selection.
  at->selectResolutionByPixels(50, 38);
  const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(at, ImaRect(3, 4, 10, 5)));
  const DroskSmartPtr<ImaXyRegion> needed = op->backwardTransformRegion(wanted, 0, 0);
  // The wanted region is at (3, 4) in the 50 by 38 output. The crop of the 100 by 76 input starts
  // at (0, 38), so the region moves to y = 42 and keeps its size. The space it comes back with
  // must have the 100 wide input resolution selected, or the pixel rectangle would be measured
  // against the wrong image.
  EXPECT_EQ(needed->getPixelRect(), ImaRect(3, 42, 10, 5));
  EXPECT_EQ(needed->getXyCoordSpace()->getSelectedResolution().x.samples, 100u);
}

TEST(ImaCropOperation, PreservedDensitiesKeepTheInputResolutions) {
  const Space input = operation_test_kit::inchSpace({{400, 300}, {100, 76}});
  const DroskSmartPtr<ImaCropOperation> op = crop(resolutionSource(input), {4, 0.5, 0.5, 0.5, 0.5});
  // This has to be set before the status is first asked for here, as the output sizes checked
  // below belong to a set-up made with it.
  op->preserveDPU->setValue(true);
  ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
  // Half the extent at the input's densities.
  EXPECT_EQ(outputSizes(*op), (Sizes{{200, 150}, {50, 38}}));
  // The tile's own size is cut at the crop origin of the input of the
  // same density.
  const DroskSmartPtr<ImaRectBuffer> out = rendered(*op, 200, 150);
  ASSERT_FALSE(out.isNull());
  ASSERT_EQ(out->getRect(), ImaRect(0, 0, 200, 150));
  // The box starts at half of each side, which is (200, 150) in the 400 by 300 input. Samples
  // tagged with width 400 show that the large resolution was read at full density and not enlarged
  // from the small one.
  EXPECT_EQ(shiftMismatches(*out, 200, 150, 400), 0);
}

TEST(ImaCropOperation, ArbitraryInputIsAskedForTheSizeThatCropsToTheTile) {
  // An input that lists the size 0 by 0 accepts any resolution, so the operation must work
  // backwards from the tile. For 51 by 37 an input of 102 by 74 fits: the edges 25.5 and 76.5 go
  // down to 25 and 76, which are 51 apart, and 18.5 and 55.5 go down to 18 and 55, which are 37
  // apart.
  const DroskSmartPtr<ImaCropOperation> op =
      crop(resolutionSource(operation_test_kit::inchSpace({{0, 0}})), {4, 0.25, 0.25, 0.5, 0.5});
  ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
  const DroskSmartPtr<ImaImageOp> kernel = op->determineOp(ImaTileId(0, 0, 51, 37), 0);
  ASSERT_FALSE(kernel.isNull());
  ImaOutputInfo info;
  ASSERT_TRUE(kernel->getOutputInfo(info, 0));
  EXPECT_EQ(info.width, 51);
  EXPECT_EQ(info.height, 37);
}

TEST(ImaCropOperation, ABoxThatNoInputSizeCropsToFailsInsteadOfSearchingForEver) {
  // The centred box comes out in pixels while "unit" stays normalised: its
  // crop stays 20 wide whatever the input size, so no size gives 25.
  const DroskSmartPtr<ImaCropOperation> op =
      crop(resolutionSource(pixelSpace(40, 30)), {4, 0, 0, 0.5, 0.5});
  op->autoCrop->setValue(true);
  op->autoCropFcn->setValue(&ImaCropOperation::centerCrop);
  ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
  EXPECT_EQ(outputSizes(*op), (Sizes{{20, 15}}));
  // The control case: at its natural size of 20 by 15 the same operation does produce a kernel, so
  // the failure below comes from the width of 25 and not from the set-up.
  EXPECT_FALSE(op->determineOp(ImaTileId(0, 0, 20, 15), 0).isNull());
  try {
    op->determineOp(ImaTileId(0, 0, 25, 15), 0);
    FAIL() << "no error";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 3u);
    // rfind with a start position of 0 can match nowhere but at the beginning, so this compares a
    // prefix. The text after it, the printed coordinate space, is left open.
    EXPECT_NE(reason(error)
                  .rfind("ImaCropOperation cannot find an input resolution that produces the desired output "
                        "resolution: 25 15\ninput coordinate space = ImaXyCoordSpace[", 0),
              std::string::npos)
        << error.getMessage();
  }
}

TEST(ImaCropOperation, CenterCropCentresTheRequestedSize) {
  const DroskSmartPtr<ImaCropOperation> op = crop(
      operation_test_kit::describedSource(pixelSpace(400, 300)), {1, 0, 0, 100, 50});
  op->autoCrop->setValue(true);
  op->autoCropFcn->setValue(&ImaCropOperation::centerCrop);
  ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
  // Half of what is left over goes on each side: (400 - 100) / 2 is 150 and (300 - 50) / 2 is 125.
  // The xpos and ypos of the request, both 0 here, do not count once the automatic crop is on.
  EXPECT_EQ(op->getCropBox()->x().number, 150);
  EXPECT_EQ(op->getCropBox()->y().number, 125);
  EXPECT_EQ(op->computeCropRect(400, 300), ImaRect(150, 125, 100, 50));
  EXPECT_EQ(outputSizes(*op), (Sizes{{100, 50}}));
  // A request wider than the image starts at its edge, and in pixels that
  // leaves the image.
  op->width->setValue(500);
  EXPECT_FALSE(op->isStatusGood());
  EXPECT_EQ(reason(statusOf(*op)).rfind("Crop rectangle extends outside the image: Rectangle has x = 0, y = 125, w = 500", 0), 0u);
}

TEST(ImaCropOperation, SetUpFailuresBecomeTheStatus) {
  struct Case {
    const char *name;
    Space space;
    Box box;
    bool autoCrop;
    std::uint32_t code;
    std::string message;
  };
  // Code 600 marks a box that can be understood but does not fit the input; 153 marks an error
  // raised inside the set-up and wrapped with its name. Some sums behind the rows: 0.6 + 0.5
  // passes 1; in units of the 30 pixel width, (0.5 + 0.5) * 30 is 30 rows where there are 20; 3 +
  // 1.5 inches passes the 4 inch width. The row without a function uses the full image, so the
  // missing function is its one cause.
  const std::vector<Case> cases = {
      {"one pixel past the largest resolution", pixelSpace(30, 20), {1, 0, 0, 31, 20}, false, 600,
       "Crop rectangle extends outside the image: Rectangle has x = 0, y = 0, w = 31, h = 20 pixel; Image size is 30 "
       "pixels wide, 20 pixels high; Max resolution is 30, 20"},
      {"negative xpos", pixelSpace(30, 20), {4, -0.1, 0, 0.5, 0.5}, false, 600,
       "Crop rectangle extends outside the image: Rectangle has x = -0.1, y = 0, w = 0.5, h = 0.5 normalized unit; "
       "Image size is 30 pixels wide, 20 pixels high"},
      {"normalised past the bottom", pixelSpace(30, 20), {4, 0, 0.6, 0.5, 0.5}, false, 600,
       "Crop rectangle extends outside the image"},
      {"width relative past the height", pixelSpace(30, 20), {2, 0, 0.5, 1, 0.5}, false, 600,
       "Crop rectangle extends outside the image"},
      {"pixels on any resolution", operation_test_kit::inchSpace({{0, 0}}), {1, 0, 0, 10, 10}, false, 600,
       "Cannot specify crop rectangle in pixel coordinates for an input with arbitrary resolution"},
      {"inches on pixels", pixelSpace(30, 20), {IMA_UNIT_INCH, 0, 0, 1, 1}, false, 600,
       "Cannot specify crop rectangle for a pixel-based image in real-world coordinates"},
      {"inches past the width", operation_test_kit::inchSpace({{400, 300}}), {IMA_UNIT_INCH, 3, 0, 1.5, 1}, false, 600,
       "Crop rectangle extends outside the image"},
      {"automatic without a function", pixelSpace(30, 20), {4, 0, 0, 1, 1}, true, 153,
       "Failure in ImaCropOperation::setupTransform: DroskError - IMA:153"},
      {"negative width", pixelSpace(30, 20), {4, 0, 0, -0.5, 1}, false, 153,
       "Failure in ImaCropOperation::setupTransform: "},
      {"unregistered unit", pixelSpace(30, 20), {250, 0, 0, 1, 1}, false, 153,
       "Failure in ImaCropOperation::setupTransform: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaCropOperation> op = crop(operation_test_kit::describedSource(c.space), c.box);
    op->autoCrop->setValue(c.autoCrop);
    EXPECT_FALSE(op->isStatusGood());
    const DroskError status = statusOf(*op);
    EXPECT_EQ(status.getCode(), c.code);
    // The expected texts are beginnings, so a row may stop before the part that varies. The full
    // reason is printed when the comparison fails.
    EXPECT_EQ(reason(status).rfind(c.message, 0), 0u) << reason(status);
  }
}

TEST(ImaCropOperation, KernelRefusesARectangleOutsideItsSource) {
  const DroskSmartPtr<Ima2DImage> image = ima_kernel_test_kit::makeImage<short>(
      6, 4, 1, [](std::int32_t x, std::int32_t y, std::int32_t) { return x + 10 * y; });
  ImaOutputInfo inside, outside;
  // From (1, 1) a size of 5 by 3 ends exactly on the border of the 6 by 4 image, which is allowed;
  // a width of 6 ends one pixel beyond it.
  EXPECT_TRUE(DroskSmartPtr<ImaImageOp>(new ImaCropOp(image, ImaRect(1, 1, 5, 3)))->getOutputInfo(inside, 0));
  EXPECT_EQ(inside.width, 5);
  EXPECT_EQ(inside.height, 3);
  // The kernel does not throw: it returns false and leaves the error in the status of the info
  // structure. Its message has an empty place after the height where the operation's own message
  // names the unit.
  EXPECT_FALSE(DroskSmartPtr<ImaImageOp>(new ImaCropOp(image, ImaRect(1, 1, 6, 3)))->getOutputInfo(outside, 0));
  EXPECT_EQ(outside.status.getCode(), 13u);
  EXPECT_EQ(reason(outside.status),
               "Crop rectangle extends outside the image: Rectangle has x = 1, y = 1, w = 6, h = 3 ; Image size is 6 "
               "wide, 4 high");
}

ConstDroskSmartPtr<ImaXyBox> otherFunction(const ConstDroskSmartPtr<ImaXyBox> &, const ConstDroskSmartPtr<ImaXyBox> &r,
                                           const ConstDroskSmartPtr<ImaXyCoordSpace> &) {
  // A function of the right type that is not centerCrop. It has no name in the text form, so it
  // stands for a setting that can be used while running but cannot be saved.
  return r;
}

std::string saved(ImaCropOperation &op, std::int32_t mode) {
  // The list ties the operation to the id "0". As the tests below show, mode 1 writes autoCropFcn
  // even when it is null, and writes 0 for a function without a name; mode 0 leaves a null one out
  // and throws for one without a name.
  ImaSaveTransformVector list{{&op, "0"}};
  std::ostringstream text;
  op.saveAttributes(list, text, mode);
  return text.str();
}

TEST(ImaCropOperation, TheAutomaticFunctionIsSavedByNameAndNeverReadAsAnAddress) {
  const DroskSmartPtr<ImaCropOperation> op(new ImaCropOperation());
  EXPECT_EQ(saved(*op, 0).find("autoCropFcn"), std::string::npos);
  EXPECT_NE(saved(*op, 1).find("\tautoCropFcn = 0 ;\n"), std::string::npos);
  op->autoCropFcn->setValue(&otherFunction);
  op->unit->setValue(1);
  EXPECT_NE(saved(*op, 1).find("\tautoCropFcn = 0 ;\n"), std::string::npos);
  try {
    saved(*op, 0);
    FAIL() << "no error";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 23u);
    EXPECT_EQ(reason(error), "Error attempting to write non-persistent attribute autoCropFcn of ImaCropOperation");
  }
  // centerCrop is the one function here that has a name to be saved under, so the mode that threw
  // just above now succeeds.
  op->autoCropFcn->setValue(&ImaCropOperation::centerCrop);
  op->autoCrop->setValue(true);
  const std::string text = saved(*op, 0);
  EXPECT_NE(text.find("\tunit = 1 ;\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\tautoCropFcn = centerCrop ;\n"), std::string::npos) << text;

  ImaSaveTransformVector list{{op.get(), "0"}};
  std::ostringstream block;
  ASSERT_TRUE(op->writeHeader(list, block, "0: Transform ", 0));
  std::istringstream in(block.str());
  // The block starts with the id and the word "Transform". Both have to be taken off the stream
  // first, since readTransform is handed the stream at the class name that follows them.
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  // Casting to a reference throws if the text was read back as some other class, so the checks
  // below cannot run on the wrong object.
  auto &copy = dynamic_cast<ImaCropOperation &>(*back);
  EXPECT_EQ(copy.autoCropFcn->getValue(), &ImaCropOperation::centerCrop);
  EXPECT_EQ(copy.unit->getValue(), 1u);
  EXPECT_TRUE(copy.autoCrop->getValue());

  // The rejected texts are a number that could pass for an address, the right name with one letter
  // more, a negative number and the name in the wrong case. A refusal must throw, mark the stream
  // as failed and leave the old value in place, so this loop has to run before the next one sets
  // the value to null.
  for (const char *bad : {"12345", "centerCropX", "-1", "centercrop"}) {
    SCOPED_TRACE(bad);
    std::istringstream value(bad);
    EXPECT_THROW(copy.autoCropFcn->readValue(value), ImaError);
    EXPECT_TRUE(value.fail());
    EXPECT_EQ(copy.autoCropFcn->getValue(), &ImaCropOperation::centerCrop);
  }
  for (const char *null : {"0", "NULL"}) {
    std::istringstream value(null);
    copy.autoCropFcn->readValue(value);
    EXPECT_EQ(copy.autoCropFcn->getValue(), nullptr) << null;
  }
}

TEST(ImaCropOperation, CopiesKeepTheirOwnAttributes) {
  // There is no input, so the test looks at the attributes alone. A clone takes over the values
  // (width 3) but holds no crop box, and writing 9 into it must not reach the original, which
  // would happen if the two shared attribute objects.
  const DroskSmartPtr<ImaCropOperation> op = crop(DroskSmartPtr<ImaTransform>(), {1, 1, 2, 3, 4});
  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  auto &copy = dynamic_cast<ImaCropOperation &>(*cloned);
  EXPECT_EQ(copy.width->getValue(), 3);
  EXPECT_TRUE(copy.getCropBox().isNull());
  copy.width->setValue(9);
  EXPECT_EQ(op->width->getValue(), 3);
}

TEST(ImaCropOperation, RegisteredByName) {
  struct Entry {
    const char *shortName, *className;
  };
  // Both operations are registered with the same role and category, so the class name is what
  // tells the entries apart. It is checked on the entry and on an object the entry creates.
  for (const Entry &e : {Entry{"Crop", "ImaCropOperation"}, Entry{"Res Select", "ImaResSelectOperation"}}) {
    SCOPED_TRACE(e.shortName);
    ImaTransformRegistryEntry *entry = findTransformByShortName(e.shortName);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->className(), e.className);
    EXPECT_EQ(entry->roleCode(), 2);
    EXPECT_EQ(entry->categoryCode(), 6);
    EXPECT_STREQ(entry->create()->className(), e.className);
  }
}

// ---- Res Select ----

DroskSmartPtr<ImaResSelectOperation> resSelect(const Space &space, bool fixed, int rel, int x = -1, int y = -1) {
  // The attributes are set by name, so a renamed attribute shows up here. The -1 defaults for x
  // and y equal the attributes' own defaults, which the save test shows as yResolution = -1.
  const DroskSmartPtr<ImaResSelectOperation> op(new ImaResSelectOperation(resolutionSource(space)));
  setAttributeValue<bool>(op.get(), "useFixedResolution", fixed);
  setAttributeValue<int>(op.get(), "relativeResolution", rel);
  setAttributeValue<int>(op.get(), "xResolution", x);
  setAttributeValue<int>(op.get(), "yResolution", y);
  return op;
}

TEST(ImaResSelectOperation, OffersExactlyTheChosenResolutionSelected) {
  // The list is deliberately out of order, so an index into the list and a rank by area give
  // different answers: rank 1 is 1500 by 1000, which stands last.
  const Space three = operation_test_kit::inchSpace({{3000, 2000}, {750, 500}, {1500, 1000}});
  struct Case {
    const char *name;
    Space space;
    bool fixed;
    int rel, x, y;
    std::pair<std::uint32_t, std::uint32_t> chosen;
    // Rows that leave this out are also checked for the selected resolution; the row with a fixed
    // size on an any-resolution input turns that check off.
    bool selected = true;
  };
  // Ranks count from 0 for the largest area; negative ones count from the end, with -1 the
  // smallest. With three sizes -2 is therefore the middle one. For 500 by 1000 and 1000 by 500 the
  // areas tie, and -2 of two means the first, which has to be the wider.
  const std::vector<Case> cases = {
      {"defaults", three, false, 0, -1, -1, {3000, 2000}},
      {"second by area", three, false, 1, -1, -1, {1500, 1000}},
      {"smallest", three, false, -1, -1, -1, {750, 500}},
      {"second from the end", three, false, -2, -1, -1, {1500, 1000}},
      {"fixed", three, true, 0, 1500, 1000, {1500, 1000}},
      {"equal areas: the wider first", operation_test_kit::inchSpace({{500, 1000}, {1000, 500}}), false, -2, -1, -1,
       {1000, 500}},
      {"fixed on any resolution", operation_test_kit::inchSpace({{0, 0}}), true, 0, 800, 600, {800, 600}, false},
      {"a pixel input keeps its size", pixelSpace(40, 30), false, 0, -1, -1, {40, 30}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaResSelectOperation> op = resSelect(c.space, c.fixed, c.rel, c.x, c.y);
    ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
    EXPECT_EQ(outputSizes(*op), (Sizes{c.chosen}));
    const ImaXyCoordSpace::Resolution &selected = op->getPrimaryImageOutput()->getCoordSpace()->getSelectedResolution();
    if (c.selected) EXPECT_EQ(std::make_pair(selected.x.samples, selected.y.samples), c.chosen);
  }
}

TEST(ImaResSelectOperation, ImpossibleChoicesBecomeTheStatus) {
  const Space three = operation_test_kit::inchSpace({{3000, 2000}, {1500, 1000}, {750, 500}});
  const Space any = operation_test_kit::inchSpace({{0, 0}});
  struct Case {
    const char *name;
    Space space;
    bool fixed;
    int rel, x, y;
    std::string message;
  };
  // Three resolutions allow the indices -3 to 2, so 3 and -4 are the nearest ones outside. An
  // any-resolution input has no size to rank, and its message depends on the end asked for: 0
  // speaks of the maximum, -1 of the minimum.
  const std::vector<Case> cases = {
      {"index past the end", three, false, 3, -1, -1,
       "Relative index out of range in ImaResSelectOperation: index is 3; number of non-arbitrary resolutions is 3"},
      {"index before the start", three, false, -4, -1, -1,
       "Relative index out of range in ImaResSelectOperation: index is -4; number of non-arbitrary resolutions is 3"},
      {"fixed size not offered", three, true, 0, 1600, 1000,
       "ImaResSelectOperation cannot select resolution 1600,1000 from input coordinate space ImaXyCoordSpace["},
      {"fixed with the default size", three, true, 0, -1, -1,
       "ImaResSelectOperation cannot select resolution -1,-1 from input coordinate space ImaXyCoordSpace["},
      {"largest of any", any, false, 0, -1, -1,
       "Resolution select operation cannot select maximum input resolution, because input supports no "
       "non-arbitrary resolutions"},
      {"smallest of any", any, false, -1, -1, -1,
       "Resolution select operation cannot select minimum input resolution, because input supports no "
       "non-arbitrary resolutions"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const DroskSmartPtr<ImaResSelectOperation> op = resSelect(c.space, c.fixed, c.rel, c.x, c.y);
    EXPECT_FALSE(op->isStatusGood());
    const DroskError status = statusOf(*op);
    EXPECT_EQ(status.getCode(), 600u);
    EXPECT_EQ(reason(status).rfind(c.message, 0), 0u) << reason(status);
  }
}

TEST(ImaResSelectOperation, PassesTheChosenInputResolutionThroughBitForBit) {
  const DroskSmartPtr<ImaResSelectOperation> op =
      resSelect(operation_test_kit::inchSpace({{40, 30}, {20, 15}, {10, 7}}), true, 0, 20, 15);
  ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
  const DroskSmartPtr<ImaRectBuffer> out = rendered(*op, 20, 15);
  ASSERT_FALSE(out.isNull());
  ASSERT_EQ(out->getRect(), ImaRect(0, 0, 20, 15));
  // The shift is 0, so each sample must equal its input exactly. The chosen size is the middle of
  // three; reading a neighbour would change the tags by 140 or by 70.
  EXPECT_EQ(shiftMismatches(*out, 0, 0, 20), 0);
}

TEST(ImaResSelectOperation, ResolutionDefaultsSelectTheLargest) {
  const DroskSmartPtr<ImaResSelectOperation> op =
      resSelect(operation_test_kit::inchSpace({{20, 15}, {40, 30}}), true, 1, 20, 15);
  imaSetResolutionDefaults(*op);
  ASSERT_TRUE(op->isStatusGood()) << statusOf(*op).getMessage();
  EXPECT_EQ(outputSizes(*op), (Sizes{{40, 30}}));
  const DroskSmartPtr<ImaTransform> cloned = op->clone();
  EXPECT_STREQ(cloned->className(), "ImaResSelectOperation");
}

TEST(ImaResSelectOperation, SavedAndReadBack) {
  const DroskSmartPtr<ImaResSelectOperation> op(new ImaResSelectOperation());
  setAttributeValue<int>(op.get(), "relativeResolution", -2);
  setAttributeValue<int>(op.get(), "xResolution", 640);
  ImaSaveTransformVector list{{op.get(), "0"}};
  std::ostringstream block;
  ASSERT_TRUE(op->writeHeader(list, block, "0: Transform ", 0));
  // Unlike a null autoCropFcn, attributes still at their defaults are written in mode 0 too:
  // useFixedResolution and yResolution were never set here, yet both must appear.
  for (const char *line : {"\tuseFixedResolution = 0 ;\n", "\trelativeResolution = -2 ;\n", "\txResolution = 640 ;\n",
                           "\tyResolution = -1 ;\n"})
    EXPECT_NE(block.str().find(line), std::string::npos) << line << block.str();
  std::istringstream in(block.str());
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  EXPECT_STREQ(back->className(), "ImaResSelectOperation");
  EXPECT_EQ(getAttributeValue<int>(back.get(), "relativeResolution"), -2);
  EXPECT_EQ(getAttributeValue<int>(back.get(), "xResolution"), 640);
}

}  // namespace ima_crop_operation_test
