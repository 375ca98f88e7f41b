// The registered "JpegDeblock" operation: registry entry and defaults,
// attributes saved and read back, the set-up's refusals with their texts,
// the kernel's own checks, and a render that gives what the engine gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ImaColorSpaceFamily.h"
#include "ImaImageOutputCP.h"
#include "ImaImageSource.h"
#include "ImaJpegDeblockOp.h"
#include "ImaJpegDeblockOperation.h"
#include "ImaPairCopyOp.h"
#include "ImaRenderContext.h"
#include "ImaSaveTransformVector.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXyCoordSpace.h"
#include "deblock.h"
#include "imaRenderToBuffer.h"

namespace ima_jpeg_deblock_operation_test {

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Node = DroskSmartPtr<ImaJpegDeblockOperation>;

// A source over a buffer with the coordinate and colour spaces a case
// needs (null colours: a generic space).
class SpacedSource : public ImaImageSource {
 public:
  SpacedSource(const Buffer &image, const ConstDroskSmartPtr<ImaXyCoordSpace> &space,
               const ConstDroskSmartPtr<ImaColorSpace> &colors)
      : image(image), space(space), colors(colors) {}
  // DroskRefCount and ImaTransform are not direct bases of this class, so they are virtual ones,
  // which C++ has the most derived class initialise. Left out of this list, ImaTransform would be
  // built by default and its state lost in a clone. The reference count starts anew, as the clone
  // has its own holders.
  SpacedSource(const SpacedSource &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), image(other.image),
        space(other.space), colors(other.colors) {
    requireCopyConstructed();
  }
  // A clone copies the pointers, so it reads the same buffer and the same spaces as its original.
  DroskSmartPtr<ImaTransform> clone() const override { return DroskSmartPtr<ImaTransform>(new SpacedSource(*this)); }
  void setupTransform() override {
    const ImaRect &rect = image->getRect();
    const ImaDataOrg &org = *image->getDataOrg();
    // Size, type and band count come from the buffer, while the two spaces are passed on as given,
    // without a check that they fit. That lets a case describe an image the deblock node has to
    // refuse.
    primaryOutput()->setAttributes(
        true, space, colors,
        ConstDroskSmartPtr<ImaDataOrg>(
            new ImaSimpleDataOrg(rect.width, rect.height, org.getDataType(), org.numBands, PixelInterleaved)));
    // This source reports itself as good whatever it was given, so a refusal seen in a test comes
    // from the deblock node behind it.
    clearStatus();
  }
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &, std::int32_t) override {
    // The tile and the second argument are ignored: each request gets a new copy kernel over the
    // whole buffer.
    return DroskSmartPtr<ImaImageOp>(new ImaPairCopyOp(image, ImaPairCopyOp::Options()));
  }

 private:
  Buffer image;
  ConstDroskSmartPtr<ImaXyCoordSpace> space;
  ConstDroskSmartPtr<ImaColorSpace> colors;
};

ConstDroskSmartPtr<ImaColorSpace> rgb() { return ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)); }

ConstDroskSmartPtr<ImaXyCoordSpace> pixels(std::int32_t width, std::int32_t height) {
  return ConstDroskSmartPtr<ImaXyCoordSpace>(
      new ImaXyCoordSpace(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
}

Buffer bufferOf(std::int32_t width, std::int32_t height, std::int32_t bands, std::int32_t type,
                const std::vector<std::uint8_t> &bytes = {}) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(type)));
  std::uint8_t *data = buffer->data();
  const std::size_t size = static_cast<std::size_t>(width * height * bands) * ImaDataType(type).getSize();
  // Without bytes, every byte is set to 90, so a short sample reads 90 x 257 = 23130. If bytes are
  // given, there must be at least `size` of them, because the copy takes that many.
  if (bytes.empty())
    std::memset(data, 90, size);
  else
    std::memcpy(data, bytes.data(), size);
  return buffer;
}

DroskSmartPtr<ImaTransform> sourceOf(const Buffer &buffer, const ConstDroskSmartPtr<ImaColorSpace> &colors = rgb()) {
  const ImaRect &rect = buffer->getRect();
  // The coordinate space is made from the buffer's own size, so sources from here count as full
  // resolution. The resolution cases build a SpacedSource themselves.
  return DroskSmartPtr<ImaTransform>(new SpacedSource(buffer, pixels(rect.width, rect.height), colors));
}

// The status of a set-up as its code and its own sentence (0 when good).
std::pair<std::uint32_t, std::string> statusOf(ImaTransform &node) {
  if (node.isStatusGood()) return {0, ""};
  DroskError error;
  node.getStatusError(error);
  // The message is returned whole, with whatever stands before the sentence. The tests therefore
  // compare its end, using ends().
  return {error.getCode(), error.getMessage()};
}

bool ends(const std::string &text, const std::string &end) {
  // The lengths are compared first because the sizes are unsigned: with a text shorter than the
  // ending, the subtraction would wrap to a huge position and compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string attributeText(ImaTransform &node, const char *name) {
  std::ostringstream text;
  node.findAttribute(name)->writeValue(text);
  return text.str();
}

TEST(ImaJpegDeblockOperation, RegisteredWithZeroAttributes) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("JpegDeblock");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaJpegDeblockOperation");
  EXPECT_EQ(entry->roleCode(), 2);
  EXPECT_EQ(entry->categoryCode(), 13);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  EXPECT_STREQ(made->className(), "ImaJpegDeblockOperation");
  const char *const names[] = {"gradDirThresh", "blockMeanThresh", "lowDetailThresh", "chromaSwitch"};
  // Index and name have to agree, and all four values start at 0.
  // RegistryDefaultsRunTheEngineDefaults shows what the zeros lead to in a render.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(made->getAttributeByIndex(i)->getName(), names[i]);
    EXPECT_EQ(attributeText(*made, names[i]), "0") << names[i];
  }
}

TEST(ImaJpegDeblockOperation, SavedReadBackAndCloned) {
  // No source is needed to save or clone a node. The four values differ from each other and from
  // 0, so a value that is lost or stored under another name is noticed.
  const Node node(new ImaJpegDeblockOperation(DroskSmartPtr<ImaTransform>(), 7, 32.5, 4.5521, 3));
  node->setLabel("jpegDeblock");
  ImaSaveTransformVector list{{node.get(), "0"}};
  std::ostringstream text;
  node->writeHeader(list, text, "0: Transform ", 0);
  const std::string saved = text.str();
  for (const char *line : {"gradDirThresh = 7 ;", "blockMeanThresh = 32.5 ;", "lowDetailThresh = 4.5521 ;",
                           "chromaSwitch = 3 ;"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  std::istringstream in(saved);
  // The prefix words "0:" and "Transform" are read off first, because readTransform expects the
  // stream to stand behind them.
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  // The node read from text and the clone have to meet the same expectations, although their
  // values travelled by different ways.
  for (const ImaTransform *t : {back.get(), copy.get()}) {
    // A cast to a reference throws if the object is of another class, so a wrong or missing type
    // cannot slip through here.
    const auto &read = dynamic_cast<const ImaJpegDeblockOperation &>(*t);
    EXPECT_EQ(read.getGradDirThresh(), 7);
    EXPECT_EQ(read.getBlockMeanThresh(), 32.5);
    // The text 4.5521 reads back as the same double as the literal, so the exact comparison holds
    // as long as the writer keeps all its digits.
    EXPECT_EQ(read.getLowDetailThresh(), 4.5521);
    EXPECT_EQ(read.getChromaSwitch(), 3);
  }
}

TEST(ImaJpegDeblockOperation, ParameterRanges) {
  // An empty text marks values that pass. Both ends of each range belong to it: 0 and 255, 100 or
  // 3. The NaN case matters because every comparison with NaN is false, so a test for "below 0 or
  // above 255" alone would let it through.
  const struct {
    std::int32_t grad;
    double mean, low;
    std::int32_t chroma;
    const char *text;
  } cases[] = {
      {0, 0, 0, 0, ""},
      {255, 255, 100, 3, ""},
      {256, 0, 0, 0, "JPEG Deblock bad gradient threshold...was given 256 where range is 0 - 255"},
      {-1, 0, 0, 0, "JPEG Deblock bad gradient threshold...was given -1 where range is 0 - 255"},
      {0, -0.5, 0, 0, "JPEG Deblock bad mean threshold...was given -0.5 where range is 0 - 255"},
      {0, 255.5, 0, 0, "JPEG Deblock bad mean threshold...was given 255.5 where range is 0 - 255"},
      {0, 0, -0.5, 0, "JPEG Deblock bad low detail threshold...was given -0.5 where range is 0 - 100"},
      {0, 0, 100.25, 0, "JPEG Deblock bad low detail threshold...was given 100.25 where range is 0 - 100"},
      {0, 0, 0, 4, "JPEG Deblock bad chroma switch ...was given 4 where range is 0 - 3"},
      {0, 0, 0, -1, "JPEG Deblock bad chroma switch ...was given -1 where range is 0 - 3"},
      // The first broken range is the one told.
      {300, -1, -1, 9, "JPEG Deblock bad gradient threshold...was given 300 where range is 0 - 255"},
      {0, std::numeric_limits<double>::quiet_NaN(), 0, 0, "JPEG Deblock bad mean threshold...was given nan where range is 0 - 255"},
  };
  for (const auto &c : cases) {
    // The check is static and returns the sentence itself, empty when all is well, so it can be
    // tried without a node.
    EXPECT_EQ(ImaJpegDeblockOperationBase::checkParameters(c.grad, c.mean, c.low, c.chroma), c.text);
    // The set-up refuses the same values with code 600.
    const Node node(new ImaJpegDeblockOperation(sourceOf(bufferOf(16, 16, 3, ImaDataType::UnsignedChar)), c.grad,
                                                c.mean, c.low, c.chroma));
    const auto status = statusOf(*node);
    // The same table drives both outcomes: values with an empty text must give a good set-up on a
    // sound source, and the others must end with exactly the sentence the static check returned.
    if (*c.text == '\0') {
      EXPECT_EQ(status.first, 0u) << status.second;
    } else {
      EXPECT_EQ(status.first, 600u) << c.text;
      EXPECT_TRUE(ends(status.second, c.text)) << status.second;
    }
  }
}

TEST(ImaJpegDeblockOperation, SetUpRefusals) {
  const auto statusOver = [](const DroskSmartPtr<ImaTransform> &source) {
    // All parameters are 0, which is valid, so any refusal below is due to the source.
    const Node node(new ImaJpegDeblockOperation(source, 0, 0, 0, 0));
    return statusOf(*node);
  };
  const auto shorts = statusOver(sourceOf(bufferOf(16, 16, 3, ImaDataType::Short)));
  EXPECT_EQ(shorts.first, 603u);
  EXPECT_TRUE(ends(shorts.second, "JPEG Deblock needs bytes...was given short")) << shorts.second;

  // Band count and colour space are refused with the same code, 129, so the text has to tell them
  // apart. Here the null colours stand for a generic space, and the expected sentence is the one
  // about bands.
  const auto twoBands = statusOver(sourceOf(bufferOf(16, 16, 2, ImaDataType::UnsignedChar), {}));
  EXPECT_EQ(twoBands.first, 129u);
  EXPECT_TRUE(ends(twoBands.second, "JPEG Deblock needs 3 bands...was given 2")) << twoBands.second;

  // Three bands of bytes pass the tests of type and count, which leaves the colour space as the
  // one thing to refuse.
  const auto ycc = statusOver(sourceOf(bufferOf(16, 16, 3, ImaDataType::UnsignedChar),
                                       ConstDroskSmartPtr<ImaColorSpace>(new ImaFpxYCbCrColorSpace(0, 255))));
  EXPECT_EQ(ycc.first, 129u);
  EXPECT_TRUE(ends(ycc.second, "JPEG Deblock needs RGB...was given YCbCr")) << ycc.second;

  // A space of two resolutions with the smaller one selected, then the
  // larger one.
  for (const bool full : {false, true}) {
    // Both resolutions fit the 4 by 3 inch picture: 40 x 30 and 20 x 15. The buffer is 40 x 30 in
    // both rounds, so the selected resolution alone decides whether the node accepts the source.
    DroskSmartPtr<ImaXyCoordSpace> space(new ImaXyCoordSpace(ImaValue(4, IMA_UNIT_INCH), ImaValue(3, IMA_UNIT_INCH)));
    space->addResolution(40, 30);
    space->addResolution(20, 15);
    space->selectResolutionByPixels(full ? 40 : 20, full ? 30 : 15);
    const auto reduced =
        statusOver(DroskSmartPtr<ImaTransform>(new SpacedSource(bufferOf(40, 30, 3, ImaDataType::UnsignedChar),
                                                                ConstDroskSmartPtr<ImaXyCoordSpace>(space), rgb())));
    if (full) {
      EXPECT_EQ(reduced.first, 0u) << reduced.second;
    } else {
      EXPECT_EQ(reduced.first, 127u);
      EXPECT_TRUE(ends(reduced.second, "JPEG Deblock not given full res image")) << reduced.second;
    }
  }
}

TEST(ImaJpegDeblockOperation, KernelChecksItsOwnDescription) {
  // The kernel is built without an operation around it, so these are checks it makes itself. A
  // code of 0 marks the description it accepts. A parameter out of range gives 719 here, where the
  // set-up gives 600 for the same sentence.
  const struct {
    std::int32_t bands, type, chroma;
    std::uint32_t code;
    const char *text;
  } cases[] = {
      {3, ImaDataType::UnsignedChar, 0, 0, ""},
      {4, ImaDataType::UnsignedChar, 0, 152, "Only works on 3 band images."},
      {3, ImaDataType::Short, 0, 54, "Only works on unsigned char images."},
      {3, ImaDataType::UnsignedChar, 5, 719, "JPEG Deblock bad chroma switch ...was given 5 where range is 0 - 3"},
  };
  for (const auto &c : cases) {
    const Buffer buffer = bufferOf(16, 8, c.bands, c.type);
    DroskSmartPtr<Ima2DImage> image(new Ima2DImage(buffer));
    ImaJpegDeblockOp kernel(image, 0, 0, 0, c.chroma);
    ImaOutputInfo info;
    EXPECT_EQ(kernel.getOutputInfo(info, 0), c.code == 0) << c.text;
    if (c.code == 0) {
      EXPECT_EQ(info.getLayout(), PixelInterleaved);
      EXPECT_EQ(info.width, 16);
      EXPECT_EQ(info.height, 8);
      // An accepted output must match what the kernel described: the same size with interleaved
      // pixels. Bands stored one after the other, or a width of 8 instead of 16, have to be turned
      // down.
      const ImaSimpleDataOrg same(16, 8, ImaDataType(ImaDataType::UnsignedChar), 3, PixelInterleaved);
      const ImaSimpleDataOrg planar(16, 8, ImaDataType(ImaDataType::UnsignedChar), 3, BandInterleaved);
      const ImaSimpleDataOrg smaller(8, 8, ImaDataType(ImaDataType::UnsignedChar), 3, PixelInterleaved);
      EXPECT_TRUE(kernel.acceptsDataOrg(same, 0));
      EXPECT_FALSE(kernel.acceptsDataOrg(planar, 0));
      EXPECT_FALSE(kernel.acceptsDataOrg(smaller, 0));
    } else {
      EXPECT_EQ(info.status.getCode(), c.code);
      EXPECT_TRUE(ends(info.status.getMessage(), c.text)) << info.status.getMessage();
    }
  }
}

// A blocky-looking picture: 8 x 8 tiles of different levels with a little
// texture.
std::vector<std::uint8_t> tiles(std::int32_t width, std::int32_t height) {
  // The values run from 80 to 80 + 12 + 40 + 1 = 133, so nothing overflows a byte. Going right, a
  // block is 3 levels above its neighbour, or 12 below where the remainder wraps from 4 to 0. In
  // band 0, (7, 0) is 81 and (8, 0) is 83.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(3 * width * height));
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < 3; ++b)
        bytes[static_cast<std::size_t>(3 * (y * width + x) + b)] =
            static_cast<std::uint8_t>(80 + 3 * ((x / 8 + 2 * (y / 8)) % 5) + 20 * b + (x + y) % 2);
  return bytes;
}

std::vector<std::uint8_t> rendered(const DroskSmartPtr<ImaTransform> &node, std::int32_t width, std::int32_t height) {
  Buffer result;
  imaRenderToBuffer(result, node, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  EXPECT_EQ(result->getRect().width, width);
  EXPECT_EQ(result->getRect().height, height);
  // The pixels are gathered through offsetOf, so the result is packed however the rows of the
  // rendered buffer are laid out, and can be compared directly with the input and the engine's
  // bytes.
  std::vector<std::uint8_t> bytes;
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < 3; ++b) bytes.push_back(result->data()[result->offsetOf(x, y) + b]);
  return bytes;
}

TEST(ImaJpegDeblockOperation, RegistryDefaultsRunTheEngineDefaults) {
  // Neither side is a multiple of 8, so the blocks at the right and bottom edges are incomplete
  // and are compared too.
  const std::int32_t width = 41, height = 33;
  const std::vector<std::uint8_t> input = tiles(width, height);
  const DroskSmartPtr<ImaTransform> made = findTransformByShortName("JpegDeblock")->create();
  made->connect(0, sourceOf(bufferOf(width, height, 3, ImaDataType::UnsignedChar, input)), 0);
  ASSERT_TRUE(made->isStatusGood()) << statusOf(*made).second;

  const auto engine = [&](std::int32_t grad, double mean, double low, std::uint8_t mode) {
    // The engine writes its result back into the bytes it was given, so it works on a copy and the
    // input stays usable for later calls.
    std::vector<std::uint8_t> bytes = input;
    DeblockContext c;
    // The context is a plain struct: it is cleared first, then the four parameters are filled in,
    // and deblockInit comes after that. The steps that follow share this context, and the release
    // has to be the last of them.
    std::memset(&c, 0, sizeof c);
    c.gradDirThresh = grad;
    c.blockMeanThresh = mean;
    c.lowDetailThresh = low;
    c.chromaMode = mode;
    deblockInit(&c);
    EXPECT_EQ(deblockReorg(bytes.data(), width, height, &c), 0);
    EXPECT_EQ(deblockImage(&c), 0);
    EXPECT_EQ(deblockUnReorg(bytes.data(), &c), 0);
    deblockRelease(&c);
    return bytes;
  };
  const std::vector<std::uint8_t> out = rendered(made, width, height);
  // The node still has all attributes at 0, yet it matches the engine run with 5, 64, 4.9 and 0. A
  // threshold of 0 on the node thus selects the default and does not mean a threshold of zero.
  EXPECT_EQ(out, engine(5, 64, 4.9, 0));
  // Without this check, a node and an engine that both left the picture alone would pass as well.
  EXPECT_NE(out, input);
  // Values set on the node reach the engine.
  const Node node(new ImaJpegDeblockOperation(sourceOf(bufferOf(width, height, 3, ImaDataType::UnsignedChar, input)),
                                              9, 12.5, 2.5, 1));
  EXPECT_EQ(rendered(node, width, height), engine(9, 12.5, 2.5, 1));
}

TEST(ImaJpegDeblockOperation, PaddedRowsDeblockedInAPackedCopy) {
  // An output whose rows carry spare bytes gets what a packed one gets,
  // and its spare bytes stay as they were.
  const std::int32_t width = 40, height = 24, line = 3 * width + 5;
  const std::vector<std::uint8_t> input = tiles(width, height);
  const DroskSmartPtr<Ima2DImage> image(new Ima2DImage(bufferOf(width, height, 3, ImaDataType::UnsignedChar, input)));
  ImaJpegDeblockOp kernel(image, 0, 0, 0, 0);
  ImaRectBuffer packed(width, height, 3, PixelInterleaved, ImaDataType(ImaDataType::UnsignedChar));
  kernel.genRect(packed, 0);
  // The bands lie at offsets 0, 1 and 2, pixels are 3 bytes apart, and rows are 125 bytes apart,
  // of which 3 x 40 = 120 are samples.
  const ImaSimpleDataOrg spaced(width, height, ImaDataType(ImaDataType::UnsignedChar), {0, 1, 2}, 3, line);
  // 0xEE lies above the highest level tiles() produces, 133, so a stray sample in the spare bytes
  // can be told from the filling.
  std::vector<std::uint8_t> memory(static_cast<std::size_t>(line * height), 0xEE);
  // The buffer lies over the vector's memory and is told with the last argument not to own it, so
  // the bytes can be inspected afterwards.
  ImaRectBuffer padded(spaced, 0, 0, -1, -1, memory.data(), false);
  kernel.genRect(padded, 0);
  for (std::int32_t y = 0; y < height; ++y) {
    // The samples are compared row by row, 120 bytes each, because the two buffers place their
    // rows at different distances.
    EXPECT_EQ(0, std::memcmp(memory.data() + y * line, packed.data() + packed.offsetOf(0, y), 3 * width)) << y;
    for (std::int32_t k = 3 * width; k < line; ++k) EXPECT_EQ(memory[y * line + k], 0xEE) << y;
  }
  // The packed result must differ from the input, or the comparison above would only have shown
  // two plain copies.
  EXPECT_NE(0, std::memcmp(packed.data(), input.data(), input.size()));
}

TEST(ImaJpegDeblockOperation, TinyImagesPassThrough) {
  // With 5 rows there is not one complete 8 x 8 block. Such an image has to come out byte for byte
  // as it went in, with a good status and no error.
  const std::vector<std::uint8_t> input = tiles(8, 5);
  const Node node(
      new ImaJpegDeblockOperation(sourceOf(bufferOf(8, 5, 3, ImaDataType::UnsignedChar, input)), 0, 0, 0, 0));
  EXPECT_EQ(rendered(node, 8, 5), input);
}

}  // namespace ima_jpeg_deblock_operation_test
