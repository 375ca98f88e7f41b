// Belief-map sharpening: the belief maps (copies, shared bytes, the text
// form), the registered node (attributes, defaults, set-up), the kernel's
// refusals and its gathering into planes and back, checked with a filter
// double, and the filter's own checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "BBAS.h"
#include "IemTImage.h"
#include "IemError.h"
#include "Ima2DImage.h"
#include "ImaBBASOp.h"
#include "ImaBBASOperation.h"
#include "ImaBufferSource.h"
#include "ImaMemorySourceOperation.h"
#include "ImaPlaneView.h"
#include "ImaRenderContext.h"
#include "ImaTransformFactoryEntry.h"
#include "imaRenderToBuffer.h"

namespace ima_bbas_operation_test {

// The error's own sentence, after the first line it builds for itself.
std::string textOf(const DroskError &error) {
  // A message without a newline comes back whole, since npos + 1 is 0.
  const std::string message = error.getMessage();
  return message.substr(message.find('\n') + 1);
}

using Buffer = DroskSmartPtr<ImaRectBuffer>;
using Maps = std::vector<ImaBBASBeliefMap>;

// A map owning a copy of the bytes.
ImaBBASBeliefMap ownedMap(std::int16_t width, std::int16_t height, const std::vector<unsigned char> &bytes,
                          float weight) {
  // Not deleted here: the true passed below hands the array to the map. The copy is needed because
  // the callers often pass a braced list, a temporary that is gone after the call.
  auto *data = new unsigned char[bytes.size()];
  std::copy(bytes.begin(), bytes.end(), data);
  return ImaBBASBeliefMap(width, height, data, true, weight);
}

// Reads byteCount() bytes from data, so a null pointer is fine as long as the count is 0: null to
// null is a valid empty range.
std::vector<unsigned char> bytesOf(const ImaBBASBeliefMap &map) {
  return std::vector<unsigned char>(map.data, map.data + map.byteCount());
}

TEST(ImaBBASBeliefMap, CopiesShareTheBytesAndNeverOwnThem) {
  std::vector<unsigned char> outside = {1, 2, 3, 4};
  ImaBBASBeliefMap borrowed(2, 2, outside.data(), false, 0.5f);
  ImaBBASBeliefMap target = ownedMap(1, 1, {9}, 3.0f);
  // Fixes the starting state: unless the target owned bytes before the assignment, the false
  // expected at the end would prove nothing.
  ASSERT_TRUE(target.ownsData);
  target = borrowed;
  EXPECT_EQ(target.width, 2);
  EXPECT_EQ(target.height, 2);
  EXPECT_EQ(target.data, outside.data());
  EXPECT_EQ(target.weight, 0.5f);
  // The flag must go along with the pointer. A target still marked as owner would release the
  // vector's storage, which it never allocated.
  EXPECT_FALSE(target.ownsData);
  // A copy of a map that owned its bytes keeps them after the owner goes.
  Maps copies;
  {
    // The owner dies at the end of this block while its copy lives on in the list. Reading the
    // copy's bytes afterwards is valid only because copies keep the shared bytes alive, although
    // their ownsData is false.
    const ImaBBASBeliefMap owner = ownedMap(3, 1, {7, 8, 9}, 2.0f);
    copies.push_back(owner);
    EXPECT_FALSE(copies[0].ownsData);
    EXPECT_EQ(copies[0].data, owner.data);
  }
  EXPECT_EQ(bytesOf(copies[0]), (std::vector<unsigned char>{7, 8, 9}));
}

TEST(ImaBBASBeliefMap, TextFormWrittenAndReadBack) {
  // A 16 x 16 map holds each of the 256 byte values once, so the escaping is tried on the full
  // range.
  std::vector<unsigned char> all(256);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<unsigned char>(i);
  // A vector copies the elements of its braced list, so the maps held here are copies that do not
  // own their bytes; the owning temporaries are gone after this statement. The same goes for the
  // other Maps lists in these tests.
  const Maps maps = {ownedMap(2, 1, {'a', 'b'}, 1.5f), ownedMap(16, 16, all, 0.25f),
                     ImaBBASBeliefMap(0, 0, nullptr, false, 2.0f)};
  std::ostringstream text;
  text << maps;
  const std::string written = text.str();
  // A map is written as width, height, weight and then its bytes, separated by blanks: 2, 1, 1.5,
  // a, b.
  EXPECT_EQ(written.substr(0, 12), "[2 1 1.5 a b");
  // The empty map ends in a blank after its weight, with no bytes following, and maps are parted
  // by a comma without a blank.
  EXPECT_EQ(written.substr(written.size() - 8), ",0 0 2 ]");
  // White space and the escape are escaped; other bytes stand as they are.
  EXPECT_NE(written.find(" \\09 \\0a \\0b \\0c \\0d "), std::string::npos);
  EXPECT_NE(written.find(" \\20 ! "), std::string::npos);
  // Brackets among the bytes are not escaped, so a reader cannot look for the closing bracket to
  // find the end of a map; it has to go by width times height.
  EXPECT_NE(written.find(" [ \\5c ] "), std::string::npos);

  Maps back;
  {
    // The list that read them goes; the maps kept keep their bytes.
    Maps reader = {ownedMap(1, 1, {1}, 1.0f)};
    std::istringstream in(written + " ;");
    in >> reader;
    // Copies the maps out before the reader list is destroyed at the end of the block, so the
    // checks below run on bytes whose first holder is gone.
    back = reader;
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, ";");
  }
  // Asserted because the loop below indexes three maps in the list read back.
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].width, maps[i].width);
    EXPECT_EQ(back[i].height, maps[i].height);
    EXPECT_EQ(back[i].weight, maps[i].weight);
    EXPECT_EQ(bytesOf(back[i]), bytesOf(maps[i]));
    EXPECT_FALSE(back[i].ownsData);
  }
  // Empty lists, text that is no list, a map cut short.
  const struct {
    // The count is the number of whole maps kept. In the third text the first map is complete, but
    // the second announces 2 x 1 bytes and brings one, so 1 remains. In the last, zz is no
    // hexadecimal escape, so its map is dropped.
    const char *text;
    std::size_t count;
  } lists[] = {{"[]", 0}, {"2 1 1.5 a b", 0}, {"[1 1 1 a,2 1 1 b", 1}, {"[1 1 1 \\zz]", 0}};
  for (const auto &l : lists) {
    // Starts with one map in the list, so an expected count of 0 also shows that a failed read
    // empties what was there.
    Maps read = {ownedMap(1, 1, {1}, 1.0f)};
    std::istringstream in(l.text);
    in >> read;
    EXPECT_EQ(read.size(), l.count) << l.text;
  }
}

// The attribute found is used at once without a test, so the name must be one that the node has.
std::string attributeText(ImaTransform &node, const char *name) {
  std::ostringstream text;
  node.findAttribute(name)->writeValue(text);
  return text.str();
}

TEST(ImaBBASOperation, RegisteredWithDefaults) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("BBAS");
  // Asserted because the entry is dereferenced in the next lines.
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaBBASOperation");
  const DroskSmartPtr<ImaTransform> made = entry->create();
  EXPECT_STREQ(made->className(), "ImaBBASOperation");
  EXPECT_EQ(attributeText(*made, "beliefMaps"), "[]");
  EXPECT_EQ(attributeText(*made, "noiseMeans"), "[]");
  EXPECT_EQ(attributeText(*made, "params.core"), "16");
  EXPECT_EQ(attributeText(*made, "params.hpAttenuate"), "-1");
  EXPECT_EQ(attributeText(*made, "params.bBetterSNR"), "1");
  EXPECT_EQ(attributeText(*made, "debugLevel"), "0");
  // Attributes in their order: the lists, the maps, the tuning, the debug
  // settings.
  const char *const order[] = {"noiseMeans",      "noiseRedSigmas", "noiseGreenSigmas",
                               "noiseBlueSigmas", "beliefMaps",     "params.backGroundGain"};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(made->getAttributeByIndex(i)->getName(), order[i]);
  // The lists and maps take indexes 0 to 4 and the tuning starts at 5. An attribute added or moved
  // in front shifts the positions 24 and 27 pinned here.
  EXPECT_EQ(made->getAttributeByIndex(24)->getName(), "params.minNoiseTableValue");
  EXPECT_EQ(made->getAttributeByIndex(27)->getName(), "debugLevel");
}

TEST(ImaBBASOperation, ConstructedValuesAndCopies) {
  BBASParameters tuning;
  tuning.core = 8;
  tuning.noiseBlur = 3;
  tuning.bNoAmos = true;
  const std::vector<double> means = {0, 4095}, red = {1, 2}, green = {3, 4}, blue = {5, 6};
  const Maps maps = {ownedMap(2, 1, {0, 255}, 2.5f)};
  // No input is connected: the test looks at stored values and copies and never renders.
  const DroskSmartPtr<ImaBBASOperation> node(new ImaBBASOperation(DroskSmartPtr<ImaTransform>(), &tuning, &means, &red,
                                                                  &green, &blue, &maps, "dir", "frame", 2));
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  // The downcast has to be dynamic, since ImaTransform is a virtual base and static_cast cannot go
  // down from one. The original and its clone then run through the same checks.
  const ImaBBASOperation *const nodes[] = {node.get(), dynamic_cast<const ImaBBASOperation *>(copy.get())};
  for (const ImaBBASOperation *n : nodes) {
    const BBASParameters p = n->getParameters();
    EXPECT_EQ(p.core, 8.0f);
    EXPECT_EQ(p.noiseBlur, 3);
    EXPECT_TRUE(p.bNoAmos);
    // Key and version are not changed in the tuning above, so the node must report their defaults
    // next to the changed values.
    EXPECT_EQ(p.key, "BBAS-default");
    EXPECT_EQ(p.version, "02-02-2004");
    EXPECT_EQ(n->getNoiseList("noiseGreenSigmas"), green);
    ASSERT_EQ(n->getBeliefMaps().size(), 1u);
    // The same address, not just equal bytes: node and clone share the map's memory instead of
    // duplicating it.
    EXPECT_EQ(n->getBeliefMaps()[0].data, maps[0].data);
    EXPECT_EQ(n->getDebugDir(), "dir");
    EXPECT_EQ(n->getDebugName(), "frame");
    EXPECT_EQ(n->getDebugLevel(), 2);
  }
  // One list missing: all four start empty.
  const ImaBBASOperation partial(DroskSmartPtr<ImaTransform>(), nullptr, &means, &red, nullptr, &blue, nullptr, nullptr,
                                 nullptr, 0);
  // Only the green list was left out, yet the three that were given are dropped as well. The null
  // map list, folder and name in that call are accepted too.
  for (const char *name : {"noiseMeans", "noiseRedSigmas", "noiseGreenSigmas", "noiseBlueSigmas"})
    EXPECT_TRUE(partial.getNoiseList(name).empty()) << name;
}

// Builds a source of the given type and band count under the node and returns the node's status. A
// good status comes back as code 1 with an empty text.
std::pair<std::uint32_t, std::string> setUpStatus(std::int32_t type, std::int32_t bands) {
  // Static, because the source is given a bare pointer into it. The size, 4 x 4 pixels of 4 bands
  // of 4 bytes, covers the largest case asked for, three float bands with 192 bytes.
  static std::vector<std::uint8_t> memory(4 * 4 * 4 * 4);
  const DroskSmartPtr<ImaTransform> source(new ImaMemorySourceOperation(
      memory.data(), ImaDataType(type), 4, 4, bands, BandInterleaved, ConstDroskSmartPtr<ImaColorSpace>(), false));
  const DroskSmartPtr<ImaBBASOperation> node(
      new ImaBBASOperation(source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  // The label turns up in the expected error text as "bbas(ImaBBASOperation)".
  node->setLabel("bbas");
  if (node->isStatusGood()) return {1, ""};
  DroskError error;
  node->getStatusError(error);
  return {error.getCode(), textOf(error)};
}

TEST(ImaBBASOperation, SetUpTakesBytesAndShorts) {
  EXPECT_EQ(setUpStatus(ImaDataType::Short, 3).first, 1u);
  EXPECT_EQ(setUpStatus(ImaDataType::UnsignedChar, 3).first, 1u);
  EXPECT_EQ(setUpStatus(ImaDataType::Float, 3),
            std::make_pair(600u, std::string("Input data type (float) does not match the supported data types "
                                             "{short, and unsigned char} in bbas(ImaBBASOperation).")));
}

TEST(ImaBBASOperation, KernelsOnlyForBytesAndShorts) {
  // The set-up refuses other types; a kernel asked for all the same names
  // the type and the class.
  Buffer floats(new ImaRectBuffer(4, 4, 3, PixelInterleaved, ImaDataType(ImaDataType::Float)));
  const DroskSmartPtr<ImaBBASOperation> node(
      new ImaBBASOperation(DroskSmartPtr<ImaTransform>(new ImaBufferSource(floats, 4, 4)), nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  try {
    // Calls the node directly, without asking for its status first, so the kernel choice itself
    // has to refuse the type. Its code is 118, where the set-up gives 600.
    node->determineOp(ImaTileId(0, 0, 4, 4), 0);
    // Reached only when nothing was thrown; without it a missing refusal would pass unnoticed.
    ADD_FAILURE() << "a float kernel was made";
  } catch (const ImaError &error) {
    EXPECT_EQ(error.getCode(), 118u);
    EXPECT_EQ(textOf(error), "The data type float is not a supported data type in ImaBBASOperation");
  }
}

// Each sample tells its place: 10 * y + x + 50 * b, so x 2, y 1, band 2 gives 112. Values stay
// distinct up to 10 columns and 5 rows, and the largest buffer used, 9 x 5 with 3 bands, ends at
// 148, which would fit a byte too.
template <class T>
Buffer rampBuffer(std::int32_t width, std::int32_t height, std::int32_t bands) {
  Buffer buffer(new ImaRectBuffer(width, height, bands, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  for (std::int32_t b = 0; b < bands; ++b) {
    const ImaPlaneView<T> plane(*buffer, b);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) plane.at(x, y) = static_cast<T>(10 * y + x + 50 * b);
  }
  return buffer;
}

// Lists the samples band by band, then row by row, whatever the buffer's layout. That makes pixel
// and band interleaved buffers comparable, and index / (width * height) gives the band.
template <class T>
std::vector<std::int32_t> samplesOf(const Buffer &buffer) {
  std::vector<std::int32_t> values;
  for (std::int32_t b = 0; b < buffer->getDataOrg()->numBands; ++b) {
    const ImaPlaneView<T> plane(*buffer, b);
    for (std::int32_t y = 0; y < buffer->getRect().height; ++y)
      for (std::int32_t x = 0; x < buffer->getRect().width; ++x) values.push_back(plane.at(x, y));
  }
  return values;
}

// A filter double that never ships: it records what it was given and
// adds b + 1 to every sample of plane b.
template <class T>
class DoubleFilterOp : public ImaBBASOp<T> {
 public:
  using ImaBBASOp<T>::ImaBBASOp;
  std::vector<std::int32_t> seen;
  std::vector<const unsigned char *> beliefBytes;
  std::vector<std::pair<std::int32_t, std::int32_t>> beliefSizes;

 protected:
  // Takes the place of the real filter, so what surrounds it can be checked with plain arithmetic.
  // The planes are changed in place, as the kernel reads its result from them.
  void sharpen(IemTImage<T> &planes, const std::vector<BBASSharpenBelief> &beliefs) override {
    for (std::int32_t b = 0; b < planes.getNumPlanes(); ++b) {
      IemTPlane<T> &plane = planes.getTPlane(b);
      for (std::int32_t i = 0; i < plane.getNumPixels(); ++i) {
        // Recorded before the change, so seen holds the gathered input. The amount added differs
        // per plane, so bands swapped on the way back would show.
        seen.push_back(plane.getData()[i]);
        plane.getData()[i] = static_cast<T>(plane.getData()[i] + b + 1);
      }
    }
    for (const BBASSharpenBelief &belief : beliefs) {
      // A belief without a plane is recorded as null with size 0 x 0, and its accessors are not
      // called.
      beliefBytes.push_back(belief.belief.isValid() ? belief.belief.getData() : nullptr);
      beliefSizes.emplace_back(belief.belief.isValid() ? belief.belief.getRows() : 0,
                               belief.belief.isValid() ? belief.belief.getCols() : 0);
    }
  }
};

template <class T>
DroskSmartPtr<DoubleFilterOp<T>> doubleOver(const Buffer &input, const Maps &maps = {}) {
  // The noise lists stay empty, which the double never looks at; the real filter refuses such a
  // table.
  return DroskSmartPtr<DoubleFilterOp<T>>(new DoubleFilterOp<T>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(input)),
                                                                BBASParameters(), {}, {}, {}, {}, maps, "", "", 0));
}

template <class T>
void gathersAndScatters() {
  const Buffer input = rampBuffer<T>(3, 2, 3);
  const Maps maps = {ownedMap(3, 2, {1, 2, 3, 4, 5, 6}, 2.0f), ImaBBASBeliefMap(0, 0, nullptr, false, 1.0f)};
  const DroskSmartPtr<DoubleFilterOp<T>> op = doubleOver<T>(input, maps);
  // Band interleaved, while the input is pixel interleaved, so the scattering has to follow the
  // output's own layout.
  Buffer output(new ImaRectBuffer(3, 2, 3, BandInterleaved, ImaDataType(typeid(T), sizeof(T))));
  op->genRect(*output, 0);
  // Planes in band order, rows of the image.
  EXPECT_EQ(op->seen, samplesOf<T>(input));
  std::vector<std::int32_t> expected = samplesOf<T>(input);
  // A plane has 3 x 2 = 6 samples, so samples 0 to 5 grow by 1, 6 to 11 by 2 and 12 to 17 by 3.
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += static_cast<std::int32_t>(i / 6) + 1;
  EXPECT_EQ(samplesOf<T>(output), expected);
  ASSERT_EQ(op->beliefBytes.size(), 2u);
  EXPECT_EQ(op->beliefBytes[0], maps[0].data);
  // The map is given as width 3, height 2, but a belief plane counts rows first, hence 2 and 3.
  // The empty map still takes its place in the list, as an entry without a plane.
  EXPECT_EQ(op->beliefSizes[0], std::make_pair(2, 3));
  EXPECT_EQ(op->beliefBytes[1], nullptr);
}

TEST(ImaBBASOp, GathersIntoPlanesAndBack) {
  gathersAndScatters<short>();
  gathersAndScatters<unsigned char>();
}

TEST(ImaBBASOp, RefusalsBeforeTheFilterRuns) {
  const Buffer input = rampBuffer<short>(4, 3, 3);
  Buffer moved = rampBuffer<short>(4, 3, 3);
  // Same size as the image but starting at y = 1, so comparing sizes alone would not catch it.
  moved->setRect(ImaRect(0, 1, 4, 3));
  const struct {
    Buffer input, output;
    std::string text;
  } cases[] = {
      {input, rampBuffer<short>(3, 3, 3), "The BBAS op can only produce entire images."},
      {input, moved, "The BBAS op can only produce entire images."},
      {input, rampBuffer<short>(4, 3, 1), "The output image has 1 bands. It should have 3 bands."},
      {rampBuffer<short>(4, 3, 4), rampBuffer<short>(4, 3, 3), "The input image has 4 bands. It should have 3 bands."},
  };
  for (const auto &c : cases) {
    const DroskSmartPtr<DoubleFilterOp<short>> op = doubleOver<short>(c.input);
    try {
      op->genRect(*c.output, 0);
      ADD_FAILURE() << c.text;
    } catch (const ImaError &error) {
      EXPECT_EQ(error.getCode(), 203u);
      EXPECT_EQ(textOf(error), c.text);
    }
    // An empty record shows that the refusal came before the filter was called, not after it had
    // worked on the planes.
    EXPECT_TRUE(op->seen.empty());
  }
  ImaOutputInfo info;
  // The same four-band input is also refused when output information is asked for, with another
  // code and a false return instead of an exception.
  EXPECT_FALSE(doubleOver<short>(rampBuffer<short>(4, 3, 4))->outputInfo(info, 0));
  EXPECT_EQ(info.status.getCode(), 414u);
  ImaOutputInfo typeInfo;
  EXPECT_FALSE(doubleOver<unsigned char>(input)->outputInfo(typeInfo, 0));
  EXPECT_EQ(typeInfo.status.getCode(), 603u);
  EXPECT_EQ(textOf(typeInfo.status),
            "Input image data type does not match template data type in ImaBBASOp::outputInfo()");
  ImaOutputInfo whole;
  // The counterpart to the refusals: three bands of the matching type are accepted.
  EXPECT_TRUE(doubleOver<short>(input)->outputInfo(whole, 0));
}

// The registered node with the filter double for its kernels.
class DoubleFilterNode : public ImaBBASOperation {
 public:
  using ImaBBASOperation::ImaBBASOperation;
  // The most derived class builds the virtual bases itself, so ImaTransform must be named here;
  // otherwise it would be default constructed and the copy would lose that state. The reference
  // count starts afresh on purpose, since the new object has no holders yet.
  DoubleFilterNode(const DoubleFilterNode &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaBBASOperation(other) {}
  // Needed so that a clone is again a DoubleFilterNode; the inherited clone would bring back the
  // real kernels.
  DroskSmartPtr<ImaTransform> clone() const override {
    return DroskSmartPtr<ImaTransform>(new DoubleFilterNode(*this));
  }
  // Makes a kernel for short samples whatever the input type, so this node must be fed short
  // images.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    return DroskSmartPtr<ImaImageOp>(
        new DoubleFilterOp<short>(DroskSmartPtr<Ima2DImage>(getMatchingPixelInput(id, 0, 0)), getParameters(), {}, {},
                                  {}, {}, getBeliefMaps(), "", "", 0));
  }
};

TEST(ImaBBASOp, RendersTheWholeImageThroughAGraphOfTiles) {
  const Buffer image = rampBuffer<short>(9, 5, 3);
  // 9 x 5 is no multiple of 4 x 2, so the kernel's whole image has to be put together from uneven
  // pieces.
  const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(image, 4, 2));
  const DroskSmartPtr<ImaTransform> node(
      new DoubleFilterNode(source, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  Buffer result;
  imaRenderToBuffer(result, node, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  ASSERT_FALSE(result.isNull());
  std::vector<std::int32_t> expected = samplesOf<short>(image);
  // One band has 9 x 5 = 45 samples, so the division gives the band.
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] += static_cast<std::int32_t>(i / 45) + 1;
  EXPECT_EQ(samplesOf<short>(result), expected);
}

TEST(BBAS, ChecksBeforeAnyWork) {
  const std::vector<double> two = {0, 4095}, one = {0};
  // The arguments are planes, rows and columns: this is 3 planes of 2 x 2, and smaller has one row
  // less.
  IemTImage<short> input(3, 2, 2);
  IemTImage<short> smaller(3, 1, 2);
  IemTImage<float> floats(3, 2, 2);
  IemImage empty;
  // Each row gets past the checks before the one it aims at. The empty output cannot mismatch, so
  // the float input is reached; the last row uses the input as its own output, so only the knots
  // are left to refuse.
  const struct {
    IemImage output;
    IemImage input;
    std::vector<double> knots;
    std::string text;
  } cases[] = {
      {smaller, input, two, "Provided output image does not match input in size and type"},
      {floats, input, two, "Provided output image does not match input in size and type"},
      {empty, floats, two, "Unknown input data type, not IemShort or IemByte"},
      {input, input, one, "The noise table needs at least two knots, as many sigmas as means per band."},
  };
  for (const auto &c : cases) {
    BBAS filter(BBASParameters(), nullptr);
    // A separate handle, because the case is const and apply takes an output it may replace.
    IemImage output = c.output;
    try {
      filter.apply(output, c.input, c.knots, c.knots, c.knots, c.knots, {});
      ADD_FAILURE() << c.text;
    } catch (const IemError &error) {
      EXPECT_NE(textOf(error).find(c.text), std::string::npos) << error.getMessage();
    }
  }
  // The kernel passes the filter's failure on.
  const DroskSmartPtr<ImaImageOp> kernel(
      new ImaBBASOp<short>(DroskSmartPtr<Ima2DImage>(new Ima2DImage(rampBuffer<short>(2, 2, 3))), BBASParameters(), one,
                           one, one, one, {}, "", "", 0));
  // Expects IemError and not ImaError: the single knot fails inside the filter, and genRect lets
  // that exception through unchanged.
  EXPECT_THROW(kernel->genRect(*rampBuffer<short>(2, 2, 3), 0), IemError);
}

// The same pixels as the filter run on planes of the buffer's bands.
template <class T>
std::vector<std::int32_t> filteredDirectly(const Buffer &input, const BBASParameters &tuning,
                                           const std::vector<double> &means, const std::vector<double> &sigmas,
                                           const std::vector<BBASSharpenBelief> &beliefs) {
  const std::int32_t width = input->getRect().width, height = input->getRect().height;
  // Rows come before columns here, so height goes before width, the reverse of the buffer's order.
  IemTImage<T> planes(3, height, width);
  for (std::int32_t b = 0; b < 3; ++b) {
    const ImaPlaneView<T> band(*input, b);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) planes.getTPlane(b).getRow(y)[x] = band.at(x, y);
  }
  // Left empty on purpose: apply then provides the output itself.
  IemImage output;
  BBAS(tuning, nullptr).apply(output, planes, means, sigmas, sigmas, sigmas, beliefs);
  std::vector<std::int32_t> values;
  // Same order as samplesOf, band, row, column, so the two lists can be compared directly.
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) values.push_back(static_cast<std::int32_t>(output.getValue(b, y, x)));
  return values;
}

// A textured picture with a soft diagonal edge.
template <class T>
Buffer picture(std::int32_t width, std::int32_t height, std::int32_t top) {
  Buffer buffer(new ImaRectBuffer(width, height, 3, PixelInterleaved, ImaDataType(typeid(T), sizeof(T))));
  for (std::int32_t b = 0; b < 3; ++b) {
    const ImaPlaneView<T> plane(*buffer, b);
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        // The edge rises by 40 per diagonal step from x + y = width / 2 and levels off at top / 2.
        // For width 16 and top 255 it starts at 8 and stops at 127 from x + y = 12 on.
        const std::int32_t edge = std::clamp((x + y - width / 2) * 40, 0, top / 2);
        // Multiplies before dividing, since 255 / 400 alone would be 0 and erase the texture. For
        // top 255 the largest sample is 51 + 127 + 10 = 188, so the cast to a byte loses nothing.
        plane.at(x, y) = static_cast<T>(top / 5 + edge + ((x * 13 + y * 7 + b * 5) % 17) * top / 400);
      }
  }
  return buffer;
}

TEST(ImaBBASOperation, SharpensRealPixelsEndToEnd) {
  BBASParameters tuning;
  tuning.backGroundGain = 2.5f;
  tuning.noisyGain = 1.5f;
  const std::vector<double> means = {0, 2048, 4095}, sigmas = {3, 5, 7};
  const Buffer image = picture<short>(24, 20, 4000);
  // A belief in a higher gain over the left half, at half resolution.
  std::vector<unsigned char> left(12 * 10, 0);
  // Sets the first 6 of the 12 columns in each of the 10 rows; the remaining bytes stay 0.
  for (std::int32_t y = 0; y < 10; ++y) std::fill(left.begin() + y * 12, left.begin() + y * 12 + 6, 255);
  const Maps maps = {ownedMap(12, 10, left, 4.0f)};
  const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(image, 8, 8));
  const DroskSmartPtr<ImaTransform> node(new ImaBBASOperation(source, &tuning, &means, &sigmas, &sigmas, &sigmas, &maps,
                                                              nullptr, nullptr, 0));
  ASSERT_TRUE(node->isStatusGood());
  Buffer result;
  imaRenderToBuffer(result, node, Buffer(), 0, 0, 0, DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
  ASSERT_FALSE(result.isNull());
  // The same bytes as the node's map, now as a plane with rows first: 10 x 12, where the map was
  // 12 wide and 10 high.
  const std::vector<BBASSharpenBelief> beliefs = {
      BBASSharpenBelief(IemTPlane<unsigned char>(10, 12, maps[0].data), 4.0f)};
  const std::vector<std::int32_t> rendered = samplesOf<short>(result);
  EXPECT_EQ(rendered, filteredDirectly<short>(image, tuning, means, sigmas, beliefs));
  // Guards the comparison above: a filter that changed nothing would agree on both paths and still
  // fail here.
  EXPECT_NE(rendered, samplesOf<short>(image));

  // Bytes through the kernel.
  const Buffer bytes = picture<unsigned char>(16, 16, 255);
  ImaBBASOp<unsigned char> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(bytes)), tuning, means, sigmas, sigmas,
                                  sigmas, {}, "", "", 0);
  Buffer output(new ImaRectBuffer(16, 16, 3, BandInterleaved, ImaDataType(typeid(unsigned char), 1)));
  kernel.genRect(*output, 0);
  EXPECT_EQ(samplesOf<unsigned char>(output), filteredDirectly<unsigned char>(bytes, tuning, means, sigmas, {}));
}

TEST(ImaBBASOperation, DebugOutputStaysUnderTheDebugRoot) {
  const BBASParameters tuning;
  const std::vector<double> means = {0, 4095}, sigmas = {4, 4};
  // Refused are steps to a parent, absolute and drive paths, backslashes, a name of dots, a
  // control character, a device name and a colon, in the folder or in the name. Two empty strings
  // are accepted.
  const struct {
    const char *folder, *name;
    bool good;
  } cases[] = {{"", "", true},           {"debug/bbas", "frame-1", true}, {"../outside", "x", false},
               {"/tmp", "x", false},     {"C:\\x", "x", false},         {"debug", "../x", false},
               {"debug", "a\\b", false}, {"a\\..\\..\\b", "x", false}, {"debug", "...", false},
               {"debug", "a\tb", false}, {"debug", "NUL", false},       {"debug", "x:y", false}};
  for (const auto &c : cases) {
    const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(picture<short>(8, 8, 4000), 8, 8));
    const DroskSmartPtr<ImaBBASOperation> node(new ImaBBASOperation(source, &tuning, &means, &sigmas, &sigmas, &sigmas,
                                                                    nullptr, c.folder, c.name, 1));
    EXPECT_EQ(node->isStatusGood(), c.good) << c.folder << " " << c.name;
    // Accepted rows end after the status check and render nothing; what follows is about refused
    // names.
    if (c.good) continue;
    DroskError error;
    node->getStatusError(error);
    EXPECT_EQ(error.getCode(), 600u);
    EXPECT_NE(textOf(error).find("must stay under the debug root."), std::string::npos);
    // A kernel made directly refuses them as well, before the filter runs.
    ImaBBASOp<short> kernel(DroskSmartPtr<Ima2DImage>(new Ima2DImage(picture<short>(8, 8, 4000))), tuning, means,
                            sigmas, sigmas, sigmas, {}, c.folder, c.name, 1);
    // The noise lists given are valid, and the expected type is ImaError, not the filter's
    // IemError, so the refusal must come from the kernel.
    EXPECT_THROW(kernel.genRect(*picture<short>(8, 8, 4000), 0), ImaError);
  }
}

}  // namespace ima_bbas_operation_test
