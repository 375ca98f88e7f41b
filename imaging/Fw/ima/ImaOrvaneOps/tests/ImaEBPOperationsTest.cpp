// The four EBP operations: registration, attribute text forms, set-up
// refusals with their texts, the worked examples of their kernels through
// a graph, the gain product the gamma kernel takes from the gain and offset
// kernel before it, and samples outside the code-value range.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Ima2DImage.h"
#include "ImaColorSpaceFamily.h"
#include "ImaEBPBlackPrintOp.h"
#include "ImaEBPBlackPrintOperation.h"
#include "ImaEBPGainAndOffsetOp.h"
#include "ImaEBPGainAndOffsetOperation.h"
#include "ImaEBPGammaOp.h"
#include "ImaEBPGammaOperation.h"
#include "ImaEBPNoiseFilterOp.h"
#include "ImaEBPNoiseFilterOperation.h"
#include "imaEBPFrame.h"
#include "ImaInputConnectionPoint.h"
#include "ImaMemorySourceOperation.h"
#include "ImaPlaneView.h"
#include "ImaImageOutputCP.h"
#include "ImaRenderContext.h"
#include "ImaSaveTransformVector.h"
#include "ImaTileIter.h"
#include "ImaTransformFactoryEntry.h"
#include "imaRenderToBuffer.h"

namespace ima_ebp_operations_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Pixel = std::vector<std::int32_t>;
using Pixels = std::vector<Pixel>;

// The code's own sentence starts after the first line break of the message. If there is no line
// break, find gives npos, npos + 1 wraps to 0, and the whole message comes back.
std::string textOf(const DroskError &error) {
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

// A width x height RGB image of T whose pixel (x, y) is at(x, y).
template <class T>
Buffer image(std::int32_t width, std::int32_t height, const std::function<Pixel(std::int32_t, std::int32_t)> &at) {
  Buffer buffer(new ImaRectBuffer(width, height, 3, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  for (std::int32_t b = 0; b < 3; ++b) {
    // The view is made once per band, so `at` runs three times for a pixel, once for each band. It
    // has to return the same colour each time and at least three values.
    const ImaPlaneView<T> plane(*buffer, b);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) plane.at(x, y) = static_cast<T>(at(x, y)[static_cast<std::size_t>(b)]);
  }
  return buffer;
}

template <class T>
Pixel pixelOf(const Buffer &buffer, std::int32_t x, std::int32_t y) {
  // Samples widen to 32-bit integers, so that expectations for bytes and shorts can be written as
  // the same Pixel type. T has to be the sample type the buffer was made with.
  Pixel p;
  for (std::int32_t b = 0; b < 3; ++b) p.push_back(ImaPlaneView<T>(*buffer, b).at(x, y));
  return p;
}

// A memory source of the buffer's samples with an RGB colour space (or the
// one given); the bytes stay in `keep`.
DroskSmartPtr<ImaTransform> sourceOf(const Buffer &buffer, ConstDroskSmartPtr<ImaColorSpace> colors = {}) {
  const ImaRect &r = buffer->getRect();
  const ImaDataType type = buffer->getDataOrg()->getDataType();
  const std::int32_t bands = buffer->getDataOrg()->numBands;
  // The size counts packed rows, width x bands samples each, which is how image() asks for its
  // buffers. A buffer with spare bytes at its row ends would be copied wrongly.
  const std::size_t bytes = static_cast<std::size_t>(r.width) * r.height * bands * static_cast<std::size_t>(type.getSize());
  // Nothing here deletes this array: it goes to the source with a last argument of true.
  // neverWritesIntoItsInput passes false instead, because there a vector owns the memory.
  auto *memory = new std::uint8_t[bytes];
  std::copy(buffer->data(), buffer->data() + bytes, memory);
  // With no space given, the range follows the sample type: type code 0 gets 0 to 255, and any
  // other type, float included, gets 0 to 4095. That choice decides which range the operations
  // see.
  if (colors.isNull())
    colors = ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, type.code() == 0 ? 255 : 4095));
  return DroskSmartPtr<ImaTransform>(
      new ImaMemorySourceOperation(memory, type, r.width, r.height, bands, PixelInterleaved, colors, true));
}

Buffer render(const DroskSmartPtr<ImaTransform> &node) {
  // The result starts as a null pointer. The tests assert that it is no longer null before they
  // read pixels, since pixelOf dereferences it at once.
  Buffer result;
  imaRenderToBuffer(result, node, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  return result;
}

DroskSmartPtr<ImaTransform> made(const char *name, const DroskSmartPtr<ImaTransform> &source) {
  // Nodes come from the registry by short name, so these tests run the operation as registered,
  // with its default attributes. The entry is dereferenced at once, so the name has to be a
  // registered one.
  const DroskSmartPtr<ImaTransform> node = findTransformByShortName(name)->create();
  node->connect(0, source, 0);
  return node;
}

std::string attributeText(ImaTransform &node, const char *name) {
  std::ostringstream text;
  node.findAttribute(name)->writeValue(text);
  return text.str();
}

void setAttributeText(ImaTransform &node, const char *name, const std::string &text) {
  // The value goes in through the attribute's own text reader, the way a saved graph sets it. A
  // value out of range raises nothing here; it shows up later in the node's status.
  std::istringstream in(text);
  node.findAttribute(name)->readValue(in);
}

TEST(ImaEBPOperations, RegisteredWithTheirDefaultsInOrder) {
  // The attributes stand in index order, because the loop below looks them up both by position and
  // by name. An attribute added in the middle of an operation moves all those after it and has to
  // be added here at the same place.
  const struct {
    const char *name, *className;
    std::vector<std::pair<const char *, const char *>> attributes;
  } cases[] = {
      {"EBPGainAndOffset",
       "ImaEBPGainAndOffsetOperation",
       {{"blackOffsetPercent", "0.1"},
        {"blackOffsetPercentRomm12", "0.08"},
        {"whiteOffsetPercent", "0.15"},
        {"whiteOffsetPercentRomm12", "0.1"},
        {"shadowAndHighlightPercent", "0.06"},
        {"shadowThreshold", "5"},
        {"shadowThresholdRomm12", "80"},
        {"highlightThreshold", "250"},
        {"highlightThresholdRomm12", "4000"},
        {"blackOffsetMethod", "0"},
        {"whiteOffsetMethod", "1"},
        {"shadowAndHighlightMethod", "0"},
        {"applyFilter", "1"}}},
      {"EBPGamma",
       "ImaEBPGammaOperation",
       {{"gammaLowThreshold", "0.7"},
        {"gammaHighThreshold", "2"},
        {"meanLowThresholdPercent", "39.06"},
        {"meanLowThresholdPercentRomm12", "30.07"},
        {"meanHighThresholdPercent", "48.82"},
        {"meanHighThresholdPercentRomm12", "39.84"},
        {"edgeThreshold", "0.75"},
        {"citrasScalar", "0.5"},
        {"citrasScalarRomm12", "0.6"}}},
      {"EBPNoiseFilter",
       "ImaEBPNoiseFilterOperation",
       {{"coringLevel", "20"},
        {"coringLevelRomm12", "700"},
        {"boost", "2"},
        {"boostRomm12", "5"},
        {"filterSize", "10"},
        {"filterSizeRomm12", "20"},
        {"pad", "EXTEND"},
        {"padValue", "0"}}},
      {"EBPBlackPrint",
       "ImaEBPBlackPrintOperation",
       {{"lumaThreshold", "0.5"},
        {"lumaThresholdRomm12", "0.3"},
        {"chromaThreshold", "0.25"},
        {"chromaThresholdRomm12", "0.1"},
        {"lumaThresholdMax", "50"},
        {"lumaThresholdMaxRomm12", "400"},
        {"chromaThresholdMax", "20"},
        {"chromaThresholdMaxRomm12", "160"},
        {"ratio", "0.4"},
        {"ratioRomm12", "0.6"},
        {"pad", "EXTEND"},
        {"padValue", "0"}}},
      {"LensFalloff", "ImaLensFalloffOperation", {{"scale", "255"}, {"maximum", "255"}, {"stops", "1"}}},
  };
  for (const auto &c : cases) {
    ImaTransformRegistryEntry *entry = findTransformByShortName(c.name);
    // The entry is dereferenced on the next lines, so a missing registration has to stop the test
    // here.
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_STREQ(entry->className(), c.className);
    const DroskSmartPtr<ImaTransform> node = entry->create();
    EXPECT_STREQ(node->className(), c.className);
    for (std::size_t i = 0; i < c.attributes.size(); ++i) {
      // Position i must carry the i-th name of the table; the text is then read by name, so a swap
      // of two attributes shows here even when their defaults are equal.
      EXPECT_EQ(node->getAttributeByIndex(i)->getName(), c.attributes[i].first) << c.name;
      EXPECT_EQ(attributeText(*node, c.attributes[i].first), c.attributes[i].second) << c.attributes[i].first;
    }
    // Every value written reads back into a fresh operation, and a clone
    // keeps them.
    const DroskSmartPtr<ImaTransform> other = entry->create();
    // One attribute is moved off its default, for example blackOffsetPercent from 0.1 to 3.
    // Without this, the fresh operation, the clone and the node read back would match even if no
    // value were carried over.
    setAttributeText(*node, c.attributes[0].first, "3");
    // All values travel as text from the node to the fresh operation, and the clone is then taken
    // from that one. A value lost either in the text form or in cloning breaks the comparison
    // below.
    for (const auto &a : c.attributes) setAttributeText(*other, a.first, attributeText(*node, a.first));
    const DroskSmartPtr<ImaTransform> copy = other->clone();
    for (const auto &a : c.attributes) EXPECT_EQ(attributeText(*copy, a.first), attributeText(*node, a.first));
    // Saved in the graph's text form and read back by the registry.
    ImaSaveTransformVector list{{node.get(), "0"}};
    std::ostringstream text;
    ASSERT_TRUE(node->writeHeader(list, text, "0: Transform ", 0)) << c.name;
    std::istringstream in(text.str());
    // The prefix given to writeHeader put "0:" and "Transform" in front. These two words are taken
    // off first, so that readTransform starts right behind them.
    std::string id, word;
    in >> id >> word;
    ImaSaveTransformVector readList;
    const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
    // The node read back is used through its pointer below, so a failed read ends the test here.
    ASSERT_FALSE(back.isNull()) << c.name;
    EXPECT_STREQ(back->className(), c.className);
    for (const auto &a : c.attributes) EXPECT_EQ(attributeText(*back, a.first), attributeText(*node, a.first)) << a.first;
  }
}

std::pair<std::uint32_t, std::string> statusOf(const DroskSmartPtr<ImaTransform> &node) {
  // The label is part of some messages, as in "transform ebp(ImaEBPNoiseFilterOperation)", so it
  // is fixed before the status is asked for.
  node->setLabel("ebp");
  // A good set-up is reported as code 1 with an empty text, and the tables of cases use the same
  // pair for a source that is accepted.
  if (node->isStatusGood()) return {1, ""};
  DroskError error;
  node->getStatusError(error);
  return {error.getCode(), textOf(error)};
}

TEST(ImaEBPOperations, SetUpRefusalsInOrder) {
  const Buffer bytes = image<unsigned char>(4, 4, [](std::int32_t, std::int32_t) { return Pixel{1, 2, 3}; });
  const Buffer shorts = image<short>(4, 4, [](std::int32_t, std::int32_t) { return Pixel{1, 2, 3}; });
  const Buffer ushorts = image<unsigned short>(4, 4, [](std::int32_t, std::int32_t) { return Pixel{1, 2, 3}; });
  const Buffer floats = image<float>(4, 4, [](std::int32_t, std::int32_t) { return Pixel{1, 2, 3}; });
  const ConstDroskSmartPtr<ImaColorSpace> lum(new ImaLumColorSpace(0, 255));
  // This source breaks two rules at once: its space is Lum and its samples are float. The expected
  // 133, rather than the 50 of a float RGB source, shows that the colour space is tested before
  // the data type. Its samples are left unset, as the case asks for a status and renders nothing.
  const Buffer grey(new ImaRectBuffer(4, 4, 1, PixelInterleaved, ImaDataType(ImaDataType::Float)));
  // A null attribute leaves the defaults in place. The highlight threshold has to exceed the
  // shadow threshold: with the default shadow of 5 the lowest value allowed is 6. A shadow of 4095
  // moves that bound to 4096, above the top of 4095, so the refusal names the highlight threshold
  // although the shadow one was set.
  const struct {
    const char *name;
    DroskSmartPtr<ImaTransform> source;
    const char *attribute, *value;
    std::uint32_t code;
    std::string text;
  } cases[] = {
      {"EBPGamma", sourceOf(grey, lum), nullptr, nullptr, 133,
       "This transform only works on RGB images.  It does not work for Lum."},
      {"EBPGamma", sourceOf(floats), nullptr, nullptr, 50,
       "This transform only works on 8 and 16 bit data types.  It does not work for float."},
      {"EBPNoiseFilter", sourceOf(ushorts), nullptr, nullptr, 603,
       "Input data type (unsigned short) is not a run-time supported (typeswitch) type: transform "
       "ebp(ImaEBPNoiseFilterOperation)"},
      {"EBPGamma", sourceOf(bytes), "meanLowThresholdPercent", "100.5", 600,
       "Invalid value for meanLowThresholdPercent - must be between 0 and 100"},
      {"EBPGamma", sourceOf(bytes), "edgeThreshold", "1.2", 600,
       "Invalid value for edgeThreshold - must be between 0 or 1."},
      // The set not in use is not tested.
      {"EBPGamma", sourceOf(shorts), "meanLowThresholdPercent", "100.5", 1, ""},
      {"EBPGamma", sourceOf(shorts), "citrasScalarRomm12", "-1", 600,
       "Invalid value for citrasScalar - must be nonnegative."},
      {"EBPNoiseFilter", sourceOf(bytes), "boost", "-1", 600, "Invalid value for boost - must be non-negative"},
      {"EBPGainAndOffset", sourceOf(bytes), "highlightThreshold", "5", 600,
       "Invalid value for highlightThreshold - must be between 6 and 255"},
      {"EBPGainAndOffset", sourceOf(bytes), "shadowThreshold", "300", 600,
       "Invalid value for shadowThreshold - must be between 0 and 255"},
      {"EBPGainAndOffset", sourceOf(bytes), "blackOffsetMethod", "2", 600,
       "Invalid value for blackOffsetMethod - must be 0 or 1."},
      {"EBPGainAndOffset", sourceOf(shorts), "shadowThresholdRomm12", "4095", 600,
       "Invalid value for highlightThreshold - must be between 4096 and 4095"},
      {"EBPBlackPrint", sourceOf(bytes), "ratio", "0", 600, "Invalid value for ratio - must be positive"},
      {"EBPBlackPrint", sourceOf(shorts), "chromaThresholdMaxRomm12", "4096", 600,
       "Invalid value for chromaThresholdMax - must be between 1 and 4095"},
      // A cap of 0 would divide by a limit of 0.
      {"EBPBlackPrint", sourceOf(bytes), "lumaThresholdMax", "0", 600,
       "Invalid value for lumaThresholdMax - must be between 1 and 255"},
  };
  for (const auto &c : cases) {
    const DroskSmartPtr<ImaTransform> node = made(c.name, c.source);
    // The attribute is set after the source was connected, so the status asked for next has to
    // take the later value into account.
    if (c.attribute != nullptr) setAttributeText(*node, c.attribute, c.value);
    EXPECT_EQ(statusOf(node), std::make_pair(c.code, c.text)) << c.name << " " << (c.attribute ? c.attribute : "");
  }
}

TEST(ImaEBPOperations, KernelDescriptionRefusals) {
  const auto fill = [](std::int32_t, std::int32_t) { return Pixel{1, 2, 3}; };
  // A kernel is put straight over an image of a buffer, past the operation and its set-up, so that
  // the refusals below are the kernel's own.
  const auto over = [](const Buffer &b) { return DroskSmartPtr<Ima2DImage>(new Ima2DImage(b)); };
  Buffer rgba(new ImaRectBuffer(4, 4, 4, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  Buffer floats(new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::Float)));
  // The kernel repeats range checks of the set-up but reports them with code 719, where the
  // operation gives 600. Refusals that concern the image keep their own codes: 152 for the band
  // count, 54 for the data type and 603 for a type other than the template's.
  const struct {
    DroskSmartPtr<ImaImageOp> kernel;
    std::uint32_t code;
    std::string text;
  } cases[] = {
      // Four bands pass the set-up (an RGB family with alpha) but not here.
      {DroskSmartPtr<ImaImageOp>(new ImaEBPGammaOp<unsigned char>(over(rgba), 255, 0.7, 2, 39.06, 48.82, 0.75, 0.5)),
       152, "Only works on 3 band images."},
      {DroskSmartPtr<ImaImageOp>(new ImaEBPGammaOp<unsigned char>(over(floats), 255, 0.7, 2, 39.06, 48.82, 0.75, 0.5)),
       54, "Only works on unsigned char, short and unsigned short images."},
      {DroskSmartPtr<ImaImageOp>(
           new ImaEBPGammaOp<unsigned char>(over(image<unsigned char>(4, 4, fill)), 255, 6, 2, 39.06, 48.82, 0.75, 0.5)),
       719, "Invalid value for gammaLowThreshold - must be between 0 and 5"},
      {DroskSmartPtr<ImaImageOp>(new ImaEBPGainAndOffsetOp<unsigned char>(over(image<short>(4, 4, fill)), 255, 0.1,
                                                                          0.15, 0.06, 5, 250, 0, 1, 0, true)),
       603, "Input image data type does not match template data type in ImaEBPGainAndOffsetOp::outputInfo()"},
      {DroskSmartPtr<ImaImageOp>(new ImaEBPGainAndOffsetOp<short>(over(image<short>(4, 4, fill)), 4095, 0.1, 0.15,
                                                                  0.06, 5, 250, 3, 1, 0, true)),
       719, "Invalid value for blackOffsetMethod - must be 0 or 1."},
      {DroskSmartPtr<ImaImageOp>(new ImaEBPBlackPrintOp<short>(over(image<short>(4, 4, fill)), 4095, 0.3, 0.1, 400,
                                                               5000, 0.6, ImaPadOp::EXTEND, 0)),
       719, "Invalid value for chromaThresholdMax - must be between 1 and 4095"},
  };
  for (const auto &c : cases) {
    // A fresh info for each case keeps the status of one refusal from being taken for the next
    // one.
    ImaOutputInfo info;
    EXPECT_FALSE(c.kernel->outputInfo(info, 0)) << c.text;
    EXPECT_EQ(info.status.getCode(), c.code) << c.text;
    EXPECT_EQ(textOf(info.status), c.text);
  }
  // The noise filter's pad kernel refuses other samples (and styles it
  // cannot fill) when the kernel is made.
  for (const ImaPadOp::Pad style : {ImaPadOp::EXTEND, ImaPadOp::JUNK}) {
    try {
      // The line after this one is reached if the constructor returns, and the handler if it
      // throws. So EXTEND must build a kernel and JUNK must be refused with code 3; either one
      // ending on the other path fails.
      ImaEBPNoiseFilterOp<unsigned char>(over(image<unsigned char>(4, 4, fill)), 255, 20, 2, 10, style, 0);
      EXPECT_EQ(style, ImaPadOp::EXTEND);
    } catch (const DroskError &error) {
      EXPECT_EQ(style, ImaPadOp::JUNK);
      EXPECT_EQ(error.getCode(), 3u);
    }
  }
  // Shorts under a kernel for bytes are refused by the constructor itself, while the gain and
  // offset kernel accepts such an image at first and reports it from outputInfo.
  EXPECT_THROW(ImaEBPNoiseFilterOp<unsigned char>(over(image<short>(4, 4, fill)), 255, 20, 2, 10, ImaPadOp::EXTEND, 0),
               DroskError);
  // The black print's output is its input's size, from a padded image.
  ImaOutputInfo info;
  // Width and height differ, so an output with the two swapped would be noticed, as would one that
  // kept the margin of the padded image.
  const DroskSmartPtr<ImaImageOp> black(new ImaEBPBlackPrintOp<short>(over(image<short>(9, 7, fill)), 4095, 0.3, 0.1,
                                                                      400, 160, 0.6, ImaPadOp::EXTEND, 0));
  ASSERT_TRUE(black->outputInfo(info, 0));
  EXPECT_EQ(info.width, 9);
  EXPECT_EQ(info.height, 7);
}

TEST(ImaEBPGamma, ExponentOneMovesSomeColoursByOne) {
  // Every level lies within 66 bins: the exponent is 1, the gain product 1.
  const Pixels in = {{10, 20, 30}, {30, 20, 10}, {255, 0, 0}, {50, 50, 50}};
  // The grey pixel stays as it is, while the coloured ones are off by one in one or two samples:
  // (10, 20, 30) loses one in blue, and (255, 0, 0) loses one in red and gains one in green. These
  // are exact results of the integer arithmetic, so a change of rounding shows here.
  const Pixels expected = {{10, 20, 29}, {29, 20, 10}, {254, 1, 0}, {50, 50, 50}};
  const Buffer result = render(made("EBPGamma", sourceOf(image<unsigned char>(
                                                    4, 1, [&](std::int32_t x, std::int32_t) { return in[x]; }))));
  ASSERT_FALSE(result.isNull());
  for (std::int32_t x = 0; x < 4; ++x) EXPECT_EQ(pixelOf<unsigned char>(result, x, 0), expected[x]) << x;
}

TEST(ImaEBPGamma, TakesTheGainProductOfTheGainAndOffsetKernelBeforeIt) {
  // A dark ramp: the stretch has a gain above 1.
  const Buffer input = image<short>(64, 32, [](std::int32_t x, std::int32_t y) {
    // The largest red value is 400 + 20 x 63 + 31 = 1691, and green and blue stay below it, so
    // less than half of the range up to 4095 is in use and the stretch has room for a clear gain.
    return Pixel{400 + 20 * x + y, 300 + 18 * x, 350 + 19 * x + 2 * y};
  });
  // The kernel is kept under its own type as well, because its parameters are read after the run.
  const DroskSmartPtr<ImaEBPGainAndOffsetOp<short>> levels(new ImaEBPGainAndOffsetOp<short>(
      DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), 4095, 0.08, 0.1, 0.06, 80, 4000, 0, 1, 0, true));
  // The image holds the levels kernel as its source through a second pointer to the same object.
  // This is how the gamma kernel can find the kernel before it; an image over a plain buffer has
  // none to offer.
  const DroskSmartPtr<Ima2DImage> stretched(new Ima2DImage(DroskSmartPtr<ImaImageOp>(levels.get()), nullptr));
  const DroskSmartPtr<ImaEBPGammaOp<short>> gamma(
      new ImaEBPGammaOp<short>(stretched, 4095, 0.7, 2.0, 30.07, 39.84, 0.75, 0.6));
  Buffer output(new ImaRectBuffer(64, 32, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  // Running the gamma kernel pulls its samples through the stretched image and so runs the levels
  // kernel too. The parameters compared below have to be read after this call.
  gamma->genRect(*output, 0);
  const double product = levels->getParams().gain * levels->getParams().midtoneSlope;
  // This guards the example itself: with a gain near 1 the stretch would hardly differ from the
  // plain image checked further down.
  EXPECT_GT(levels->getParams().gain, 1.5);
  EXPECT_DOUBLE_EQ(gamma->getParams().gainProduct, product);
  // Over a plain image the product is 1.
  const DroskSmartPtr<ImaEBPGammaOp<short>> alone(new ImaEBPGammaOp<short>(
      DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)), 4095, 0.7, 2.0, 30.07, 39.84, 0.75, 0.6));
  // The same output buffer is used again, since what counts here is the parameter and not the
  // samples.
  alone->genRect(*output, 0);
  EXPECT_EQ(alone->getParams().gainProduct, 1.0);
}

// A ramp with edges: its levels span far more than 66 bins.
Pixel ramp(std::int32_t x, std::int32_t y) {
  // The last column of a 64 wide image gives 63 x 4000 / 63 = 4000. Every other group of four rows
  // adds 60, which makes the horizontal edges. At (63, 4) v is 4060 and the pixel is (4060, 2030,
  // 3045).
  const std::int32_t v = (x * 4000) / 63 + ((y / 4) % 2) * 60;
  return {v > 4095 ? 4095 : v, v / 2, (3 * v) / 4};
}

TEST(ImaEBPGamma, LowLimitWinsWhenTheLimitsCross) {
  // The low limit is 1.5 and the high one 1.2. Capping at 1.2 first and raising to 1.5 afterwards
  // gives 1.5 for any measured exponent, whereas the other order would end at 1.2.
  const DroskSmartPtr<ImaEBPGammaOp<short>> op(new ImaEBPGammaOp<short>(
      DroskSmartPtr<Ima2DImage>(new Ima2DImage(image<short>(64, 32, ramp))), 4095, 1.5, 1.2, 30.07, 39.84, 0.75, 0.6));
  Buffer output(new ImaRectBuffer(64, 32, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  op->genRect(*output, 0);
  // An exact comparison is right here, because the result is the limit itself and 1.5 has an exact
  // binary form.
  EXPECT_EQ(op->getParams().gamma, 1.5);
  // The tables live only during the computation.
  EXPECT_TRUE(op->getParams().toneTable.empty());
}

TEST(ImaEBPGainAndOffset, TwelveBitThresholdsOnTheEightBitScale) {
  const DroskSmartPtr<ImaEBPGainAndOffsetOp<short>> op(new ImaEBPGainAndOffsetOp<short>(
      DroskSmartPtr<Ima2DImage>(new Ima2DImage(image<short>(64, 32, ramp))), 4095, 0.08, 0.1, 0.06, 80, 4000, 0, 1,
      0, true));
  Buffer output(new ImaRectBuffer(64, 32, 3, PixelInterleaved, ImaDataType(ImaDataType::Short)));
  op->genRect(*output, 0);
  // 80 / 16 = 5 and 4000 / 16 = 250, the same numbers as the defaults for 8 bits. Scaling by 255 /
  // 4095 would put the second one at 249.
  EXPECT_EQ(op->getParams().shadowThreshold, 5);
  EXPECT_EQ(op->getParams().highlightThreshold, 250);
  // As with the tone table of the gamma kernel, the band tables are empty again once genRect has
  // returned.
  EXPECT_TRUE(op->getParams().bandTable[0].empty());
}

TEST(ImaEBPGainAndOffset, StretchesAFlatBandlessImageNotAtAll) {
  // A flat band leaves every range 0: nothing is stretched; the levels of a
  // narrow image make no tone curve either.
  const Buffer input = image<unsigned char>(16, 8, [](std::int32_t x, std::int32_t) {
    // Green is 120 everywhere, while red runs from 100 to 115 and blue from 90 to 105. One flat
    // band is enough to hold back the stretch of the other two.
    return Pixel{100 + x, 120, 90 + x};
  });
  const Buffer result = render(made("EBPGainAndOffset", sourceOf(input)));
  ASSERT_FALSE(result.isNull());
  // Columns 0, 5, 10 and 15 take in both ends of the ramps, where a stretch would move the samples
  // most.
  for (std::int32_t x = 0; x < 16; x += 5) EXPECT_EQ(pixelOf<unsigned char>(result, x, 3), (Pixel{100 + x, 120, 90 + x}));
}

TEST(ImaEBPNoiseFilter, FlatColoursComeBackThroughTheColourPlanes) {
  const struct {
    Pixel in, out;
  } cases[] = {{{0, 255, 0}, {0, 254, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{77, 77, 77}, {77, 77, 77}}};
  for (const auto &c : cases) {
    const Buffer result = render(made(
        "EBPNoiseFilter", sourceOf(image<unsigned char>(6, 5, [&](std::int32_t, std::int32_t) { return c.in; }))));
    ASSERT_FALSE(result.isNull());
    // The interior pixel and the corner must agree. The corner's neighbourhood reaches into the
    // margin, which under the default EXTEND repeats the same flat colour.
    EXPECT_EQ(pixelOf<unsigned char>(result, 2, 2), c.out);
    EXPECT_EQ(pixelOf<unsigned char>(result, 0, 0), c.out);
  }
  // A single pixel measures no noise instead of dividing by zero; the
  // colour planes' round trip moves its green by one.
  const Buffer one =
      render(made("EBPNoiseFilter", sourceOf(image<short>(1, 1, [](std::int32_t, std::int32_t) { return Pixel{5, 9, 7}; }))));
  ASSERT_FALSE(one.isNull());
  EXPECT_EQ(pixelOf<short>(one, 0, 0), (Pixel{5, 8, 7}));
}

TEST(ImaEBPNoiseFilter, NoiseLevelOfOneBump) {
  // Red minus blue is 8 at the centre of a 3 x 3 image and 0 elsewhere:
  // the centre's d is 9 x 8 - 8 = 64, each other pixel's -8, so the sum of
  // (d^2 + 32) >> 6 is 64 + 8 x 1 over 64 x 9 - 64.
  const Buffer bump = image<unsigned char>(3, 3, [](std::int32_t x, std::int32_t y) {
    // In a 3 x 3 image each pixel has the centre among its neighbours, and the extended margin
    // repeats edge samples of 0. So every neighbourhood sums to 8, and the pixels apart from the
    // centre get 9 x 0 - 8 = -8.
    return x == 1 && y == 1 ? Pixel{8, 0, 0} : Pixel{0, 0, 0};
  });
  ImaEBPNoiseFilterOp<unsigned char> op(DroskSmartPtr<Ima2DImage>(new Ima2DImage(bump)), 255, 20, 2, 10,
                                        ImaPadOp::EXTEND, 0);
  Buffer output(new ImaRectBuffer(3, 3, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar)));
  // The level is measured while the output is computed, so it is read after this call.
  op.genRect(*output, 0);
  // In whole numbers (64 x 64 + 32) >> 6 is 64 and (8 x 8 + 32) >> 6 is 1, which makes 72 over
  // 512. That is 9 / 64, exact in a float, so no tolerance is needed.
  EXPECT_EQ(op.getNoiseLevel(), 72.0f / 512.0f);
}

// Four blocks of columns with a mean code value of exactly 100.
Pixel blocks(std::int32_t x, std::int32_t) {
  // Over a row of 50 columns the samples add up to 10 x 42 + 10 x 105 + 10 x 165 + 20 x 594 =
  // 15000, and 15000 / 150 samples is 100. The mean depends on the image being 50 wide, because
  // the last block takes the remaining 20 columns.
  if (x < 10) return {20, 10, 12};
  if (x < 20) return {40, 30, 35};
  if (x < 30) return {60, 50, 55};
  return {198, 198, 198};
}

TEST(ImaEBPBlackPrint, WorkedExampleAtMean100) {
  const struct {
    const char *ratio;
    Pixels expected;
  } cases[] = {
      {"0.4", {{14, 14, 14}, {36, 34, 35}, {60, 50, 55}, {198, 198, 198}}},
      {"1.0", {{19, 11, 12}}},
  };
  for (const auto &c : cases) {
    const DroskSmartPtr<ImaTransform> node = made("EBPBlackPrint", sourceOf(image<unsigned char>(50, 7, blocks)));
    setAttributeText(*node, "ratio", c.ratio);
    const Buffer result = render(node);
    ASSERT_FALSE(result.isNull());
    // Columns 5, 15, 25 and 35 in the middle row lie well inside their blocks, away from the
    // neighbouring colours. The second case lists one block, so the loop follows the length of the
    // list.
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(pixelOf<unsigned char>(result, 5 + 10 * static_cast<std::int32_t>(i), 3), c.expected[i]) << c.ratio;
  }
}

TEST(ImaEBPBlackPrint, WeightsAndLimits) {
  using Op = ImaEBPBlackPrintOp<unsigned char>;
  // A limit is the mean times the threshold, held at the cap: 100 x 0.5 is 50, 100 x 0.25 = 25 is
  // cut to 20, and 2000 x 0.3 = 600 to 400. A mean of 1.5 gives 0.75 and still has to come out as
  // 1, because the weights divide by the limit.
  EXPECT_EQ(Op::limit(100, 0.5, 50), 50);
  EXPECT_EQ(Op::limit(100, 0.25, 20), 20);
  EXPECT_EQ(Op::limit(1.5, 0.5, 50), 1);
  EXPECT_EQ(Op::limit(2000, 0.3, 400), 400);
  EXPECT_EQ(Op::limit(2000, 0.1, 160), 160);
  // The CONSTANT margin: padValue truncated and reduced to the sample.
  EXPECT_EQ(imaEBPPadFill<unsigned char>(300.7), 44);
  // For bytes, 300.7 is cut to 300 and then reduced to 300 - 256 = 44. Cutting goes toward zero,
  // so -2.9 becomes -2 and not -3.
  EXPECT_EQ(imaEBPPadFill<short>(-2.9), -2);
  // In C++ the direct conversion of so large a double to an integer is undefined, so a value
  // beyond the integer range has a result of its own, 0.
  EXPECT_EQ(imaEBPPadFill<unsigned char>(1e300), 0);
  // Full weight is 4096. With limit 50 and ratio 0.4 it holds up to 50 x 0.6 = 30 and then falls
  // in a line over the last 20 values: 31 gives 19 / 20 x 4096 = 3891 and 49 gives 1 / 20 x 4096 =
  // 205. From the limit on it is 0.
  const std::int32_t luma[] = {4096, 4096, 3891, 205, 0, 0};
  const std::int32_t at[] = {0, 30, 31, 49, 50, 255};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(Op::weight(50, at[i], 0.4), luma[i]) << at[i];
  // With limit 20 the full weight ends at 12 and the slope is 8 long: 13 gives 7 / 8 x 4096 = 3584
  // and 19 gives 1 / 8 x 4096 = 512.
  EXPECT_EQ(Op::weight(20, 13, 0.4), 3584);
  EXPECT_EQ(Op::weight(20, 19, 0.4), 512);
  // At the smallest limit, 1, black still gets the full weight.
  EXPECT_EQ(Op::weight(1, 0, 0.4), 4096);
}

TEST(ImaEBPBlackPrint, FullScaleSumsAndLargeChromaStayInRange) {
  // (255, 0, 0) with a luma limit of 170 and ratio 1: the three rounded
  // terms add up to 256, held at 255 rather than wrapping to 0.
  const DroskSmartPtr<ImaTransform> node = made(
      "EBPBlackPrint", sourceOf(image<unsigned char>(5, 5, [](std::int32_t, std::int32_t) { return Pixel{255, 0, 0}; })));
  // The mean of (255, 0, 0) is 85, so a threshold of 2 makes the limit of 170.
  setAttributeText(*node, "lumaThreshold", "2");
  // The default cap of 50 would cut that limit down, so it is opened to the full range.
  setAttributeText(*node, "lumaThresholdMax", "255");
  setAttributeText(*node, "ratio", "1");
  const Buffer result = render(node);
  ASSERT_FALSE(result.isNull());
  EXPECT_EQ(pixelOf<unsigned char>(result, 2, 2), (Pixel{255, 0, 0}));
  // A chroma sum of 425 (red amid white) reads within the table.
  const Buffer amid = render(made("EBPBlackPrint", sourceOf(image<unsigned char>(5, 5, [](std::int32_t x, std::int32_t y) {
                                    // All attributes are at their defaults here, so the luma limit
                                    // is at most 50. The red pixel's mean of 85 is above that, and
                                    // its colour has to come back unchanged.
                                    return x == 2 && y == 2 ? Pixel{255, 0, 0} : Pixel{255, 255, 255};
                                  }))));
  ASSERT_FALSE(amid.isNull());
  EXPECT_EQ(pixelOf<unsigned char>(amid, 2, 2), (Pixel{255, 0, 0}));
}

TEST(ImaEBPBlackPrint, RenderThreadsComputeTheSameTiles) {
  const Buffer frame = image<short>(700, 300, [](std::int32_t x, std::int32_t y) {
    // The values stay below 600 + 32 of 4095, dark enough for the operation to act, and the small
    // offsets by x and y give the colours something to lose.
    const std::int32_t v = (x * 7 + y * 3) % 600;
    return Pixel{v, v + (x % 5) * 8, v + (y % 3) * 6};
  });
  Buffer single, threaded;
  const DroskSmartPtr<ImaTransform> node = made("EBPBlackPrint", sourceOf(frame));
  imaRenderToBuffer(single, node, Buffer(), 0, 1, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  // The second render gets a node and a source of its own, so it cannot reuse tiles that the first
  // one left behind.
  const DroskSmartPtr<ImaTransform> again = made("EBPBlackPrint", sourceOf(frame));
  imaRenderToBuffer(threaded, again, Buffer(), 1, 4, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  ASSERT_FALSE(single.isNull());
  ASSERT_FALSE(threaded.isNull());
  int differing = 0, changed = 0;
  // A part of the pixels is enough: 43 rows by 234 columns. The steps of 7 and 3 share no factor
  // with the 3 and 5 of the pattern, so every colour offset is still met.
  for (std::int32_t y = 0; y < 300; y += 7)
    for (std::int32_t x = 0; x < 700; x += 3) {
      differing += pixelOf<short>(single, x, y) != pixelOf<short>(threaded, x, y);
      changed += pixelOf<short>(single, x, y) != pixelOf<short>(frame, x, y);
    }
  EXPECT_EQ(differing, 0);
  // Two renders that both left the frame alone would also agree. This count shows that the
  // operation did its work.
  EXPECT_GT(changed, 100);
}

TEST(ImaEBPBlackPrint, ConnectingThePadLeavesTheCrossAggregateSwitchAsItWas) {
  for (const bool before : {false, true}) {
    // The switch is static and shared by the whole process, so it is tried in both positions.
    // Starting from one alone could not tell restoring the switch from setting it to that value.
    ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(before);
    const DroskSmartPtr<ImaTransform> node = made("EBPBlackPrint", sourceOf(image<short>(8, 8, blocks)));
    // Asking for the status takes the node through its set-up before the pad operation and the
    // switch are looked at.
    EXPECT_TRUE(node->isStatusGood());
    // If no pad operation had been made, the check of the switch below would prove nothing.
    EXPECT_FALSE(dynamic_cast<ImaEBPBlackPrintOperation &>(*node).padOperation().isNull());
    EXPECT_EQ(ImaInputConnectionPoint::crossAggregateConnectionsAllowed(), before);
  }
  // The last round leaves the switch on, so it is turned off here for the tests that follow.
  ImaInputConnectionPoint::setCrossAggregateConnectionsAllowed(false);
}

TEST(ImaEBPOperations, ShortSamplesOutsideTheCodeRangeAreHeldToIt) {
  const Buffer wild = image<short>(12, 9, [](std::int32_t x, std::int32_t y) {
    // Red runs from -3000 to just under 6000, green from 0 down to -550, and blue passes 4095 from
    // row 4 on, where it is 4120. All of this fits a short, so the samples reach the kernels as
    // written.
    return Pixel{(x * 997 + y * 31) % 9000 - 3000, -x * 50, 4000 + 30 * y};
  });
  for (const char *name : {"EBPGainAndOffset", "EBPGamma", "EBPNoiseFilter", "EBPBlackPrint"}) {
    const Buffer result = render(made(name, sourceOf(wild)));
    ASSERT_FALSE(result.isNull()) << name;
    for (std::int32_t y = 0; y < 9; ++y)
      for (std::int32_t x = 0; x < 12; ++x)
        for (std::int32_t v : pixelOf<short>(result, x, y)) {
          // Results are checked for range alone; every pixel is visited, because the wild values
          // are spread over the whole image.
          EXPECT_GE(v, 0) << name;
          EXPECT_LE(v, 4095) << name;
        }
  }
}

template <class T>
void neverWritesIntoItsInput() {
  const Buffer frame = image<T>(40, 30, [](std::int32_t x, std::int32_t y) {
    return Pixel{30 + 5 * x + y, 20 + 4 * x, 25 + 4 * x + 3 * y};
  });
  const std::size_t bytes = 40 * 30 * 3 * sizeof(T);
  const ImaDataType type(typeid(T), sizeof(T));
  for (const char *name : {"EBPGainAndOffset", "EBPGamma", "EBPNoiseFilter", "EBPBlackPrint", "LensFalloff"}) {
    // Each operation gets a fresh copy, so a write by one cannot hide or cause a difference in the
    // next. The frame itself is never handed out and serves as the reference.
    std::vector<std::uint8_t> memory(frame->data(), frame->data() + bytes);
    const DroskSmartPtr<ImaTransform> source(
        new ImaMemorySourceOperation(memory.data(), type, 40, 30, 3, PixelInterleaved,
                                     ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)), false));
    // Tile by tile, as a sink's render asks for them.
    const DroskSmartPtr<ImaTransform> node = made(name, source);
    // A refused set-up would compute no tiles and leave the memory untouched, which would look
    // like success.
    ASSERT_TRUE(node->isStatusGood()) << name;
    const DroskSmartPtr<Ima2DImage> output(dynamic_cast<ImaOperation &>(*node).getPrimaryImageOutput()->get2DImage());
    // Asking for each computed tile makes the kernels run over the whole image. The comparison has
    // to wait until the last tile is done.
    for (ImaTileIter it(output); !it.done(); it.advance()) ASSERT_FALSE(it.computedTile().isNull()) << name;
    EXPECT_EQ(memory, std::vector<std::uint8_t>(frame->data(), frame->data() + bytes)) << name;
  }
}

TEST(ImaEBPOperations, KernelsNeverWriteIntoTheirInput) {
  // A source over caller memory can hand out that memory as its tile; the
  // kernels that work in place must work on a copy.
  neverWritesIntoItsInput<unsigned char>();
  // The kernels are templates on the sample type, so the byte version passing says nothing certain
  // about the one for shorts.
  neverWritesIntoItsInput<short>();
}

}  // namespace ima_ebp_operations_test
