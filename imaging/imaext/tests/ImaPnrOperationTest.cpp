// The registered "PNR" operation: its registry entry and defaults, its
// set-up refusals, a tiled render through a graph against the kernel run
// directly, and its text form read back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ImaBufferSource.h"
#include "ImaPnrOp.h"
#include "ImaPnrOperation.h"
#include "ImaTableSource.h"
#include "ImaTransformFactoryEntry.h"
#include "SinkTestKit.h"
#include "Tsc1DLutT.h"
#include "imaRenderToBuffer.h"

namespace ima_pnr_operation_test {

using Table = ConstDroskSmartPtr<Tsc1DLut>;
using Buffer = DroskSmartPtr<ImaRectBuffer>;

// Takes image coordinates, not buffer offsets: the rect's origin is subtracted first, so a buffer
// that does not start at 0,0 is addressed correctly too. The cast holds only for 16-bit samples,
// and nothing checks the type or the bounds, so callers keep x, y and b inside the buffer. The
// returned reference serves both reading and writing.
std::int16_t &sample(ImaRectBuffer &buffer, std::int32_t x, std::int32_t y, std::int32_t b) {
  const ImaRect &r = buffer.getRect();
  return *reinterpret_cast<std::int16_t *>(buffer.data() + buffer.getDataOrg()->getByteOffset(x - r.x, y - r.y, b));
}

// A repeatable pattern, a slope along x plus a scrambled offset of 0 to 66. For x = 1, y = 2, b =
// 0 the sample is 1800 + 5 + (33 % 23) * 3 = 1835. Types other than Short stay unfilled, which is
// enough for the set-up refusals, as those cases turn on the type alone.
Buffer noisyImage(std::int32_t w, std::int32_t h, const ImaDataType &type) {
  Buffer image(new ImaRectBuffer(w, h, 3, PixelInterleaved, type));
  if (type == ImaDataType::Short)
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        for (std::int32_t b = 0; b < 3; ++b)
          sample(*image, x, y, b) = static_cast<std::int16_t>(1800 + 5 * x + ((x * 7 + y * 13 + b * 5) % 23) * 3);
  return image;
}

// One sigma for each of the 4096 codes in each channel, so the filter strength does not depend on
// the pixel value. The copy mode is required: the vector is destroyed on return, and a table that
// merely pointed at it would dangle.
Table noiseTable(std::int32_t channels, float sigma) {
  const std::vector<float> values(static_cast<std::size_t>(channels) * 4096, sigma);
  return Table(new Tsc1DLutT<float>(const_cast<float *>(values.data()), channels, 4096, Tsc1DLutT<float>::copy));
}

// Good status gives {1, ""}. Otherwise the first line of the message is cut off and the rest
// compared. A message without a newline is kept whole, because npos + 1 wraps to 0.
std::pair<std::uint32_t, std::string> setUpStatus(ImaTransform &op) {
  op.ensureSetUp();
  if (op.isStatusGood()) return {1, ""};
  DroskError error;
  op.getStatusError(error);
  const std::string message = error.getMessage();
  return {error.getCode(), message.substr(message.find('\n') + 1)};
}

TEST(ImaPnrOperation, RegisteredWithItsDefaults) {
  ImaTransformRegistryEntry *entry = findTransformByShortName("PNR");
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->className(), "ImaPnrOperation");
  EXPECT_EQ(entry->roleCode(), 2);
  EXPECT_EQ(entry->categoryCode(), 13);
  const DroskSmartPtr<ImaTransform> made = entry->create();
  EXPECT_STREQ(made->className(), "ImaPnrOperation");
  // A cast to a reference throws on a wrong type, so the checks below never run on another class.
  const auto &pnr = dynamic_cast<const ImaPnrOperation &>(*made);
  const ImaPnrSettings s = pnr.getSettings();
  EXPECT_EQ(s.scaleFactor, 1.0f);
  EXPECT_EQ(s.windowSize, 5);
  EXPECT_EQ(s.pyrLevels, 4);
  EXPECT_EQ(s.NFactor, 1.75f);
  EXPECT_EQ(s.skipLevels, 0);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.LumFac, 1.0f);
  EXPECT_EQ(s.ChrFac, 1.0f);
  EXPECT_EQ(s.nodes3D, 17);
  EXPECT_EQ(s.scrubbingScaleFactor, 1.0f);
  EXPECT_EQ(s.profileString, "");
  EXPECT_TRUE(s.fugcLut.isNull());
  EXPECT_TRUE(pnr.getNoiseTablePtrAttribute().isNull());
  for (const char *name : {"in", "noiseTablePtr"}) EXPECT_TRUE(made->hasInputNamed(name)) << name;
}

TEST(ImaPnrOperation, SetUpRefusals) {
  const auto node = [](const ImaDataType &type, const Table &table, const ImaPnrSettings &settings) {
    const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(noisyImage(16, 16, type), 8, 8));
    DroskSmartPtr<ImaPnrOperation> pnr(new ImaPnrOperation(source, table, settings));
    // The label is part of the expected text of the two datatype refusals, so changing it breaks
    // those cases.
    pnr->setLabel("nr");
    return pnr;
  };
  ImaPnrSettings wide;
  wide.windowSize = 19;
  ImaPnrSettings lcc;
  lcc.mode = 1;
  const struct {
    ImaDataType type;
    Table table;
    ImaPnrSettings settings;
    std::uint32_t code;
    std::string text;
  } cases[] = {
      {ImaDataType(ImaDataType::Short), noiseTable(3, 10.0f), ImaPnrSettings(), 1, ""},
      {ImaDataType(ImaDataType::Short), noiseTable(3, 10.0f), wide, 600, "iWindowSize must be 17 or less"},
      {ImaDataType(ImaDataType::Float), noiseTable(3, 10.0f), ImaPnrSettings(), 600,
       "The primary image input to Transform.  Transform Label:nr Class Name:ImaPnrOperation -- must be <short> "
       "datatype."},
      {ImaDataType(ImaDataType::UnsignedChar), noiseTable(3, 10.0f), ImaPnrSettings(), 600,
       "The primary image input to Transform.  Transform Label:nr Class Name:ImaPnrOperation -- must be <short> "
       "datatype."},
      {ImaDataType(ImaDataType::Short), noiseTable(1, 10.0f), lcc, 600,
       "The noise table has 1 channels, fewer than the image's 3 bands."},
      {ImaDataType(ImaDataType::Short), Table(), ImaPnrSettings(), 600, "The noise table noiseTablePtr is missing."},
  };
  for (const auto &c : cases) {
    const DroskSmartPtr<ImaPnrOperation> pnr = node(c.type, c.table, c.settings);
    // Each case gets a fresh node, so no status carries over from the case before.
    EXPECT_EQ(setUpStatus(*pnr), std::make_pair(c.code, c.text));
  }
}

TEST(ImaPnrOperation, ANoiseTableAtTheInputServesTheSetUp) {
  const Table delivered = noiseTable(3, 12.0f);
  const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(noisyImage(16, 16, ImaDataType(ImaDataType::Short)), 8, 8));
  // The table argument is null, a set-up that is refused when nothing is connected, so success
  // here can come only from the connected input.
  const DroskSmartPtr<ImaPnrOperation> pnr(new ImaPnrOperation(source, Table(), ImaPnrSettings()));
  const DroskSmartPtr<ImaTableSource> tables(new ImaTableSource(delivered));
  pnr->connect(pnr->findInputIndex("noiseTablePtr"), DroskSmartPtr<ImaTransform>(tables.get()), 0);
  EXPECT_EQ(setUpStatus(*pnr), std::make_pair(1u, std::string()));
  // Compares addresses: the attribute must hold the delivered table itself, not an equal copy.
  EXPECT_EQ(pnr->getNoiseTablePtrAttribute().get(), delivered.get());
}

TEST(ImaPnrOperation, TiledRenderEqualsTheKernelOnTheWholeImage) {
  // Neither side is a multiple of the 16-sample tile, so the last column of tiles is 13 wide and
  // the last row 6 high, which brings partial tiles into the comparison.
  const Buffer image = noisyImage(45, 38, ImaDataType(ImaDataType::Short));
  const Table table = noiseTable(3, 25.0f);
  for (const std::int32_t mode : {0, 1}) {
    ImaPnrSettings settings;
    settings.mode = mode;
    settings.pyrLevels = 3;
    const DroskSmartPtr<ImaTransform> source(new ImaBufferSource(image, 16, 16));
    const DroskSmartPtr<ImaTransform> pnr(new ImaPnrOperation(source, table, settings));
    Buffer rendered;
    imaRenderToBuffer(rendered, pnr, Buffer(), 0, 0, 0, sink_test_kit::newContext());
    ASSERT_FALSE(rendered.isNull());
    ASSERT_EQ(rendered->getRect(), ImaRect(0, 0, 45, 38));
    ImaPnrOp<short> direct(DroskSmartPtr<Ima2DImage>(new Ima2DImage(image)), table, settings);
    const Buffer expected = direct.computeOutput();
    std::int32_t changed = 0;
    for (std::int32_t y = 0; y < 38; ++y)
      for (std::int32_t x = 0; x < 45; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          // Equality is exact, with no tolerance for tile seams. The assertion ends the test at
          // the first difference instead of reporting up to 5130 samples.
          ASSERT_EQ(sample(*rendered, x, y, b), sample(*expected, x, y, b)) << x << "," << y << "," << b;
          changed += sample(*rendered, x, y, b) != sample(*image, x, y, b);
        }
    // Without this, two paths that both returned the input untouched would pass. More than 1710 of
    // the 5130 samples must differ.
    EXPECT_GT(changed, 45 * 38) << "the filter changed the image";
  }
}

TEST(ImaPnrOperation, TextFormReadsBack) {
  // The fields set here differ from their defaults, so a value lost in writing or reading shows up
  // as the default. The fractions are exact in binary, which allows plain equality after the round
  // trip.
  ImaPnrSettings settings;
  settings.windowSize = 7;
  settings.pyrLevels = 3;
  settings.NFactor = 1.5f;
  settings.mode = 2;
  settings.scrubbingScaleFactor = 0.25f;
  settings.profileString = "scrub.icc";
  const std::vector<short> fugc{0, 10, 20};
  settings.fugcLut = Table(new Tsc1DLutT<short>(const_cast<short *>(fugc.data()), 1, 3, Tsc1DLutT<short>::copy));
  const std::vector<float> sigmas{1.5f, 2.25f, 3.0f, 4.0f};
  // Two channels of two entries, stored channel after channel: channel 1 starts at the third
  // value, 3.0, as checked after reading.
  const Table table(new Tsc1DLutT<float>(const_cast<float *>(sigmas.data()), 2, 2, Tsc1DLutT<float>::copy));
  // A null source is enough, since this test never sets up or renders the operation.
  const DroskSmartPtr<ImaPnrOperation> pnr(new ImaPnrOperation(DroskSmartPtr<ImaTransform>(), table, settings));
  pnr->setLabel("P");
  ImaSaveTransformVector list{{pnr.get(), "0"}};
  std::ostringstream text;
  ASSERT_TRUE(pnr->writeHeader(list, text, "0: Transform ", 0));
  const std::string saved = text.str();
  for (const char *line : {"windowSize = 7", "3DNodes = 17", "ProfileString = ", "FUGCLut = ",
                           "noiseTablePtr = Tsc1DLut<float>[2,2:1.5,2.25,3,4]"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  std::istringstream in(saved);
  // The prefix handed to writeHeader comes back as the two words "0:" and "Transform". They are
  // taken off first because readTransform continues from what follows them.
  std::string id, word;
  in >> id >> word;
  ImaSaveTransformVector readList;
  const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(readList, in);
  const auto &copy = dynamic_cast<const ImaPnrOperation &>(*back);
  const ImaPnrSettings read = copy.getSettings();
  EXPECT_EQ(read.windowSize, 7);
  EXPECT_EQ(read.pyrLevels, 3);
  EXPECT_EQ(read.NFactor, 1.5f);
  EXPECT_EQ(read.mode, 2);
  EXPECT_EQ(read.scrubbingScaleFactor, 0.25f);
  EXPECT_EQ(read.profileString, "scrub.icc");
  // The cast also proves that the element type survived the text form: short here, float for the
  // noise table below.
  const auto *lut = dynamic_cast<const Tsc1DLutT<short> *>(read.fugcLut.get());
  ASSERT_NE(lut, nullptr);
  EXPECT_EQ(lut->channel(0)[2], 20);
  const auto *noise = dynamic_cast<const Tsc1DLutT<float> *>(copy.getNoiseTablePtrAttribute().get());
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->numChannels, 2);
  EXPECT_EQ(noise->channel(1)[0], 3.0f);
  EXPECT_EQ(copy.label, "P");
  // Cloned from the operation built above, not from the one read back, so a reading error cannot
  // hide a cloning error.
  const DroskSmartPtr<ImaTransform> cloned = pnr->clone();
  EXPECT_EQ(dynamic_cast<const ImaPnrOperation &>(*cloned).getSettings().profileString, "scrub.icc");
}

}  // namespace ima_pnr_operation_test
