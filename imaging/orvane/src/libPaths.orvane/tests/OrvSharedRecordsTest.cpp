// The plain records and small tools the paths share with the capabilities:
// construction defaults, copies, the clip table and its shifted copies,
// the typed 16-bit plane, the mean of the two largest values, the two
// colour spaces of the exported planes and the image record's constructor.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ClipLut.h"
#include "FlareResults.h"
#include "IemError.h"
#include "IemTPlane.h"
#include "ImaColorSpaceFamily.h"
#include "ImaColorSpaceRegistry.h"
#include "OrvCnaResults.h"
#include "OrvContrastAdjustParams.h"
#include "OrvDttParams.h"
#include "OrvDyefadeResults.h"
#include "OrvImageData.h"
#include "OrvShastaParams.h"
#include "OrvShastaResults.h"
#include "OrvToneHelperResults.h"
#include "OrvTriageResults.h"
#include "meanOfTwoLargest.h"

namespace orv_shared_records_test {

// Constructs each shared record and compares its fields with literal values, and runs the small
// tools over inputs tiny enough to check by hand. The tests pass no state to each other, so their
// order does not matter. The clip table tests share one pattern: a 12-bit table limited to 0 to
// 4095 either clips an image's samples in place or hands out three shifted tables, which the
// caller must free. The plane and colour space tests are about sharing: what a copy or clone has
// in common with its source, and what it takes from it.
TEST(OrvSharedRecords, ShastaParamsDefaults) {
  const OrvShastaParams params;
  // Compared as one list, so the expected values must keep the order of the fields; a failure
  // prints both lists but names no field.
  EXPECT_EQ((std::vector<std::int32_t>{params.maxShift, params.cumDen99_75Thresh1, params.cumDen99_75Thresh2,
                                       params.avgCumExtHighlightThresh1, params.avgCumExtHighlightThresh2,
                                       params.avgCumExtHighlightThresh3, params.avgCumExtHighlightThresh4,
                                       params.fleshThresh1, params.fleshThresh2, params.satThresh1, params.satThresh2}),
            (std::vector<std::int32_t>{0, 89, 89, 1500, 1750, 1950, 2000, -41, 0, 50, 70}));
  EXPECT_EQ(params.metricGray, 1550);
  EXPECT_EQ(params.black, 600);
  EXPECT_EQ(params.white, 2358);
  EXPECT_DOUBLE_EQ(params.blackButtons, 15.598);
  EXPECT_DOUBLE_EQ(params.highlightExpSatFactor, 0.65);
  EXPECT_TRUE(params.bUseWhitePtCompression);
  EXPECT_EQ(params.pfd.nLevels, 8);
  EXPECT_EQ(params.pfd.minPyramidDimension, -1);
  // Seven thresholds stand beside eight levels, one fewer than nLevels, and they never rise from
  // one entry to the next.
  EXPECT_EQ(params.pfd.gradientThresholdVec, (std::vector<std::int32_t>{82, 82, 74, 65, 57, 49, 49}));
  EXPECT_TRUE(params.key.empty() && params.version.empty());
}

TEST(OrvSharedRecords, ACopyOfShastaResultsOwnsItsLists) {
  OrvShastaResults source;
  // These two start at -1, which tells an unset result from a computed 0. The density and shift
  // below start at 0, so there the two look alike.
  EXPECT_EQ(source.neutralBalance, -1);
  EXPECT_DOUBLE_EQ(source.dynamicRange, -1.0);
  EXPECT_FALSE(source.bFilterOn || source.bAstOn || source.bAtaOn);
  EXPECT_EQ(source.cumDen99_75, 0);
  EXPECT_EQ(source.lowContrastShift, 0);
  source.toneLut = {1, 2, 3};
  source.slopeLut = {0.5};
  // The copy's lists are emptied rather than compared: had the copy shared storage with the
  // source, the source's lists would be empty too.
  OrvShastaResults copy = source;
  copy.toneLut.clear();
  copy.slopeLut.clear();
  EXPECT_EQ(source.toneLut, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(source.slopeLut, std::vector<double>{0.5});
}

TEST(OrvSharedRecords, ContrastAdjustParamsDefaults) {
  const OrvContrastAdjustParams params;
  EXPECT_EQ(params.userInputMode, COMBINE_WITH_SLOPE);
  EXPECT_TRUE(params.points.empty());
  // The two limits belong together: with 4096 entries the last index is 4095, which is also the
  // largest value.
  EXPECT_EQ(params.maxValue, 4095);
  EXPECT_EQ(params.lutSize, 4096);
  EXPECT_EQ(params.midpoint.index, 1550);
  EXPECT_EQ(params.midpoint.value, 1550);
  // One row for each of levels 0 to 6; the columns are lower minimum, lower maximum, upper minimum
  // and upper maximum slope.
  const float table[7][4] = {{0.8f, 1.5f, 0.8f, 1.5f},  {0.3f, 6.0f, 0.5f, 6.0f}, {0.8f, 1.5f, 0.8f, 1.5f},
                             {0.5f, 2.5f, 0.7f, 2.5f},  {0.4f, 4.0f, 0.6f, 4.0f}, {0.2f, 6.0f, 0.4f, 6.0f},
                             {0.0f, 10.0f, 0.0f, 10.0f}};
  for (int level = 0; level < 16; ++level) {
    // Levels 7 to 15 have no row in the table and expect the range 0 to 100, wider than any row.
    // The level < 7 test also keeps the lookup inside the seven rows.
    const float expected[4] = {level < 7 ? table[level][0] : 0.0f, level < 7 ? table[level][1] : 100.0f,
                               level < 7 ? table[level][2] : 0.0f, level < 7 ? table[level][3] : 100.0f};
    EXPECT_FLOAT_EQ(params.aLowerMinSlope[level], expected[0]) << level;
    EXPECT_FLOAT_EQ(params.aLowerMaxSlope[level], expected[1]) << level;
    EXPECT_FLOAT_EQ(params.aUpperMinSlope[level], expected[2]) << level;
    EXPECT_FLOAT_EQ(params.aUpperMaxSlope[level], expected[3]) << level;
  }
  // The fixed index is the same 1550 as the midpoint, and the outer two indexes lie inside the
  // table's 0 to 4095.
  EXPECT_EQ(params.csLowerIndex, 51);
  EXPECT_EQ(params.csFixedIndex, 1550);
  EXPECT_EQ(params.csUpperIndex, 3999);
}

TEST(OrvSharedRecords, ResultsRecordsStartUnset) {
  // Counts, threshold and measures start at -1 and the two pointers at null, so a reader can tell
  // that no analysis has filled the record.
  const OrvCnaResults cna;
  EXPECT_EQ(cna.nPixels, -1);
  EXPECT_EQ(cna.threshold, -1);
  EXPECT_EQ(cna.nEdgePixels, -1);
  EXPECT_EQ(cna.lumImage, nullptr);
  EXPECT_EQ(cna.ToneScaleLut, nullptr);
  EXPECT_FLOAT_EQ(cna.darkInSigma, -1.0f);
  EXPECT_FLOAT_EQ(cna.elmoPercent, -1.0f);
  EXPECT_FALSE(cna.bElmoOccured);

  const OrvToneHelperResults tone;
  EXPECT_EQ(tone.aggressiveness, ORV_NO_TONE_AGGRESSIVENESS);
  EXPECT_EQ(tone.triageResult, ORV_TONE_TRIAGE_NO_FD_EQUIVALENT);
  EXPECT_EQ(tone.pixelCnt, -1);
  // Unlike the record above, the edge count starts at 0 here, so only pixelCnt shows that nothing
  // was counted.
  EXPECT_EQ(tone.nEdgePixels, 0);
  EXPECT_EQ(tone.terminalNode, -1);
  EXPECT_FLOAT_EQ(tone.expLevel, -1.0f);
  const ToneHelperHistogramStats stats = tone.lumData;
  EXPECT_EQ(stats.pixelCnt, 0);
  EXPECT_FLOAT_EQ(stats.kurtosis, 0.0f);

  // These start values are usable ones, not markers: an untouched record has a modifier of 1 and
  // both flags set.
  const OrvDyefadeResults dyefade;
  EXPECT_FLOAT_EQ(dyefade.mxbModifierValue, 1.0f);
  EXPECT_FLOAT_EQ(dyefade.redSlope, 0.0f);
  EXPECT_TRUE(dyefade.bNeutralPlusSat && dyefade.resultFlag);

  // An untouched record reads as printable with a flesh probability of 1; only the flash field
  // uses -1 for unknown.
  const AreaTriageParams triage;
  EXPECT_EQ(triage.m_flashFire, -1);
  EXPECT_TRUE(triage.m_bIsPrintable);
  EXPECT_FLOAT_EQ(triage.m_probFlesh, 1.0f);
  EXPECT_FLOAT_EQ(triage.m_exposureLevel, 0.0f);
  EXPECT_EQ(triage.m_fleshAdjust, 0);
  EXPECT_EQ(triage.m_greenEdgeFrequency, 0);

  const OrvDttString entry;
  EXPECT_TRUE(entry.pathName.empty() && entry.calculation.empty());
}

TEST(OrvSharedRecords, TheFlareTableEntryIsAddressedOnlyInsideTheTable) {
  FlareResults results;
  EXPECT_EQ(results.lutEntry(0), nullptr);  // no table yet
  // With these arguments an entry holds its own index, which is why entry 1618 must read 1618.0
  // below.
  results.m_flareLut = IemLUT(IemFloat, 4096, 0, 0.0, 1.0);
  ASSERT_NE(results.lutEntry(1618), nullptr);
  EXPECT_FLOAT_EQ(*results.lutEntry(1618), 1618.0f);
  *results.lutEntry(7) = 3.5f;
  // The value written through the pointer shows up in the table, so lutEntry gives the address of
  // the entry itself, not of a copy.
  EXPECT_FLOAT_EQ(results.m_flareLut.getTable()->at(7), 3.5f);
  // 4096 is the first index past the end and -1 the last one before the start; both give null, so
  // callers must test the pointer before using it.
  EXPECT_EQ(results.lutEntry(4096), nullptr);
  EXPECT_EQ(results.lutEntry(-1), nullptr);
}

TEST(OrvClipLut, TheCommonTableClipsToTwelveBits) {
  const ClipLut<short> lut(12, 0, 4095);
  ASSERT_TRUE(lut.isValid());
  // The pairs sit on both sides of each limit (-1 and 0, 4095 and 4096) and at the ends of the
  // signed 16-bit range, so any short can be used as an index.
  const std::pair<std::int32_t, short> cases[] = {{-32768, 0},  {-1, 0},      {0, 0},       {1, 1},
                                                  {4095, 4095}, {4096, 4095}, {32767, 4095}};
  for (const auto &[index, expected] : cases) EXPECT_EQ(lut.at(index), expected) << index;
}

TEST(OrvClipLut, WithoutATableBothOperationsReportMinusOne) {
  // Two ways to end up without a table: a first argument of 17 and a lower limit of -1. The
  // constructor does not throw, so callers have to ask isValid or look at the returned -1.
  for (const ClipLut<short> *lut : {new ClipLut<short>(17, 0, 4095), new ClipLut<short>(12, -1, 4095)}) {
    // Takes over the raw pointer from the list, so each table is freed at the end of its round.
    std::unique_ptr<const ClipLut<short>> owned(lut);
    EXPECT_FALSE(lut->isValid());
    // -5 and 5000 lie outside 0 to 4095, so a clip that ran in spite of the missing table would
    // change them.
    orvPixel_t samples[3] = {-5, 5000, 7};
    OrvImageData image(1, 1, 3, 12, 0, ORV_ROM12, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16);
    image.image = samples;
    EXPECT_EQ(lut->clip(image), -1);
    EXPECT_EQ(samples[0], -5);  // untouched
    short *a = nullptr, *b = nullptr, *c = nullptr;
    EXPECT_EQ(lut->getShiftedLuts(a, b, c, 16, 0, 0, 0), -1);
    // The outputs stay null on failure, which leaves the caller nothing to free.
    EXPECT_TRUE(a == nullptr && b == nullptr && c == nullptr);
  }
}

TEST(OrvClipLut, ShiftedTablesStartAtTheirOffsets) {
  const ClipLut<short> lut(12, 0, 4095);
  short *red = nullptr, *green = nullptr, *blue = nullptr;
  // Entry i of a shifted table is the clipped value of i plus the offset. With -2 the first four
  // sums are -2, -1, 0 and 1, which read 0, 0, 0 and 1.
  ASSERT_EQ(lut.getShiftedLuts(red, green, blue, 4096, -2, 0, 3), 0);
  // The three tables belong to the caller and are arrays, hence the array form of unique_ptr.
  const std::unique_ptr<short[]> owned[3] = {std::unique_ptr<short[]>(red), std::unique_ptr<short[]>(green),
                                             std::unique_ptr<short[]>(blue)};
  EXPECT_EQ(std::vector<short>(red, red + 4), (std::vector<short>{0, 0, 0, 1}));
  EXPECT_EQ(std::vector<short>(green, green + 3), (std::vector<short>{0, 1, 2}));
  EXPECT_EQ(std::vector<short>(blue, blue + 3), (std::vector<short>{3, 4, 5}));
  // Past index 4095 the tables go on with 4095.
  EXPECT_EQ(blue[4092], 4095);
  EXPECT_EQ(blue[4095], 4095);
  EXPECT_EQ(red[4095], 4093);
}

TEST(OrvClipLut, OffsetsBeyondSixteenBitsAreClampedNotWrapped) {
  const ClipLut<short> lut(12, 0, 4095);
  short *high = nullptr, *low = nullptr, *edge = nullptr;
  // Indexes beyond 32767 or below -32768 would wrap around the table and
  // read the other end; they read the nearest end instead.
  ASSERT_EQ(lut.getShiftedLuts(high, low, edge, 8, 32766, -40000, 70000), 0);
  const std::unique_ptr<short[]> owned[3] = {std::unique_ptr<short[]>(high), std::unique_ptr<short[]>(low),
                                             std::unique_ptr<short[]>(edge)};
  // From i = 2 on, 32766 + i exceeds 32767; cut to 16 bits, 32768 would become -32768 and read 0.
  // In the same way -40000 would become 25536 and read 4095 instead of 0.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(high[i], 4095) << i;
    EXPECT_EQ(low[i], 0) << i;
    EXPECT_EQ(edge[i], 4095) << i;
  }
  short *a = nullptr, *b = nullptr, *c = nullptr;
  // A negative table length is refused even though the clip table itself is valid, and again no
  // pointer is set.
  EXPECT_EQ(lut.getShiftedLuts(a, b, c, -1, 0, 0, 0), -1);
  EXPECT_TRUE(a == nullptr && b == nullptr && c == nullptr);
}

TEST(OrvClipLut, ClipWalksTheThreeBandsOfEveryLayout) {
  const ClipLut<short> lut(12, 0, 4095);
  // Two by two pixels, three bands, one sample of line padding.
  for (const OrvImageLayout layout : {ORV_PIXEL_INTERLEAVED, ORV_LINE_INTERLEAVED, ORV_BAND_INTERLEAVED}) {
    OrvImageData image(2, 2, 3, 12, 1, ORV_ROM12, layout, ORV_SINGLE_16);
    // The fill of -7 is itself below the lower limit, so a clip that strayed into the padding
    // would turn it into 0 and be noticed.
    std::vector<orvPixel_t> samples(static_cast<std::size_t>(image.bufferSamples()), -7);
    image.image = samples.data();
    std::vector<orvPixel_t *> pixels;
    // The addresses are collected by band, then row, then column whatever the layout, so sample
    // (x, y, band) has index 4 * band + 2 * y + x in the list.
    for (std::int32_t band = 0; band < 3; ++band)
      for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 2; ++x) {
          // Column 0 gets 5000, which must be clipped. Column 1 gets a value that encodes its
          // position, at most 211, which must survive, so a wrong address shows as a wrong number.
          orvPixel_t *address = nullptr;
          image.getPixelAddress(x, y, band, address);
          *address = static_cast<orvPixel_t>(x == 0 ? 5000 : 100 * band + 10 * y + x);
          pixels.push_back(address);
        }
    ASSERT_EQ(lut.clip(image), 0);
    std::size_t clipped = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Undoes the collecting order: i = 7 gives x = 1, y = 1 and band = 1, so the expected sample
      // is 111.
      const std::int32_t x = static_cast<std::int32_t>(i % 2), y = static_cast<std::int32_t>(i / 2 % 2),
                         band = static_cast<std::int32_t>(i / 4);
      EXPECT_EQ(*pixels[i], x == 0 ? 4095 : 100 * band + 10 * y + x) << layout << " " << i;
    }
    // Counts the samples that still hold -7. No pixel can, since pixels end between 1 and 4095, so
    // the count must be the buffer size less the twelve pixel samples.
    for (const orvPixel_t sample : samples) clipped += sample == -7;
    EXPECT_EQ(clipped, samples.size() - pixels.size()) << "the padding is left alone";
  }
}

TEST(OrvClipLut, ABandTheImageLacksIsSkipped) {
  const ClipLut<short> lut(12, 0, 4095);
  orvPixel_t samples[4] = {-1, 9000, 12, 4096};
  // The array holds just the one band of four samples; a walk over three bands regardless of
  // nBands would run past its end.
  OrvImageData image(4, 1, 1, 12, 0, ORV_ROM12, ORV_BAND_INTERLEAVED, ORV_SINGLE_16);
  image.image = samples;
  ASSERT_EQ(lut.clip(image), 0);
  EXPECT_EQ(std::vector<orvPixel_t>(samples, samples + 4), (std::vector<orvPixel_t>{0, 4095, 12, 4095}));
}

TEST(OrvMeanOfTwoLargest, DropsTheSmallestAndTruncatesTowardZero) {
  struct Case {
    std::int16_t a, b, c;
    std::int32_t expected;
  };
  // 100, 300, 200 drops 100 and gives 500 / 2 = 250. -3, -4, -9 gives -7 / 2 = -3, where rounding
  // down would give -4. Twice 32767 needs a sum wider than 16 bits, and with equal values only one
  // of the three is dropped.
  const Case cases[] = {
      {100, 300, 200, 250}, {-5, -5, -6, -5}, {-3, -4, -9, -3}, {32767, 32767, 0, 32767}, {1, 2, 0, 1}};
  for (const Case &c : cases) EXPECT_EQ(meanOfTwoLargest(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(OrvTypedPlane, AShortPlaneFromAFloatPlaneThrows) {
  const IemPlane floats(IemFloat, 2, 3);
  try {
    const IemTPlane<short> typed(floats);
    // Reached only if the constructor returns; the exception otherwise skips it.
    FAIL() << "no exception";
  } catch (const IemError &error) {
    // The text is matched word for word, "an short" included, so a change of the message's wording
    // breaks this check.
    EXPECT_NE(std::string(error.what()).find("Can't construct an short IemTPlane from an float IemPlane"),
              std::string::npos)
        << error.what();
  }
}

TEST(OrvTypedPlane, ACloneSharesNothingAndACopySharesTheBody) {
  IemTPlane<short> source(2, 2);
  source.getRow(0)[0] = 11;
  // The clone has samples of its own, so 99 written to it leaves the source's 11 in place.
  IemTPlane<short> clone = source.clone();
  clone.getRow(0)[0] = 99;
  EXPECT_EQ(source.getRow(0)[0], 11);
  // A const copy still gives writable rows, and they are the source's rows: const protects the
  // handle, not the samples.
  const IemTPlane<short> copy(source);
  copy.getRow(1)[1] = 5;
  EXPECT_EQ(source.getRow(1)[1], 5);
}

TEST(OrvPlaneColorSpaces, RommAndRpdAreThreeBandRgbSpaces) {
  const ImaROMMColorSpace romm(0, 4095);
  const ImaRPDColorSpace rpd(0, 4095);
  EXPECT_EQ(romm.getName(), "ROMM");
  EXPECT_EQ(rpd.getName(), "RPD");
  // The casts bring both addresses to one type, which the braced list needs.
  for (const ImaColorSpace *space :
       {static_cast<const ImaColorSpace *>(&romm), static_cast<const ImaColorSpace *>(&rpd)}) {
    EXPECT_EQ(space->getNumBands(), 3);
    EXPECT_TRUE(space->isRGBLike());
    EXPECT_FALSE(space->isYCCLike() || space->hasAlpha() || space->getFlag());
    EXPECT_EQ(space->getChannelName(0), "R");
    EXPECT_EQ(space->getChannelName(1), "G");
    EXPECT_EQ(space->getChannelName(2), "B");
    // Both spaces live on the stack and no smart pointer holds them. Handing one to a counting
    // pointer would end in deleting a stack object.
    EXPECT_EQ(space->refCount(), 0);
  }
  EXPECT_TRUE(romm.equals(ImaROMMColorSpace(0, 4095)));
  EXPECT_FALSE(romm.equals(rpd));  // same values, another class
}

TEST(OrvPlaneColorSpaces, ClonesWithARangeOrBandCountLeaveTheSourceAlone) {
  // Looks the space up by its class name, so the class must have been registered before the test
  // runs.
  ImaColorSpaceRegistration *registration = ImaColorSpaceRegistry::find("ImaROMMColorSpace");
  ASSERT_NE(registration, nullptr);
  const ConstDroskSmartPtr<ImaColorSpace> prototype = registration->prototype;
  ConstDroskSmartPtr<ImaColorSpace> ranged;
  // The result comes back through the last argument; a count of 1 below means that this pointer is
  // its only holder.
  prototype->cloneWithRange(0, 4095, ranged);
  ASSERT_FALSE(ranged.isNull());
  EXPECT_EQ(ranged->getName(), "ROMM");
  EXPECT_EQ(ranged->getNumBands(), 3);
  EXPECT_DOUBLE_EQ(ranged->minValue, 0);
  EXPECT_DOUBLE_EQ(ranged->maxValue, 4095);
  EXPECT_EQ(ranged->refCount(), 1);
  // The prototype keeps its own maximum of 255 while the clone has 4095. It is shared through the
  // registry, so changing it would reach its other users.
  EXPECT_DOUBLE_EQ(prototype->maxValue, 255);

  const ImaRPDColorSpace rpd(0, 4095);
  ConstDroskSmartPtr<ImaColorSpace> four;
  // Only the band count changes: the clone remains of the same class, and its source still has
  // three bands.
  rpd.cloneWithBands(4, four);
  EXPECT_EQ(four->getNumBands(), 4);
  EXPECT_EQ(four->getClassName(), "ImaRPDColorSpace");
  EXPECT_EQ(rpd.getNumBands(), 3);
}

TEST(OrvPlaneColorSpaces, ACopyTakesWhatTheSourceAnswers) {
  // A space whose answers differ from its stored fields.
  struct Answering : ImaROMMColorSpace {
    Answering() : ImaROMMColorSpace(0, 4095) {}
    std::int32_t getNumBands() const override { return 5; }
    bool getFlag() const override { return true; }
  };
  const Answering source;
  // The copy constructor asks the source's virtual getters, so the overridden answers 5 and true
  // land in the copy's own fields. The copy is a plain ImaROMMColorSpace and no longer has the
  // overrides.
  const ImaROMMColorSpace copy(source);
  EXPECT_EQ(copy.numBands, 5);
  EXPECT_TRUE(copy.flag);
  EXPECT_EQ(copy.refCount(), 0);
  // clone returns a raw pointer that the caller owns.
  const std::unique_ptr<ImaColorSpace> clone(copy.clone());
  EXPECT_EQ(clone->getClassName(), "ImaROMMColorSpace");
  EXPECT_TRUE(clone->equals(copy));
}

TEST(OrvImageRecord, TheConstructorTakesItsArgumentsInItsOwnOrder) {
  // The five numbers all differ, so two arguments in the wrong places would show in the fields
  // below.
  const OrvImageData image(376, 250, 3, 12, 4, ORV_RIM12, ORV_LINE_INTERLEAVED, ORV_SINGLE_16);
  EXPECT_EQ(image.metric, ORV_RIM12);
  EXPECT_EQ(image.layout, ORV_LINE_INTERLEAVED);
  EXPECT_EQ(image.packing, ORV_SINGLE_16);
  EXPECT_EQ(image.width, 376);
  EXPECT_EQ(image.height, 250);
  EXPECT_EQ(image.nBands, 3);
  EXPECT_EQ(image.bitsPerPixel, 12);
  EXPECT_EQ(image.lineStride, 4);
  // The constructor only describes an image; the caller sets the sample pointer afterwards, as the
  // clip tests do.
  EXPECT_EQ(image.image, nullptr);
}

}  // namespace orv_shared_records_test
