// The analysis image record: addressing in its three layouts, block
// averages, the neutral band and band means, conversions, look-up tables,
// the plane-image bridges and the dump.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "OrvImageData.h"
#include "OrvPortfolioImage.h"
#include "orvNoError.h"

namespace orv_image_data_test {

// A record with its own buffer whose sample (x, y, b) is `value(x, y, b)`;
// stride samples hold -1.
template <class Value>
OrvImageData imageOf(OrvImageLayout layout, std::int32_t width, std::int32_t height, std::int32_t bands,
                     std::int32_t stride, Value value) {
  // The record gets its buffer from allocateMemory() and the caller has to release it, usually
  // through Owned. Copying a record copies the pointer, not the samples.
  OrvImageData record;
  record.layout = layout;
  record.packing = ORV_SINGLE_16;
  record.width = width;
  record.height = height;
  record.nBands = bands;
  record.bitsPerPixel = 12;
  record.lineStride = stride;
  EXPECT_TRUE(record.allocateMemory() == orvNoError);
  // Marks the whole buffer first; the loops below then overwrite the image's samples and leave -1
  // in the stride.
  for (std::int64_t i = 0; i < record.bufferSamples(); ++i) record.image[i] = -1;
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) {
        orvPixel_t *address = nullptr;
        record.getPixelAddress(x, y, b, address);
        *address = static_cast<orvPixel_t>(value(x, y, b));
      }
  return record;
}

// A position outside the image records a test failure and returns -9999, so the test goes on
// without reading through a null pointer.
orvPixel_t sampleOf(const OrvImageData &record, std::int32_t x, std::int32_t y, std::int32_t b) {
  orvPixel_t *address = nullptr;
  record.getPixelAddress(x, y, b, address);
  EXPECT_NE(address, nullptr);
  return address != nullptr ? *address : -9999;
}

// Every sample of a record in (b, y, x) order.
std::vector<orvPixel_t> samplesOf(const OrvImageData &record) {
  std::vector<orvPixel_t> samples;
  for (std::int32_t b = 0; b < record.nBands; ++b)
    for (std::int32_t y = 0; y < record.height; ++y)
      for (std::int32_t x = 0; x < record.width; ++x) samples.push_back(sampleOf(record, x, y, b));
  return samples;
}

std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Drops the first line of the description and keeps the message proper. Text without a line
  // break is returned whole, because npos + 1 wraps to 0; a missing error therefore gives "no
  // error".
  return description.substr(description.find('\n') + 1);
}

// The decimal digits spell the position: 213 is band 2, row 1, column 3. Values stay unique as
// long as width and height are at most 10.
int distinct(std::int32_t x, std::int32_t y, std::int32_t b) { return 100 * b + 10 * y + x; }

// Frees the buffers of the records made in a test.
struct Owned {
  // Holds pointers to the records, so it frees whatever buffer each has at the end, including one
  // that the tested method allocated. Records that share a buffer must not both be listed, or it
  // would be freed twice.
  ~Owned() {
    for (OrvImageData *record : records) record->releaseMemory();
  }
  std::vector<OrvImageData *> records;
};

TEST(OrvImageData, IncrementsAndBufferOfTheThreeLayouts) {
  struct Case {
    OrvImageLayout layout;
    std::ptrdiff_t line, pixel, band;
  };
  // For width 4, height 2, three bands and stride 1, a pixel-interleaved line is 4 * 3 + 1 = 13
  // samples. A line-interleaved one is (4 + 1) * 3 = 15 with bands 5 apart, and band-interleaved
  // lines are 5 with bands 5 * 2 = 10 apart. The unknown layout 7 is treated as band-interleaved.
  for (const Case &c : {Case{ORV_PIXEL_INTERLEAVED, 13, 3, 1}, Case{ORV_LINE_INTERLEAVED, 15, 1, 5},
                        Case{ORV_BAND_INTERLEAVED, 5, 1, 10}, Case{static_cast<OrvImageLayout>(7), 5, 1, 10}}) {
    OrvImageData record;
    record.layout = c.layout;
    record.width = 4;
    record.height = 2;
    record.nBands = 3;
    record.lineStride = 1;
    std::ptrdiff_t line = 0, pixel = 0;
    record.getIncrements(line, pixel);
    EXPECT_EQ(line, c.line) << c.layout;
    EXPECT_EQ(pixel, c.pixel) << c.layout;
    EXPECT_EQ(record.getBandIncrement(), c.band) << c.layout;
    // The size is (4 + 1) * 2 * 3 whatever the layout, although two pixel-interleaved lines reach
    // only 26 samples.
    EXPECT_EQ(record.bufferSamples(), 30);
  }
}

TEST(OrvImageData, PixelAddressesOutsideTheImageAreNull) {
  OrvImageData record = imageOf(ORV_LINE_INTERLEAVED, 4, 2, 3, 1, distinct);
  Owned owned{{&record}};
  orvPixel_t *address = nullptr;
  record.getPixelAddress(3, 1, 2, address);
  // Row 1 starts at 15, column 3 adds 3 and band 2 adds 2 * 5, which is sample 28.
  EXPECT_EQ(address, record.image + 1 * 15 + 3 + 2 * 5);
  EXPECT_EQ(*address, 213);
  for (const auto &[x, y, b] : std::vector<std::tuple<int, int, int>>{
           {4, 0, 0}, {0, 2, 0}, {0, 0, 3}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}) {
    // Set to a valid pointer before each call, so that null can only come from the call. The
    // positions step just past each of the six limits.
    address = record.image;
    record.getPixelAddress(x, y, b, address);
    EXPECT_EQ(address, nullptr) << x << "," << y << "," << b;
  }
}

TEST(OrvImageData, AllocateAndRelease) {
  OrvImageData record;
  // Releasing a record that never had a buffer is allowed and leaves the pointer null.
  record.releaseMemory();
  EXPECT_EQ(record.image, nullptr);
  record.width = 2;
  record.height = 2;
  record.nBands = 1;
  ASSERT_TRUE(record.allocateMemory() == orvNoError);
  EXPECT_NE(record.image, nullptr);
  record.releaseData();
  EXPECT_EQ(record.image, nullptr);
  // The negative width makes the sample count -3 * 2 * 1 = -6. The failure comes back as an error
  // with code 202, not as an exception, and the record stays without a buffer.
  record.width = -3;
  const OrvErrorPtr error = record.allocateMemory();
  EXPECT_EQ(error->getCode(), 202u);
  EXPECT_EQ(messageOf(error), "Function: OrvImageData::allocateMemory: Caught exception.");
  EXPECT_EQ(record.image, nullptr);
}

TEST(OrvImageData, BlockAverageRoundsEachBlocksMean) {
  // 2 x 2 blocks: the block of 1, 2, 2, 2 gives (7 + 2) / 4 = 2.
  const std::vector<int> band = {1, 2, 10, 10, 0, 0,  //
                                 2, 2, 10, 11, 0, 1,  //
                                 5, 5, 7, 7, 3, 3,    //
                                 5, 5, 7, 8, 3, 4};
  // The second band is the first plus 100, so a mean that mixed the bands would stand out. Source
  // and destination also differ in layout.
  OrvImageData source = imageOf(ORV_PIXEL_INTERLEAVED, 6, 4, 2, 0, [&](int x, int y, int b) {
    return band[static_cast<std::size_t>(y * 6 + x)] + 100 * b;
  });
  OrvImageData destination = imageOf(ORV_BAND_INTERLEAVED, 3, 2, 2, 0, [](int, int, int) { return 0; });
  // Takes the buffer away, so blockAverage has to allocate the destination itself.
  destination.releaseMemory();
  Owned owned{{&source, &destination}};
  ASSERT_TRUE(source.blockAverage(destination, nullptr, nullptr) == orvNoError);
  // Half the block size is added before the division: the block 7, 7, 7, 8 gives (29 + 2) / 4 = 7
  // and 3, 3, 3, 4 gives (13 + 2) / 4 = 3.
  EXPECT_EQ(samplesOf(destination), (std::vector<orvPixel_t>{2, 10, 0, 5, 7, 3, 102, 110, 100, 105, 107, 103}));

  // A region of the source into a region of the destination: columns 2 to
  // 5 and rows 0 to 1 into the destination's last column.
  OrvImageData part = imageOf(ORV_PIXEL_INTERLEAVED, 3, 2, 2, 0, [](int, int, int) { return -7; });
  owned.records.push_back(&part);
  // Rectangles are first column, last row, last column, first row, with both ends included, so the
  // larger row number comes second.
  const std::int32_t sourceRect[] = {2, 1, 5, 0};
  const std::int32_t destinationRect[] = {2, 0, 2, 0};
  ASSERT_TRUE(source.blockAverage(part, destinationRect, sourceRect) == orvNoError);
  // The block is 4 x 2, so the two directions scale by different factors. Its eight samples sum to
  // 42, and (42 + 4) / 8 = 5; the second band gives (842 + 4) / 8 = 105. The -7s show that nothing
  // outside the destination rectangle is written.
  EXPECT_EQ(samplesOf(part), (std::vector<orvPixel_t>{-7, -7, 5, -7, -7, -7, -7, -7, 105, -7, -7, -7}));
}

TEST(OrvImageData, BlockAverageRefusals) {
  OrvImageData source = imageOf(ORV_BAND_INTERLEAVED, 6, 4, 3, 0, distinct);
  OrvImageData destination = imageOf(ORV_BAND_INTERLEAVED, 3, 2, 3, 0, distinct);
  Owned owned{{&source, &destination}};
  // Makes a copy of the destination with one field changed. The copy shares the destination's
  // buffer, so it must not be released on its own.
  const auto shaped = [&](auto change) {
    OrvImageData copy = destination;
    change(copy);
    return copy;
  };
  // Row 4 is one past the last row of the source.
  const std::int32_t outside[] = {0, 4, 5, 0};
  const std::int32_t negative[] = {-1, 3, 5, 0};
  // Lies within the image, but its first column 4 is after its last column 1, so the region counts
  // as empty, not as out of bounds.
  const std::int32_t reversed[] = {4, 3, 1, 0};
  // Column 3 is one past the last column of a destination of width 3.
  const std::int32_t inDestination[] = {0, 1, 3, 0};
  struct Case {
    OrvImageData target;
    const std::int32_t *destinationRect;
    const std::int32_t *sourceRect;
    std::string message;
  };
  // Apart from the first, each case breaks one condition. The first also has rectangles out of
  // bounds yet reports the shared image, which fixes that check as coming before the bounds
  // checks.
  const std::vector<Case> cases = {
      {source, outside, outside, "The source and destination images can not be the same."},
      {destination, nullptr, outside, "The source rectangle is out of bounds."},
      {destination, nullptr, negative, "The source rectangle is out of bounds."},
      {destination, inDestination, nullptr, "The destination rectangle is out of bounds."},
      {shaped([](OrvImageData &d) { d.packing = ORV_SINGLE_8; }), nullptr, nullptr,
       "Source and destination have different packing."},
      {shaped([](OrvImageData &d) { d.nBands = 1; }), nullptr, nullptr,
       "Source and destination have different number of bands."},
      {destination, nullptr, reversed, "The source region is empty."},
      {shaped([](OrvImageData &d) { d.width = 0; }), nullptr, nullptr, "The destination region is empty."},
      {shaped([](OrvImageData &d) { d.width = 4; }), nullptr, nullptr, "The x scale factor is not an integer."},
      {shaped([](OrvImageData &d) { d.height = 3; }), nullptr, nullptr, "The y scale factor is not an integer."},
  };
  for (const Case &c : cases) {
    OrvImageData target = c.target;
    // The targets made from `destination` share its buffer, so comparing its samples shows that a
    // refused call wrote nothing through them either.
    const std::vector<orvPixel_t> before = samplesOf(destination);
    // The first case hands the source itself as its destination.
    OrvImageData &into = &c == &cases.front() ? source : target;
    const OrvErrorPtr error = source.blockAverage(into, c.destinationRect, c.sourceRect);
    ASSERT_FALSE(error == orvNoError) << c.message;
    EXPECT_EQ(error->getCode(), 1u);
    EXPECT_EQ(messageOf(error), "Function: OrvImageData::blockAverage: " + c.message);
    EXPECT_EQ(samplesOf(destination), before);
  }
  // Here the quotient 5 / 2 is 2 with a remainder, while the earlier case had 6 / 4 = 1 with a
  // remainder. The heights are equal, so only the x scale is refused.
  OrvImageData narrow = imageOf(ORV_BAND_INTERLEAVED, 5, 4, 3, 0, distinct);
  OrvImageData two = imageOf(ORV_BAND_INTERLEAVED, 2, 4, 3, 0, distinct);
  owned.records.insert(owned.records.end(), {&narrow, &two});
  EXPECT_EQ(messageOf(narrow.blockAverage(two, nullptr, nullptr)),
            "Function: OrvImageData::blockAverage: The x scale factor is not an integer.");
}

TEST(OrvImageData, NeutralAndBandMeans) {
  // The first pixel is 1, 1, 2 and the second is 1, 2, 2. Their means 1.33 and 1.67 fall on either
  // side of a half, so the neutral band's rounding to 1 and 2 is visible.
  OrvImageData source = imageOf(ORV_PIXEL_INTERLEAVED, 2, 1, 3, 0, [](int x, int, int b) {
    return x == 0 ? (b == 2 ? 2 : 1) : (b == 0 ? 1 : 2);
  });
  OrvImageData neutral = imageOf(ORV_BAND_INTERLEAVED, 2, 1, 1, 0, [](int, int, int) { return 0; });
  Owned owned{{&source, &neutral}};
  ASSERT_TRUE(source.calcUspaceNeutral(neutral) == orvNoError);
  EXPECT_EQ(samplesOf(neutral), (std::vector<orvPixel_t>{1, 2}));

  std::int16_t means[3] = {};
  ASSERT_TRUE(source.calcBandMeans(means[0], means[1], means[2]) == orvNoError);
  EXPECT_EQ(means[0], 1);  // 1 and 1
  EXPECT_EQ(means[1], 2);  // 1 and 2: 1.5 + 0.5
  EXPECT_EQ(means[2], 2);

  OrvImageData empty;
  // All four calls run while the list is built, before the first message is checked. When source
  // and destination are the same record, the band counts are what gets reported.
  for (const auto &[error, text] : std::vector<std::pair<OrvErrorPtr, std::string>>{
           {empty.calcUspaceNeutral(neutral), "OrvImageData::calcUspaceNeutral: Image buffer is empty."},
           {neutral.calcUspaceNeutral(neutral), "OrvImageData::calcUspaceNeutral: Source image must have 3 bands."},
           {source.calcUspaceNeutral(source), "OrvImageData::calcUspaceNeutral: Destination image must have 1 bands"},
           {empty.calcBandMeans(means[0], means[1], means[2]), "OrvImageData::calcBandMeans: Image buffer is empty."}}) {
    EXPECT_EQ(messageOf(error), std::string("Function: ") + text);
  }
  // Changes only the width; the buffer is still the two samples of `neutral`. The sizes must
  // therefore be refused before anything is written.
  OrvImageData wider = neutral;
  wider.width = 3;
  EXPECT_EQ(messageOf(source.calcUspaceNeutral(wider)),
            "Function: OrvImageData::calcUspaceNeutral: Source and destination are different sizes.");
  // Keeps its buffer but has no rows, so this reaches a different check from the empty record: a
  // mean over zero pixels does not exist.
  OrvImageData noPixels = source;
  noPixels.height = 0;
  EXPECT_EQ(messageOf(noPixels.calcBandMeans(means[0], means[1], means[2])),
            "Function: OrvImageData::calcBandMeans: Image has no pixels.");
}

TEST(OrvImageData, ConversionsKeepEverySampleFromEachLayout) {
  for (const OrvImageLayout layout : {ORV_PIXEL_INTERLEAVED, ORV_LINE_INTERLEAVED, ORV_BAND_INTERLEAVED}) {
    // With stride 2 the source has gaps after its lines. The copies must skip them, which the
    // lineStride of 0 and the equal samples below confirm.
    for (const std::int32_t stride : {0, 2}) {
      OrvImageData source = imageOf(layout, 4, 3, 3, stride, distinct);
      source.metric = ORV_RIM12;
      // These start without buffers, and each conversion allocates the one it fills.
      OrvImageData banded, pixels, row;
      Owned owned{{&source, &banded, &pixels, &row}};
      ASSERT_TRUE(source.copyToBandInterleaved(banded) == orvNoError);
      ASSERT_TRUE(source.copyToPixelInterleaved(pixels) == orvNoError);
      ASSERT_TRUE(source.copyRowPI(2, row) == orvNoError);
      for (const OrvImageData *copy : {&banded, &pixels}) {
        EXPECT_EQ(samplesOf(*copy), samplesOf(source)) << layout << " stride " << stride;
        EXPECT_EQ(copy->metric, ORV_RIM12);
        EXPECT_EQ(copy->packing, ORV_SINGLE_16);
        EXPECT_EQ(copy->lineStride, 0);
        EXPECT_EQ(copy->bitsPerPixel, 12);
      }
      EXPECT_EQ(banded.layout, ORV_BAND_INTERLEAVED);
      EXPECT_EQ(pixels.layout, ORV_PIXEL_INTERLEAVED);
      EXPECT_EQ(row.height, 1);
      // Row 2 comes out pixel by pixel whatever the source layout: column 0 gives 20, 120, 220 for
      // the three bands, and four columns make 12 samples.
      EXPECT_EQ(std::vector<orvPixel_t>(row.image, row.image + 12),
                (std::vector<orvPixel_t>{20, 120, 220, 21, 121, 221, 22, 122, 222, 23, 123, 223}));
    }
  }
}

TEST(OrvImageData, ConversionRefusals) {
  OrvImageData source = imageOf(ORV_PIXEL_INTERLEAVED, 2, 2, 3, 0, distinct);
  OrvImageData twoBands = imageOf(ORV_PIXEL_INTERLEAVED, 2, 2, 2, 0, distinct);
  OrvImageData destination;
  Owned owned{{&source, &twoBands, &destination}};
  // The nearest invalid rows on either side of the valid 0 and 1.
  for (const std::int32_t n : {-1, 2}) {
    const OrvErrorPtr error = source.copyRowPI(n, destination);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_EQ(messageOf(error), "Function: OrvImageData::copyRowPI: Invalid row, n = '" + std::to_string(n) + "'.");
  }
  EXPECT_EQ(messageOf(twoBands.copyToPixelInterleaved(destination)),
            "Function: OrvImageData::copyToPixelInterleaved: Source image must have 3 bands.");
  EXPECT_EQ(messageOf(source.copyToBandInterleaved(source)),
            "Function: OrvImageData::copyToBandInterleaved: The source and destination images can not be the same.");
  // None of the refused calls that were given this record allocated a buffer for it.
  EXPECT_EQ(destination.image, nullptr);
}

TEST(OrvImageData, LookUpTablesInPlaceAndIntoAnotherLayout) {
  std::vector<orvPixel_t> tables[3];
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < OrvImageData::kLutSize; ++i) tables[b].push_back(static_cast<orvPixel_t>(i + 1000 * b));
  // Samples outside the tables take their nearest entry.
  OrvImageData source = imageOf(ORV_LINE_INTERLEAVED, 3, 1, 3, 1, [](int x, int, int b) {
    // The third column holds 7, 8 and 9 in the three bands. Entry i of band b's table is i + 1000
    // * b, so they become 7, 1008 and 2009, while -5 takes entry 0 and 5000 takes entry 4095.
    return x == 0 ? -5 : x == 1 ? 5000 : 7 + b;
  });
  OrvImageData destination = imageOf(ORV_PIXEL_INTERLEAVED, 3, 1, 3, 0, [](int, int, int) { return 0; });
  Owned owned{{&source, &destination}};
  ASSERT_TRUE(source.applyLut(tables[0].data(), tables[1].data(), tables[2].data(), destination) == orvNoError);
  EXPECT_EQ(samplesOf(destination), (std::vector<orvPixel_t>{0, 4095, 7, 1000, 5095, 1008, 2000, 6095, 2009}));
  // Works on the source itself this time. The earlier result serves as the reference, so this call
  // has to come after the one into `destination`.
  ASSERT_TRUE(source.applyLut(tables[0].data(), tables[1].data(), tables[2].data(), source) == orvNoError);
  EXPECT_EQ(samplesOf(source), samplesOf(destination));

  // A copy of the record alone, sharing the buffer of `destination`; it is left out of `owned` for
  // that reason.
  OrvImageData other = destination;
  other.packing = ORV_SINGLE_8;
  EXPECT_EQ(messageOf(source.applyLut(tables[0].data(), tables[1].data(), tables[2].data(), other)),
            "Function: OrvImageData::applyLut: Source and destination have different packing.");
  other = destination;
  other.height = 2;
  EXPECT_EQ(messageOf(source.applyLut(tables[0].data(), tables[1].data(), tables[2].data(), other)),
            "Function: OrvImageData::applyLut: Source and destination are different sizes.");
  // Passed as both source and destination, so packing and size agree and the band count is the one
  // thing left to refuse.
  OrvImageData oneBand = destination;
  oneBand.nBands = 1;
  EXPECT_EQ(messageOf(oneBand.applyLut(tables[0].data(), tables[1].data(), tables[2].data(), oneBand)),
            "Function: OrvImageData::applyLut: Images must have 3 bands.");
}

TEST(OrvImageData, CopyToAPlaneImage) {
  OrvImageData source = imageOf(ORV_PIXEL_INTERLEAVED, 3, 2, 3, 1, distinct);
  Owned owned{{&source}};
  IemTImage<short> planes;
  ASSERT_TRUE(source.copyToIemImage(planes) == orvNoError);
  ASSERT_EQ(planes.getNumPlanes(), 3);
  EXPECT_EQ(planes.getRows(), 2);
  EXPECT_EQ(planes.getCols(), 3);
  for (int b = 0; b < 3; ++b)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(planes.getTPlane(b).getRow(y)[x], distinct(x, y, b));
  // A copy: the record's buffer is not the plane image's.
  source.image[0] = 777;
  EXPECT_EQ(planes.getTPlane(0).getRow(0)[0], 0);

  OrvImageData empty;
  OrvImageData fourBands = source;
  // Only the count changes; the buffer still holds three bands, so the call has to refuse before
  // it reads any samples. The message quotes the count it was given.
  fourBands.nBands = 4;
  for (const auto &[record, text] : std::vector<std::pair<OrvImageData, std::string>>{
           {empty, "OrvImageData is empty."},
           {fourBands, "Source OrvImageData (nBands = 4) has less than one or more than three bands."}}) {
    OrvImageData copy = record;
    const OrvErrorPtr error = copy.copyToIemImage(planes);
    EXPECT_EQ(error->getCode(), 1u);
    EXPECT_EQ(messageOf(error), "Function: OrvImageData::copyToIemImage: " + text);
  }
}

TEST(OrvImageData, SharingWithAPlaneImageBothWays) {
  OrvImageData source = imageOf(ORV_BAND_INTERLEAVED, 3, 2, 2, 0, distinct);
  Owned owned{{&source}};
  IemTImage<short> shared;
  // The planes' rows point into the record's buffer, so writes show on both sides. The buffer has
  // to outlive `shared`, which holds here because `shared` is declared after `owned` and so is
  // destroyed first.
  ASSERT_TRUE(source.shareToIemImage(shared) == orvNoError);
  shared.getTPlane(1).getRow(1)[2] = 999;
  EXPECT_EQ(sampleOf(source, 2, 1, 1), 999);
  source.image[0] = -4;
  EXPECT_EQ(shared.getTPlane(0).getRow(0)[0], -4);

  // Takes over the source's address without owning it. It is not added to `owned`, since the
  // buffer would then be freed twice.
  OrvImageData back;
  ASSERT_TRUE(back.shareFromIemImage(shared) == orvNoError);
  EXPECT_EQ(back.image, source.image);
  EXPECT_EQ(back.layout, ORV_BAND_INTERLEAVED);
  EXPECT_EQ(back.packing, ORV_SINGLE_16);
  EXPECT_EQ(back.bitsPerPixel, 12);
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.nBands, 2);

  IemTImage<short> copied;
  // copyToIemImage leaves the planes one after another in a single buffer, which is what
  // shareFromIemImage requires. `fromCopy` then borrows the storage of `copied`.
  ASSERT_TRUE(source.copyToIemImage(copied) == orvNoError);
  OrvImageData fromCopy;
  ASSERT_TRUE(fromCopy.shareFromIemImage(copied) == orvNoError);
  copied.getTPlane(1).getRow(0)[1] = 55;
  EXPECT_EQ(sampleOf(fromCopy, 1, 0, 1), 55);

  // Planes allocated one by one do not lie in one buffer.
  IemTImage<short> separate(2, 2, 2);
  OrvImageData refused;
  EXPECT_EQ(messageOf(refused.shareFromIemImage(separate)),
            "Function: OrvImageData::shareFromIemImage: rSrcImage does not have contiguous planes.");
  // A default-built plane image has no planes to share and is refused with a message of its own.
  EXPECT_EQ(messageOf(refused.shareFromIemImage(IemTImage<short>())),
            "Function: OrvImageData::shareFromIemImage: rSrcImage is not valid.");

  // The planes are a view of the buffer as it lies, so sharing takes only band-interleaved records
  // without a stride. These two copies break one condition each, without moving any samples.
  OrvImageData lines = source;
  lines.layout = ORV_LINE_INTERLEAVED;
  OrvImageData strided = source;
  strided.lineStride = 1;
  OrvImageData empty;
  for (const auto &[record, text] : std::vector<std::pair<OrvImageData, std::string>>{
           {empty, "Source OrvImageData is empty."},
           {lines, "Source OrvImageData is not band interleaved."},
           {strided, "Source OrvImageData has a line stride."}}) {
    OrvImageData copy = record;
    EXPECT_EQ(messageOf(copy.shareToIemImage(shared)), "Function: OrvImageData::shareToIemImage: " + text);
  }
}

TEST(OrvImageData, PrintGolden) {
  OrvImageData record;
  record.metric = ORV_PD12;
  record.layout = ORV_LINE_INTERLEAVED;
  record.packing = static_cast<OrvImagePacking>(9);
  record.width = 4;
  record.height = 2;
  record.nBands = 3;
  record.bitsPerPixel = 12;
  record.lineStride = 1;
  std::ostringstream out;
  OrvImageData::print(out, record);
  EXPECT_EQ(out.str(),
            "    OrvImageData:\n     metric = ORV_PD12\n     layout = ORV_LINE_INTERLEAVED\n     packing = ???\n"
            "     width = 4\n     height = 2\n     nBands = 3\n     bitsPerPixel = 12\n     lineStride = 1\n"
            "     image = NULL\n");

  OrvPortfolioImage item("StandardAnalysisImage", record);
  std::ostringstream itemOut;
  item.print(itemOut);
  // The item prints a header line with its name, then the record's own dump unchanged, then an
  // empty line.
  EXPECT_EQ(itemOut.str(), "#  OrvPortfolioImage: StandardAnalysisImage\n" + out.str() + "\n");
}

}  // namespace orv_image_data_test
