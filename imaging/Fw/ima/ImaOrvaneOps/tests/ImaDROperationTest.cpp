// The defect-removal operations: registry entries and defaults, the set-up's
// refusals with their texts, rectangles to pixels, the size rule of a
// detection reused on another rendering, a render without regions, a
// detection handed on from "outparams" to "inparams" of another operation,
// and the red-eye smoothing of the corrected borders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DRtestPictures.h"
#include "ImaBlemishRemovalOperation.h"
#include "ImaColorSpaceFamily.h"
#include "ImaDateRemovalOperation.h"
#include "ImaDustRemovalOperation.h"
#include "ImaImageOutputCP.h"
#include "ImaImageSource.h"
#include "ImaPairCopyOp.h"
#include "ImaRedeyeRemovalOperation.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaScratchRemovalOperation.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "TscGeneralKernel.h"
#include "getAttributeValue.h"
#include "setAttributeValue.h"
#include "imaRenderToBuffer.h"

namespace ima_d_r_operation_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;

// Serves one fixed buffer as an image under a colour space the test picks, so the sample type and
// the colour range can be varied independently of each other.
class SpacedSource : public ImaImageSource {
 public:
  SpacedSource(const Buffer &image, const ConstDroskSmartPtr<ImaColorSpace> &colors) : image(image), colors(colors) {}
  // The reference count base is default-constructed rather than copied, so a clone starts with its
  // own count. The image and colour space pointers are copied, so the clone serves the same
  // pixels.
  SpacedSource(const SpacedSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), image(other.image),
        colors(other.colors) {}
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new SpacedSource(*this)); }
  // Size, sample type and band count come from the buffer itself, while the colour space is passed
  // through unchecked. A source can therefore announce a range of 0 to 255 over 16-bit samples.
  void setupTransform() override {
    const ImaRect &rect = image->getRect();
    const ImaDataOrg &org = *image->getDataOrg();
    primaryOutput()->setAttributes(
        true,
        ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(static_cast<std::uint32_t>(rect.width),
                                                                static_cast<std::uint32_t>(rect.height))),
        colors,
        ConstDroskSmartPtr<ImaDataOrg>(
            new ImaSimpleDataOrg(rect.width, rect.height, org.getDataType(), org.numBands, PixelInterleaved)));
    clearStatus();
  }
  // Tile and index are ignored because every request is answered by a copy from the same whole
  // image.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(image, ImaPairCopyOp::Options()));
  }

 private:
  Buffer image;
  ConstDroskSmartPtr<ImaColorSpace> colors;
};

// The pattern is written byte by byte, not sample by sample. For 16-bit types two neighbouring
// bytes form one sample: bytes 14 and 21 give a value far above 255 in either byte order. The
// tests using it compare bytes or look only at set-up and rectangles, so the values need not suit
// the colour space.
Buffer bufferOf(std::int32_t width, std::int32_t height, std::int32_t type) {
  Buffer buffer(new ImaRectBuffer(width, height, 3, PixelInterleaved, ImaDataType(type)));
  const std::size_t size = static_cast<std::size_t>(width * height * 3) * ImaDataType(type).getSize();
  std::uint8_t *data = buffer->data();
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>((i * 7) % 200);
  return buffer;
}

DroskSmartPtr<ImaTransform> sourceOf(const Buffer &buffer, const ConstDroskSmartPtr<ImaColorSpace> &colors) {
  return DroskSmartPtr<ImaTransform>(new SpacedSource(buffer, colors));
}

// Forces the set-up and turns its outcome into a code and a text, with code 0 standing for
// success. Attributes that influence the set-up have to be set before this call.
std::pair<std::uint32_t, std::string> statusOf(ImaTransform &node) {
  node.ensureSetUp();
  if (node.isStatusGood()) return {0, ""};
  DroskError error;
  node.getStatusError(error);
  return {error.getCode(), error.getMessage()};
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST(ImaDROperation, RegisteredWithTheEngineDefaults) {
  // Each pair holds the short name used for the registry lookup and the class name the created
  // object must report.
  const char *const names[][2] = {{"ScratchRemoval", "ImaScratchRemovalOperation"},
                                  {"Redeye", "ImaRedeyeRemovalOperation"},
                                  {"DustRemoval", "ImaDustRemovalOperation"},
                                  {"DateRemoval", "ImaDateRemovalOperation"},
                                  {"BlemishRemoval", "ImaBlemishRemovalOperation"}};
  for (const auto &name : names) {
    ImaTransformRegistryEntry *entry = findTransformByShortName(name[0]);
    // Asserted rather than expected, because the entry is dereferenced on the next line.
    ASSERT_NE(entry, nullptr) << name[0];
    const DroskSmartPtr<ImaTransform> made = entry->create();
    EXPECT_STREQ(made->className(), name[1]);
    // The positions are pinned as well as the names: an attribute registered ahead of these two
    // would shift the indices and fail here for all five operations.
    EXPECT_EQ(made->getAttributeByIndex(0)->getName(), "rects");
    EXPECT_EQ(made->getAttributeByIndex(1)->getName(), "restrictedColor");
    EXPECT_TRUE(getAttributeValue<bool>(made.get(), "restrictedColor"));
  }
  const DroskSmartPtr<ImaTransform> dust = findTransformByShortName("DustRemoval")->create();
  EXPECT_EQ(getAttributeValue<std::int32_t>(dust.get(), "DUST_FILTER_SIZE"), 11);
  EXPECT_EQ(getAttributeValue<std::int32_t>(dust.get(), "DUST_TYPE"), 1);
  const DroskSmartPtr<ImaTransform> redeye = findTransformByShortName("Redeye")->create();
  EXPECT_EQ(getAttributeValue<std::int32_t>(redeye.get(), "REDEYE_CALC_RATIO"), -1);
  EXPECT_FLOAT_EQ(getAttributeValue<float>(redeye.get(), "REDEYE_RED_RATIO"), 1.6f);
  EXPECT_FALSE(getAttributeValue<bool>(redeye.get(), "blur"));
  const DroskSmartPtr<ImaTransform> date = findTransformByShortName("DateRemoval")->create();
  EXPECT_EQ(getAttributeValue<std::int32_t>(date.get(), "DATE_AGGRESSION"), 50);
  const DroskSmartPtr<ImaTransform> blemish = findTransformByShortName("BlemishRemoval")->create();
  EXPECT_EQ(getAttributeValue<std::int32_t>(blemish.get(), "BLEM_LOW_SKIN_HUE"), 300);
  // "blur" belongs to the red-eye operation, so looking it up on a scratch operation must give
  // null.
  EXPECT_TRUE(findTransformByShortName("ScratchRemoval")->create()->findAttribute("blur").isNull());
}

TEST(ImaDROperation, SettingsRecordRoundTripsThroughTheAttributes) {
  // Built on a null input: the settings travel through the attributes alone and no set-up is run.
  ImaScratchRemovalOperation op{DroskSmartPtr<ImaTransform>()};
  DRscratchSettings record = op.getSettings();
  record.thickness = 9;
  // 7.25 has an exact binary form, so the float can be compared below with plain equality.
  record.stdDevHi = 7.25f;
  record.erosionHeight = 3;
  record.filterSize = 99;  // no tag: not kept
  op.setSettings(record);
  EXPECT_EQ(getAttributeValue<std::int32_t>(&op, "SCRATCH_THICKNESS"), 9);
  EXPECT_EQ(getAttributeValue<float>(&op, "SCRATCH_STDDEV_HI"), 7.25f);
  const DRscratchSettings back = op.getSettings();
  EXPECT_EQ(back.erosionHeight, 3);
  // A field without an attribute behind it comes back as 0, not as the 99 written above.
  EXPECT_EQ(back.filterSize, 0);
}

// One row of the set-up table. `maximum` is the upper end of the colour space's range, `rvd` picks
// the RVD variant of the RGB space, and `code` is 0 where the set-up must succeed.
struct SetupCase {
  const char *what;
  std::int32_t type;
  double maximum;
  bool rvd;
  bool restricted;
  std::uint32_t code;
  const char *text;
};

TEST(ImaDROperation, SetupRefusesWithItsTexts) {
  // The operation built in the loop is a scratch removal, yet the text matched here names
  // ImaDateRemovalOperation. The match is literal, so a change to the message has to be made here
  // too.
  const char *const wrongType = "InputCP can't provide unsigned char image data. ImaDateRemovalOperation::setupTransform()";
  // Each refused row breaks one rule only, so the result does not depend on the order of the
  // checks. The float row, for instance, has an accepted range and an RVD space. Signed 16-bit
  // samples pass with a maximum of 4095 and fail with 65535, so the colour range decides there and
  // not the sample type.
  const SetupCase cases[] = {
      {"float", ImaDataType::Float, 255, true, true, 50, wrongType},
      {"unsigned short", ImaDataType::UnsignedShort, 4095, false, false, 50, wrongType},
      {"16 bits", ImaDataType::Short, 65535, false, false, 600, "DR library operation only supports 8-12 bit data"},
      {"12 bits", ImaDataType::Short, 4095, false, false, 0, ""},
      {"8 bits", ImaDataType::UnsignedChar, 255, false, false, 0, ""},
      {"restricted sRGB", ImaDataType::UnsignedChar, 255, false, true, 600,
       "A DR library transform must either be set for unrestricted color, or have an input color space of "
       "ImaRVDRGBColorSpace or ImaRVDYCCColorSpace"},
      {"restricted RVD", ImaDataType::UnsignedChar, 255, true, true, 0, ""},
  };
  for (const SetupCase &c : cases) {
    // Both arms are wrapped in the base pointer type, because the conditional operator needs a
    // common type for the two different colour spaces.
    const ConstDroskSmartPtr<ImaColorSpace> colors =
        c.rvd ? ConstDroskSmartPtr<ImaColorSpace>(new ImaRVDRGBColorSpace(0, c.maximum))
              : ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, c.maximum));
    ImaScratchRemovalOperation op(sourceOf(bufferOf(8, 8, c.type), colors));
    // Has to precede statusOf, which triggers the set-up. The attribute starts out true, so the
    // unrestricted rows depend on this line.
    findSimpleAttribute<bool>(&op, "restrictedColor")->setValue(c.restricted);
    const auto status = statusOf(op);
    EXPECT_EQ(status.first, c.code) << c.what;
    EXPECT_TRUE(has(status.second, c.text)) << c.what << ": " << status.second;
  }
}

TEST(ImaDROperation, WithoutRegionsTheImageIsUnchanged) {
  for (std::int32_t type : {ImaDataType::UnsignedChar, ImaDataType::Short}) {
    const Buffer input = bufferOf(24, 16, type);
    const DroskSmartPtr<ImaTransform> op(new ImaDustRemovalOperation(
        sourceOf(input, ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255))), 1, 1));
    // With the default of true the set-up would refuse this plain RGB space.
    findSimpleAttribute<bool>(op.get(), "restrictedColor")->setValue(false);
    Buffer result;
    imaRenderToBuffer(result, op, Buffer(), 0, 1, 0, DroskSmartPtr<ImaRenderContext>());
    ASSERT_FALSE(result.isNull());
    const std::size_t size = 24 * 16 * 3 * ImaDataType(type).getSize();
    // For the 16-bit pass this covers 24 * 16 * 3 = 1152 samples, or 2304 bytes. Many of them lie
    // outside the declared range of 0 to 255, so the comparison would also catch clamping.
    EXPECT_EQ(std::memcmp(result->data(), input->data(), size), 0);
  }
}

// The protected conversion of "rects", shown.
class RectsProbe : public ImaBlemishRemovalOperation {
 public:
  using ImaBlemishRemovalOperation::ImaBlemishRemovalOperation;
  using ImaDROperation::pixelRects;
};

TEST(ImaDROperation, RectsRoundHalfAwayFromZero) {
  RectsProbe op(sourceOf(bufferOf(400, 300, ImaDataType::UnsignedChar),
                         ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255))));
  op.ensureSetUp();
  // Halves move away from zero: 100.5 becomes 101, -0.5 becomes -1 and 10.5 becomes 11, while
  // 200.4 drops to 200. Rounding halves to even would give 100, 0 and 10 instead.
  op.addRect(IMA_UNIT_PIXEL, 100.5, -0.5, 200.4, 10.5);
  // The last two numbers are width and height, not a far corner. On 400 x 300 this gives x = 0.25
  // * 400 = 100, y = 0.5 * 300 = 150, width 40 and height 60.
  op.addRect(IMA_UNIT_NORMALIZED, 0.25, 0.5, 0.1, 0.2);
  const std::vector<ImaRect> full = op.pixelRects(400, 300);
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[0], ImaRect(101, -1, 200, 11));
  EXPECT_EQ(full[1], ImaRect(100, 150, 40, 60));
  // Normalised boxes cover the same fraction at every size.
  RectsProbe smaller(sourceOf(bufferOf(200, 150, ImaDataType::UnsignedChar),
                              ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255))));
  smaller.ensureSetUp();
  smaller.addRect(IMA_UNIT_NORMALIZED, 0.25, 0.5, 0.1, 0.2);
  EXPECT_EQ(smaller.pixelRects(200, 150)[0], ImaRect(50, 75, 20, 30));
}

TEST(ImaDRparamsList, CorrectionSizeMustBeAWholeFactor) {
  // The size rule needs only the width and height of the detection, so the list stays without
  // contexts.
  ImaDRparamsList list;
  list.width = 1000;
  list.height = 800;
  for (const auto &ok : {std::pair<int, int>{2000, 1600}, {500, 400}, {1000, 800}})
    EXPECT_NO_THROW(list.checkCorrectionSize(ok.first, ok.second)) << ok.first;
  // Refused are a factor of 1.5, a width doubled while the height stays, an empty size, and whole
  // factors that differ between the axes (3 and 2).
  for (const auto &bad : {std::pair<int, int>{1500, 1200}, {2000, 800}, {0, 0}, {3000, 1600}}) {
    try {
      list.checkCorrectionSize(bad.first, bad.second);
      ADD_FAILURE() << bad.first << " accepted";
    } catch (const DroskError &error) {
      EXPECT_EQ(error.getCode(), 3u);
      EXPECT_TRUE(has(error.getMessage(), "Size of DR detection and correction images must be related by an integer factor"));
    }
  }
}

// ---- detections handed on, and the red-eye smoothing ----

Buffer pictureOf(const DRtestImage &image) {
  Buffer buffer(new ImaRectBuffer(image.width, image.height, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  // The samples are copied bit for bit from unsigned to signed 16-bit storage, which keeps every
  // value up to 32767 and so the whole 12-bit range. The picture must hold exactly width * height
  // * 3 samples, as nothing here checks it.
  std::memcpy(buffer->data(), image.samples.data(), image.samples.size() * sizeof(std::uint16_t));
  return buffer;
}

// Valid only for 16-bit buffers with three interleaved bands, and the coordinates are not checked.
// In a picture 320 wide, band 1 at (4, 4) is sample (4 * 320 + 4) * 3 + 1 = 3853.
std::int32_t sampleAt(const Buffer &buffer, std::int32_t x, std::int32_t y, std::int32_t band) {
  const auto *samples = reinterpret_cast<const std::int16_t *>(buffer->data());
  return samples[(static_cast<std::size_t>(y) * buffer->getRect().width + x) * 3 + band];
}

ConstDroskSmartPtr<ImaColorSpace> twelveBits() { return ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 4095)); }

// A red-eye operation over the picture that takes any colour space; with
// `eyes` it looks for red eyes in the face's band of eyes.
DroskSmartPtr<ImaTransform> redEyes(const Buffer &picture, bool eyes) {
  const DroskSmartPtr<ImaTransform> op(new ImaRedeyeRemovalOperation(sourceOf(picture, twelveBits())));
  setAttributeValue<bool>(op.get(), "restrictedColor", false);
  // The box spans the full width. On a picture of 120 rows it starts at row 20 and is 80 rows
  // high, so it ends with row 99.
  if (eyes) dynamic_cast<ImaDROperation &>(*op).addRect(IMA_UNIT_NORMALIZED, 0, 20.0 / 120, 1, 80.0 / 120);
  return op;
}

Buffer renderOf(const DroskSmartPtr<ImaTransform> &op) {
  Buffer result;
  imaRenderToBuffer(result, op, Buffer(), 0, 1, 0, DroskSmartPtr<ImaRenderContext>());
  return result;
}

// Reads the detection from "outparams" without rendering an image. The list is returned by value,
// but its contexts are pointers, so two lists can be compared for sharing the same context
// objects.
ImaDRparamsList detectionOf(const DroskSmartPtr<ImaTransform> &op) {
  auto *out = dynamic_cast<ImaSimpleOutputCP<ImaDRparamsList> *>(op->getOutputCP(op->findOutputIndex("outparams")));
  // The set-up must come before typedStreamData is read; the check below treats a null there as a
  // missing detection.
  op->ensureSetUp();
  if (out == nullptr || out->typedStreamData == nullptr) throw ImaError(3, "no detection to read", "test", __LINE__);
  const DroskSmartPtr<ImaSimpleRenderedItem<ImaDRparamsList>> item = out->typedStreamData->getValueItem(nullptr);
  if (item.isNull()) throw ImaError(3, "no detection computed", "test", __LINE__);
  return item->value;
}

// The tests connect the two operations before either is set up or rendered.
void handOn(const DroskSmartPtr<ImaTransform> &from, const DroskSmartPtr<ImaTransform> &to) {
  to->getInputCP(to->findInputIndex("inparams"))->connect(from->getOutputCP(from->findOutputIndex("outparams")));
}

TEST(ImaDROperation, ADetectionOnOneImageRepairsAnImageTwiceItsSize) {
  const DRtestImage small = DRtestPictures::face(true);
  // Scaling by 2/1 turns the 160 x 120 face into 320 x 240, a whole factor the size rule accepts.
  const Buffer big = pictureOf(DRtestPictures::scaled(small, 2, 1));
  const DroskSmartPtr<ImaTransform> detecting = redEyes(pictureOf(small), true);
  // No regions of its own: it repairs with what the other one found.
  const DroskSmartPtr<ImaTransform> repairing = redEyes(big, false);
  handOn(detecting, repairing);
  const Buffer repaired = renderOf(repairing);
  ASSERT_FALSE(repaired.isNull());
  using DRtestPictures::kEyeY;
  // The eye centres are given in the small picture's coordinates and are doubled to reach the same
  // spot in the big one. The red band there must fall below the pupil's original red.
  for (const std::int32_t eyeX : {DRtestPictures::kLeftEyeX, DRtestPictures::kRightEyeX})
    EXPECT_LT(sampleAt(repaired, 2 * eyeX, 2 * kEyeY, 0), DRtestPictures::kPupil[0]) << eyeX;
  // Skin far from the eyes is left alone.
  for (std::int32_t b = 0; b < 3; ++b) {
    // Divided by two, the probes lie at (2, 2) and (150, 115) in the small picture, above and
    // below the searched rows 20 to 99. Hence exact equality is expected.
    EXPECT_EQ(sampleAt(repaired, 4, 4, b), sampleAt(big, 4, 4, b));
    EXPECT_EQ(sampleAt(repaired, 300, 230, b), sampleAt(big, 300, 230, b));
  }
  // Without the detection the same operation finds nothing to repair.
  EXPECT_EQ(std::memcmp(renderOf(redEyes(big, false))->data(), big->data(), 320 * 240 * 3 * 2), 0);
}

TEST(ImaDROperation, AnImageOfNoWholeFactorCannotTakeTheDetection) {
  const DRtestImage small = DRtestPictures::face(true);
  const DroskSmartPtr<ImaTransform> detecting = redEyes(pictureOf(small), true);
  // Scaling by 3/2 gives 240 x 180, which is no whole multiple of 160 x 120.
  const DroskSmartPtr<ImaTransform> repairing = redEyes(pictureOf(DRtestPictures::scaled(small, 3, 2)), false);
  handOn(detecting, repairing);
  // Connecting the two raises nothing; the size mismatch is expected to show only when the repair
  // is rendered.
  try {
    renderOf(repairing);
    ADD_FAILURE() << "a 1.5 times larger image was repaired";
  } catch (const DroskError &error) {
    EXPECT_TRUE(has(error.getMessage(), "Size of DR detection and correction images must be related by an integer factor"))
        << error.getMessage();
  }
}

TEST(ImaDROperation, WithInparamsConnectedOutparamsRepeatTheIncomingList) {
  const Buffer face = pictureOf(DRtestPictures::face(true));
  const DroskSmartPtr<ImaTransform> first = redEyes(face, true);
  // Its own regions are ignored once a detection comes in.
  const DroskSmartPtr<ImaTransform> second = redEyes(face, true);
  // Gives the second operation two regions against one in the first, so a list built from its own
  // regions could be told from the repeated one.
  dynamic_cast<ImaDROperation &>(*second).addRect(IMA_UNIT_NORMALIZED, 0, 0, 0.5, 0.5);
  handOn(first, second);
  const ImaDRparamsList detected = detectionOf(first);
  ASSERT_EQ(detected.contexts.size(), 1u);
  EXPECT_FALSE(detected.contexts[0].isNull());
  EXPECT_EQ(detected.width, 160);
  EXPECT_EQ(detected.height, 120);
  EXPECT_EQ(detected.functionType, 1);
  const ImaDRparamsList repeated = detectionOf(second);
  ASSERT_EQ(repeated.contexts.size(), 1u);
  // Comparing the pointers shows that the context was handed through, not computed again with
  // equal contents.
  EXPECT_EQ(repeated.contexts[0].get(), detected.contexts[0].get());
  EXPECT_EQ(repeated.width, detected.width);
  EXPECT_EQ(repeated.height, detected.height);
  EXPECT_EQ(repeated.functionType, detected.functionType);
}

TEST(ImaDROperation, RedEyeSmoothingTouchesOnlyTheCorrectedBorders) {
  const Buffer face = pictureOf(DRtestPictures::face(true));
  const Buffer plain = renderOf(redEyes(face, true));
  // Makes sure the correction changed something, as the comparisons below would prove nothing on
  // an untouched picture.
  ASSERT_NE(std::memcmp(plain->data(), face->data(), 160 * 120 * 3 * 2), 0);
  // The initial 1 x 1 kernel sees a defect or none in every window.
  const DroskSmartPtr<ImaTransform> unit = redEyes(face, true);
  setAttributeValue<bool>(unit.get(), "blur", true);
  EXPECT_EQ(std::memcmp(renderOf(unit)->data(), plain->data(), 160 * 120 * 3 * 2), 0);
  // A 3 x 3 box changes the pixels next to a corrected border, and only those.
  const double ninths[9] = {1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 9, 1.0 / 9};
  const DroskSmartPtr<ImaTransform> box = redEyes(face, true);
  setAttributeValue<bool>(box.get(), "blur", true);
  setAttributeValue<ConstDroskSmartPtr<TscKernel>>(box.get(), "kernel",
                                                   ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(3, 3, ninths)));
  const Buffer smoothed = renderOf(box);
  std::int32_t changed = 0;
  // The outermost rows and columns are skipped so that the 3 x 3 window around each pixel stays
  // inside the 160 x 120 picture.
  for (std::int32_t y = 1; y < 119; ++y)
    for (std::int32_t x = 1; x < 159; ++x) {
      bool differs = false;
      for (std::int32_t b = 0; b < 3; ++b) differs = differs || sampleAt(smoothed, x, y, b) != sampleAt(plain, x, y, b);
      if (!differs) continue;
      ++changed;
      // Counts the pupil pixels in the window. 0 means the window lies wholly outside and 9 wholly
      // inside; a changed pixel must have a count from 1 to 8. The check runs one way only: a
      // border pixel that kept its value is no failure.
      std::int32_t pupils = 0;
      for (std::int32_t dy = -1; dy <= 1; ++dy)
        for (std::int32_t dx = -1; dx <= 1; ++dx) pupils += DRtestPictures::inAnyPupil(x + dx, y + dy) ? 1 : 0;
      EXPECT_TRUE(pupils != 0 && pupils != 9) << x << "," << y;
    }
  // Without this the loop would also pass if the smoothing did nothing.
  EXPECT_GT(changed, 0);
}

}  // namespace ima_d_r_operation_test
