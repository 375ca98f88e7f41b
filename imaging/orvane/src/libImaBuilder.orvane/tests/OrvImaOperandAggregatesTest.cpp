// The aggregates over operations that other modules make (belief-map
// sharpening, the two noise reductions, lens falloff, JPEG deblocking):
// what each member takes from its operand, renders equal to the operation
// made directly with the same settings, copies that outlive the original,
// the refusals, and the operands' factories.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BBASSharpenBelief.h"
#include "IemTPlane.h"
#include "ImaBBASOperation.h"
#include "ImaInputConnectionPoint.h"
#include "ImaJpegDeblockOperation.h"
#include "ImaLensFalloffOperation.h"
#include "ImaNopOperation.h"
#include "ImaNraOperation.h"
#include "ImaPnrOperation.h"
#include "OrvBBASOperand.h"
#include "OrvFalloffOperand.h"
#include "OrvImaBBASAggregate.h"
#include "OrvImaFalloffAggregate.h"
#include "OrvImaJpegDeblockAggregate.h"
#include "OrvImaNraAggregate.h"
#include "OrvImaPnrAggregate.h"
#include "OrvJpegDeblockOperand.h"
#include "OrvNoiseTable.h"
#include "OrvNraOperand.h"
#include "OrvPnrOperand.h"
#include "Tsc1DLutT.h"
#include "aggregateTestChecks.h"
#include "builderTestImages.h"
#include "getAttributeValue.h"

namespace orv_ima_operand_aggregates_test {

using builder_test_images::Buffer;
using builder_test_images::noisyImage;
using builder_test_images::pixelsOf;
using builder_test_images::renderedThrough;
using builder_test_images::renderedThroughAliases;
using builder_test_images::statusOf;
using Table = ConstDroskSmartPtr<Tsc1DLut>;
using aggregate_test_checks::attributesOf;
using aggregate_test_checks::expectRefused;
using aggregate_test_checks::expectRendersAs;
using aggregate_test_checks::memberOf;

// ---- belief-map sharpening

IemTPlane<unsigned char> rampPlane(std::int32_t rows, std::int32_t columns) {
  IemTPlane<unsigned char> plane(rows, columns);
  // Each byte depends on both its row and its column, so a plane read with the two swapped, or
  // from a wrong row start, gives other numbers. Row 6, column 4 is 6 * 37 + 4 * 11 = 266, which
  // wraps to 10.
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < columns; ++c) plane.getRow(r)[c] = static_cast<unsigned char>((r * 37 + c * 11) % 256);
  return plane;
}

// R rows of knots: code values, then the red, green and blue sigmas.
OrvNoiseTablePtr bbasNoise(std::int32_t rows, std::int32_t bands) {
  // The caller chooses the band count freely, since the refusal test needs tables with one band
  // too few and one too many. The row count must be at least 2, because the code values are spaced
  // by dividing by rows - 1.
  OrvNoiseTablePtr table(new OrvNoiseTable(rows, bands));
  // Values lie band after band, so row j of band b is at b * rows + j. With 3 rows, band 0 holds
  // 0, 2047.5 and 4095, and band 1 holds 6.5 + 1 + 0.25 * j, that is 7.5, 7.75 and 8. The sigmas
  // are multiples of a quarter, which float holds exactly, so tests may compare them with ==.
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t j = 0; j < rows; ++j)
      table->getValues()[b * rows + j] = b == 0 ? 4095.0f * j / (rows - 1) : 6.5f + b + 0.25f * j;
  return table;
}

// Both numbers are exact in float, so the tests can compare them without a tolerance.
BBASParameters bbasTuning() {
  BBASParameters tuning;
  tuning.core = 4;
  tuning.noisyGain = 1.5f;
  return tuning;
}

// The two beliefs have the same pixels but different weights, so a test can tell whether their
// order was kept. The tuning and the belief list are locals that end with this call, while the
// operand is used long afterwards, so it must not depend on their addresses. The ramp takes rows
// first, hence height before width.
DroskSmartPtr<OrvOperand> bbasOperand(const OrvNoiseTablePtr &noise, std::int32_t width, std::int32_t height) {
  const BBASParameters tuning = bbasTuning();
  const std::vector<BBASSharpenBelief> beliefs = {{rampPlane(height, width), 2.5f}, {rampPlane(height, width), 0.5f}};
  return DroskSmartPtr<OrvOperand>(new OrvBBASOperand(&tuning, noise, beliefs, "dir", "frame", 2));
}

// The operand stays in scope for the whole test because the belief maps point into its planes.
TEST(OrvImaBBASAggregate, SplitsTheNoiseTableAndBorrowsTheBeliefPlanes) {
  // Width 5 and height 4 differ so that exchanged dimensions show up below.
  const DroskSmartPtr<OrvOperand> operand = bbasOperand(bbasNoise(3, 4), 5, 4);
  const DroskSmartPtr<ImaTransformAggregate> aggregate(new OrvImaBBASAggregate(operand));
  ASSERT_EQ(aggregate->memberCount(), 1u);
  // A cast to a reference throws std::bad_cast if the member has another class, so the test fails
  // here and does not go on with a wrong node.
  const auto &node = dynamic_cast<ImaBBASOperation &>(memberOf(aggregate, "BBAS"));
  // These are the four bands that bbasNoise makes for 3 rows, written out. Band 0 becomes the
  // means, and bands 1 to 3 become red, green and blue in that order.
  const std::vector<double> expected[4] = {
      {0.0, 2047.5, 4095.0}, {7.5, 7.75, 8.0}, {8.5, 8.75, 9.0}, {9.5, 9.75, 10.0}};
  const char *const lists[4] = {"noiseMeans", "noiseRedSigmas", "noiseGreenSigmas", "noiseBlueSigmas"};
  for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(node.getNoiseList(lists[c]), expected[c]) << lists[c];
  const auto &bbas = dynamic_cast<const OrvBBASOperand &>(*operand);
  const std::vector<ImaBBASBeliefMap> maps = node.getBeliefMaps();
  ASSERT_EQ(maps.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(maps[i].width, 5);
    EXPECT_EQ(maps[i].height, 4);
    // This compares addresses and not pixels: the map must point at the first row of the operand's
    // own plane. Together with the ownsData check it pins down that the node borrows the bytes, so
    // they have to live as long as this node reads them.
    EXPECT_EQ(maps[i].data, bbas.beliefs[i].belief.getRow(0));
    EXPECT_FALSE(maps[i].ownsData);
    EXPECT_EQ(maps[i].weight, bbas.beliefs[i].weight);
  }
  EXPECT_EQ(node.getParameters().core, 4.0f);
  EXPECT_EQ(node.getParameters().noisyGain, 1.5f);
  EXPECT_EQ(node.getDebugDir(), "dir");
  EXPECT_EQ(node.getDebugName(), "frame");
  EXPECT_EQ(node.getDebugLevel(), 2);

  // Without a noise table the four lists are empty.
  const DroskSmartPtr<ImaTransformAggregate> bare(new OrvImaBBASAggregate(bbasOperand(OrvNoiseTablePtr(), 5, 4)));
  // The cast to a reference also checks that the member is still made when the noise table is
  // null.
  for (const char *list : lists)
    EXPECT_TRUE(dynamic_cast<ImaBBASOperation &>(memberOf(bare, "BBAS")).getNoiseList(list).empty()) << list;
}

// The expected image comes from an operation built by hand with the settings read back from the
// aggregate's node. The previous test checks those settings against the operand, so this one only
// has to show that the same settings give the same pixels and that copies still render later.
TEST(OrvImaBBASAggregate, RendersAsTheOperationAndCopiesKeepTheBeliefPlanes) {
  const std::int32_t width = 24, height = 18;
  DroskSmartPtr<OrvOperand> operand = bbasOperand(bbasNoise(5, 4), width, height);
  const DroskSmartPtr<ImaTransformAggregate> aggregate(new OrvImaBBASAggregate(operand));
  const auto &node = dynamic_cast<ImaBBASOperation &>(memberOf(aggregate, "BBAS"));
  // Settings and lists are copied into locals, since the direct operation is given their
  // addresses.
  const BBASParameters tuning = node.getParameters();
  const std::vector<double> means = node.getNoiseList("noiseMeans"), red = node.getNoiseList("noiseRedSigmas"),
                            green = node.getNoiseList("noiseGreenSigmas"), blue = node.getNoiseList("noiseBlueSigmas");
  // The direct operation owns copies of the bytes, so that only the
  // aggregates' copies depend on the operand.
  std::vector<std::vector<unsigned char>> bytes;
  // These maps hold plain pointers into bytes and are made without ownership, so bytes must stay
  // alive and unchanged until the last render of the direct operation.
  std::vector<ImaBBASBeliefMap> maps;
  // Each plane is taken as one unbroken run starting at its first row. All the copies are made
  // before any map takes a pointer to them.
  for (const ImaBBASBeliefMap &map : node.getBeliefMaps()) bytes.emplace_back(map.data, map.data + map.byteCount());
  for (std::size_t i = 0; i < bytes.size(); ++i)
    maps.emplace_back(width, height, bytes[i].data(), false, node.getBeliefMaps()[i].weight);
  // The null first argument leaves the input unconnected; the image is supplied later by
  // expectRendersAs.
  const DroskSmartPtr<ImaTransform> direct(new ImaBBASOperation(DroskSmartPtr<ImaTransform>(), &tuning, &means, &red,
                                                                &green, &blue, &maps, "dir", "frame", 2));
  // The test gives up its own hold on the operand before anything is rendered. From here on it no
  // longer keeps the borrowed planes alive for the aggregate or its copies.
  operand.release();
  expectRendersAs(aggregate, direct, noisyImage(width, height));
}

// Construction does not throw for a bad operand. The aggregate is still created and carries the
// code, function and text, which expectRefused then reads from it.
TEST(OrvImaBBASAggregate, Refusals) {
  // Three and five bands sit on either side of the required four, so a check for only "too few" or
  // only "too many" would fail one of the rows. The third row is an operand of another class,
  // which has the same code 105 but a different text.
  const struct {
    DroskSmartPtr<OrvOperand> operand;
    std::uint32_t code;
    const char *text;
  } cases[] = {
      {bbasOperand(bbasNoise(4, 3), 2, 2), 105, "Noise table for bbas operand does not have 4 columns"},
      {bbasOperand(bbasNoise(4, 5), 2, 2), 105, "Noise table for bbas operand does not have 4 columns"},
      {DroskSmartPtr<OrvOperand>(new OrvFalloffOperand()), 105, "OrvOperandPtr is wrong type."},
  };
  for (const auto &c : cases) {
    const DroskSmartPtr<ImaTransformAggregate> aggregate(new OrvImaBBASAggregate(c.operand));
    expectRefused(*aggregate, c.code, "OrvImaBBASAggregate::OrvImaBBASAggregate", c.text);
    // A copy finds no member "BBAS".
    try {
      // Unlike the constructor, copying a refused aggregate does throw. FAIL returns from the test
      // at once, so the remaining cases are not run if a copy succeeds.
      aggregate->clone();
      FAIL() << "copied a failed aggregate";
    } catch (const DroskError &error) {
      // Code 605 differs from the 105 stored at construction: the error comes from the failed
      // lookup during the copy and does not repeat the first refusal.
      EXPECT_EQ(error.getCode(), 605u);
    }
  }
}

// A default belief still takes up a place in the list, so the number of maps equals the number of
// beliefs. The null tuning pointer and the null noise table are accepted here as well.
TEST(OrvImaBBASAggregate, ABeliefWithoutAPlaneIsAnEmptyMap) {
  const std::vector<BBASSharpenBelief> beliefs = {BBASSharpenBelief()};
  const DroskSmartPtr<ImaTransformAggregate> aggregate(new OrvImaBBASAggregate(
      DroskSmartPtr<OrvOperand>(new OrvBBASOperand(nullptr, OrvNoiseTablePtr(), beliefs))));
  const std::vector<ImaBBASBeliefMap> maps =
      dynamic_cast<ImaBBASOperation &>(memberOf(aggregate, "BBAS")).getBeliefMaps();
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].byteCount(), 0);
  EXPECT_EQ(maps[0].data, nullptr);
}

// ---- noise reduction

std::vector<float> flatNoise(std::int32_t entries, std::int32_t bands, float sigma) {
  // The layout is band after band, so entry v of band b is at b * entries + v. With sigma 30,
  // entry 10 of band 2 is 30 + 2 + 10 / 1024 = 32.009765625. At the same entry neighbouring bands
  // differ by 1, which makes a mixed-up band visible.
  std::vector<float> values;
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t v = 0; v < entries; ++v) values.push_back(sigma + b + v / 1024.0f);
  return values;
}

// The order of the members matters: they are initialized as declared, and the operand's
// initializer reads the data of both tables above it. Moving the operand up would hand it pointers
// from vectors that do not exist yet.
struct PnrFixture {
  std::vector<float> noise = flatNoise(4096, 3, 30.0f);
  // One constant is enough here, because the test changes an operand entry to 99 and looks for the
  // 7 in the node's table.
  std::vector<std::int16_t> fugc = std::vector<std::int16_t>(4096 * 3, 7);
  // Both tables are passed as 4096 entries by 3 bands, which is exactly what the vectors above
  // hold. The window size is negative on purpose, so that a test can see the sign survive.
  DroskSmartPtr<OrvPnrOperand> operand{new OrvPnrOperand(4096, 3, noise.data(), 3, 1, 1.25f, 1.5f, -5, true, 0, 9,
                                                         0.75f, 1.5f, 0.5f, "profile.icc", 4096, 3, fugc.data())};
};

// Both directions are checked: every setting arrives in the node, and later writes to the operand
// do not.
TEST(OrvImaPnrAggregate, CarriesTheOperandsSettingsAndCopiesOfItsTables) {
  // The fixture keeps its own typed pointer while a second smart pointer is made from the raw one.
  // This relies on the reference count being kept in the object itself.
  PnrFixture f;
  const DroskSmartPtr<ImaTransformAggregate> aggregate(
      new OrvImaPnrAggregate(DroskSmartPtr<OrvOperand>(f.operand.get())));
  ASSERT_EQ(aggregate->memberCount(), 1u);
  const auto &node = dynamic_cast<ImaPnrOperation &>(memberOf(aggregate, "pnr"));
  const ImaPnrSettings s = node.getSettings();
  EXPECT_EQ(s.scaleFactor, 1.25f);
  EXPECT_EQ(s.windowSize, -5);  // signed 16 bits, sign kept
  EXPECT_EQ(s.pyrLevels, 3);
  EXPECT_EQ(s.NFactor, 1.5f);
  EXPECT_EQ(s.skipLevels, 1);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.LumFac, 0.75f);
  EXPECT_EQ(s.ChrFac, 1.5f);
  EXPECT_EQ(s.nodes3D, 9);
  EXPECT_EQ(s.scrubbingScaleFactor, 0.5f);
  EXPECT_EQ(s.profileString, "profile.icc");
  // A table of another element type gives a null pointer here, and the two assertions below stop
  // the test before it is dereferenced.
  const auto *noise = dynamic_cast<const Tsc1DLutT<float> *>(node.getNoiseTablePtrAttribute().get());
  const auto *fugc = dynamic_cast<const Tsc1DLutT<short> *>(node.getFugcLutAttribute().get());
  ASSERT_NE(noise, nullptr);
  ASSERT_NE(fugc, nullptr);
  EXPECT_EQ(noise->numChannels, 3);
  EXPECT_EQ(noise->numEntries, 4096);
  EXPECT_EQ(noise->firstIndex, 0);
  // Index 2 * 4096 + 10 = 8202 in the flat vector must come back as entry 10 of channel 2, so this
  // checks the order of the bands as well as the value.
  EXPECT_EQ(noise->channel(2)[10], f.noise[2 * 4096 + 10]);
  EXPECT_EQ(fugc->numChannels, 3);
  EXPECT_EQ(fugc->channel(1)[4095], 7);
  // The second input stays unconnected.
  EXPECT_EQ(node.getInputCP(1)->getConnectedOutput(false), nullptr);
  // Changing the operand afterwards changes nothing in the graph.
  f.operand->noiseData[2 * 4096 + 10] = -1.0f;
  // Index 4096 + 4095 = 8191 is the last entry of channel 1, the one read just before. Had the
  // node shared the operand's storage, the final checks would see 99 here and -1 in the noise
  // table.
  f.operand->fugcData[4096 + 4095] = 99;
  EXPECT_EQ(noise->channel(2)[10], f.noise[2 * 4096 + 10]);
  EXPECT_EQ(fugc->channel(1)[4095], 7);
}

TEST(OrvImaPnrAggregate, RendersAsTheOperation) {
  PnrFixture f;
  // This replaces the fixture's -5 and has to come before the aggregate is made, which takes the
  // settings when it is constructed.
  f.operand->windowSize = 5;
  const DroskSmartPtr<ImaTransformAggregate> aggregate(
      new OrvImaPnrAggregate(DroskSmartPtr<OrvOperand>(f.operand.get())));
  const auto &node = dynamic_cast<ImaPnrOperation &>(memberOf(aggregate, "pnr"));
  ImaPnrSettings settings = node.getSettings();
  // The settings come from the node, but the table in them is replaced by one built from the
  // fixture's vector. The direct operation therefore shares neither of its tables with the
  // aggregate.
  settings.fugcLut = Table(new Tsc1DLutT<short>(f.fugc.data(), 3, 4096, Tsc1DLutT<short>::copy));
  const DroskSmartPtr<ImaTransform> direct(new ImaPnrOperation(
      DroskSmartPtr<ImaTransform>(), Table(new Tsc1DLutT<float>(f.noise.data(), 3, 4096, Tsc1DLutT<float>::copy)),
      settings));
  // Settings are compared before rendering, so a difference is reported by attribute and not only
  // as unequal pixels.
  EXPECT_EQ(attributesOf(node), attributesOf(*direct));
  // After this the fixture no longer holds the operand. Its vectors remain alive to the end of the
  // test.
  f.operand.release();
  expectRendersAs(aggregate, direct, noisyImage(20, 14));
}

// The vector must hold at least 3 * entries values, since only a bare pointer is passed along with
// the counts.
DroskSmartPtr<OrvOperand> nraOperand(std::int16_t entries, const std::vector<float> &noise) {
  return DroskSmartPtr<OrvOperand>(new OrvNraOperand(entries, 3, noise.data(), 0.8f, 7, true));
}

TEST(OrvImaNraAggregate, MaxValueFromTheTableSize) {
  // Two sizes show that the maximum is derived and not fixed: 4096 entries give 4095, and 256
  // entries give 255.
  for (const std::int16_t entries : {std::int16_t{4096}, std::int16_t{256}}) {
    const std::vector<float> noise = flatNoise(entries, 3, 12.0f);
    const DroskSmartPtr<ImaTransformAggregate> aggregate(new OrvImaNraAggregate(nraOperand(entries, noise)));
    const auto &node = dynamic_cast<ImaNraOperation &>(memberOf(aggregate, "nra"));
    EXPECT_EQ(node.getMaxValue(), entries - 1);
    EXPECT_EQ(node.getMinValue(), 0);
    EXPECT_EQ(node.getFilterSize(), 7);
    EXPECT_EQ(node.getScaleFactor(), 0.8f);
    const auto *table = dynamic_cast<const Tsc1DLutT<float> *>(node.getNoiseTablePtr().get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numEntries, entries);
    // Channel 1 must be the second run of the vector, for 256 entries the indexes 256 to 511. The
    // size is checked first, as the range is built from a bare pointer.
    EXPECT_EQ(std::vector<float>(table->channel(1), table->channel(1) + entries),
              std::vector<float>(noise.begin() + entries, noise.begin() + 2 * entries));
  }
}

TEST(OrvImaNraAggregate, RendersAsTheOperation) {
  const std::vector<float> noise = flatNoise(4096, 3, 40.0f);
  const DroskSmartPtr<ImaTransformAggregate> aggregate(new OrvImaNraAggregate(nraOperand(4096, noise)));
  // The bounds 0 and 4095 are those the aggregate derives for 4096 entries. The cast is needed
  // because the noise vector is const while the table takes a pointer to non-const; nothing may
  // write through it.
  const DroskSmartPtr<ImaTransform> direct(
      new ImaNraOperation(DroskSmartPtr<ImaTransform>(),
                          Table(new Tsc1DLutT<float>(const_cast<float *>(noise.data()), 3, 4096, Tsc1DLutT<float>::copy)),
                          7, 0, 4095, 0.8f));
  EXPECT_EQ(attributesOf(memberOf(aggregate, "nra")), attributesOf(*direct));
  expectRendersAs(aggregate, direct, noisyImage(17, 13));
}

// This test works on the operation alone, without an aggregate, since an aggregate's copies rest
// on how its members are copied.
TEST(ImaNraOperation, CopiesOwnAFloatTableOfTheSameNumbers) {
  // With 2 channels of 3 entries, the first three numbers are channel 0 and the last three channel
  // 1. They include a negative number, and float holds every 16-bit integer exactly, so the
  // comparison after the conversion needs no tolerance.
  std::vector<short> shorts = {-3, 0, 250, 4095, 7, 9};
  const Table source(new Tsc1DLutT<short>(shorts.data(), 2, 3, Tsc1DLutT<short>::copy));
  const DroskSmartPtr<ImaNraOperation> node(new ImaNraOperation(DroskSmartPtr<ImaTransform>(), source, 5, 1, 2, 0.5f));
  const DroskSmartPtr<ImaTransform> copy = node->clone();
  const auto &copied = dynamic_cast<ImaNraOperation &>(*copy);
  // The source holds shorts, so this cast succeeds only if the copy converted its table to floats.
  const auto *table = dynamic_cast<const Tsc1DLutT<float> *>(copied.getNoiseTablePtr().get());
  ASSERT_NE(table, nullptr);
  // The copy must have a table object of its own, not a second reference to the source.
  EXPECT_NE(copied.getNoiseTablePtr().get(), source.get());
  EXPECT_EQ(table->numChannels, 2);
  EXPECT_EQ(table->numEntries, 3);
  EXPECT_EQ(std::vector<float>(table->channel(0), table->channel(0) + 3), (std::vector<float>{-3, 0, 250}));
  EXPECT_EQ(std::vector<float>(table->channel(1), table->channel(1) + 3), (std::vector<float>{4095, 7, 9}));
  EXPECT_EQ(copied.getFilterSize(), 5);
  EXPECT_EQ(copied.getMinValue(), 1);
  EXPECT_EQ(copied.getMaxValue(), 2);
  EXPECT_EQ(copied.getScaleFactor(), 0.5f);
  // No table stays no table.
  const DroskSmartPtr<ImaNraOperation> bare(new ImaNraOperation(DroskSmartPtr<ImaTransform>(), Table()));
  // Copying has to cope with a null table and pass it on as null instead of converting it.
  EXPECT_TRUE(dynamic_cast<ImaNraOperation &>(*bare->clone()).getNoiseTablePtr().isNull());
}

TEST(OrvImaNoiseAggregates, OperandsOfAnotherClassAndShortTables) {
  // One falloff operand serves as the wrong class for both aggregates, which share code 102 and
  // differ in function and text.
  const DroskSmartPtr<OrvOperand> other(new OrvFalloffOperand());
  const DroskSmartPtr<ImaTransformAggregate> pnr(new OrvImaPnrAggregate(other));
  expectRefused(*pnr, 102, "Function: OrvImaPnrAggregate:", "Can't get Pnr operand pointer");
  const DroskSmartPtr<ImaTransformAggregate> nra(new OrvImaNraAggregate(other));
  expectRefused(*nra, 102, "Function: OrvImaNraAggregate:", "Can't get Nra operand pointer");
  // Counts that the values do not fill give no table rather than a read
  // past them: the operation's set-up refuses the missing table.
  auto *cut = new OrvNraOperand(256, 3, flatNoise(256, 3, 1.0f).data(), 1.0f, 5, true);
  // The counts still promise 256 * 3 = 768 values, but only 10 are left. The vector passed to the
  // constructor was a temporary that ended with that statement, so the operand works from its own
  // noiseData.
  cut->noiseData.resize(10);
  const DroskSmartPtr<ImaTransformAggregate> shortTable(new OrvImaNraAggregate(DroskSmartPtr<OrvOperand>(cut)));
  // Only the table is left out: the aggregate still has its "nra" member, and construction by
  // itself reports nothing here.
  EXPECT_TRUE(dynamic_cast<ImaNraOperation &>(memberOf(shortTable, "nra")).getNoiseTablePtr().isNull());
}

// ---- lens falloff

TEST(OrvImaFalloffAggregate, TakesScaleMaximumAndStops) {
  // Three different numbers, so that two exchanged settings would be noticed. The whole numbers 3
  // and 200 must arrive as float attributes.
  const DroskSmartPtr<ImaTransformAggregate> aggregate(
      new OrvImaFalloffAggregate(DroskSmartPtr<OrvOperand>(new OrvFalloffOperand(3, 200, 0.5f))));
  ImaTransform &node = memberOf(aggregate, "falloff");
  EXPECT_NE(dynamic_cast<ImaLensFalloffOperation *>(&node), nullptr);
  EXPECT_EQ(getAttributeValue<float>(&node, "scale"), 3.0f);
  EXPECT_EQ(getAttributeValue<float>(&node, "maximum"), 200.0f);
  EXPECT_EQ(getAttributeValue<float>(&node, "stops"), 0.5f);
  // A copy is returned as a plain transform and has to be cast back to an aggregate before its
  // member can be looked up by label.
  const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
  EXPECT_NE(dynamic_cast<ImaLensFalloffOperation *>(
                dynamic_cast<ImaTransformAggregate &>(*copy).getTransform("falloff").get()),
            nullptr);
  // The temporary smart pointer lives until the end of the full statement, so the aggregate it
  // holds is still there while expectRefused reads it.
  expectRefused(*DroskSmartPtr<ImaTransformAggregate>(
                    new OrvImaFalloffAggregate(DroskSmartPtr<OrvOperand>(new OrvJpegDeblockOperand()))),
                102, "Function: OrvImaFalloffAggregate:", "Can't get Falloff operand pointer");
}

TEST(OrvImaFalloffAggregate, RendersAsTheOperationAndRefusesNegativeValuesOnlyAtSetUp) {
  const DroskSmartPtr<ImaTransformAggregate> aggregate(
      new OrvImaFalloffAggregate(DroskSmartPtr<OrvOperand>(new OrvFalloffOperand(1250, 4095, 1.5f))));
  expectRendersAs(aggregate,
                  DroskSmartPtr<ImaTransform>(
                      new ImaLensFalloffOperation(DroskSmartPtr<ImaTransform>(), 1250.0f, 4095.0f, 1.5f)),
                  noisyImage(16, 11));

  // A scale of -3 is accepted at construction: the member exists, and the refusal comes only when
  // an image is pulled through.
  const DroskSmartPtr<ImaTransformAggregate> negative(
      new OrvImaFalloffAggregate(DroskSmartPtr<OrvOperand>(new OrvFalloffOperand(-3, 4095, 1.0f))));
  ASSERT_EQ(negative->memberCount(), 1u);
  // The second smart pointer shares the aggregate with the first, so its status can still be read
  // after the throw.
  EXPECT_ANY_THROW(renderedThroughAliases(DroskSmartPtr<ImaTransform>(negative.get()), noisyImage(4, 4)));
  // The message has to be found on the aggregate itself, not only in the thrown error. It is
  // streamed again so that a failure shows the text actually found.
  EXPECT_NE(statusOf(*negative).second.find("scale must be non-negative."), std::string::npos)
      << statusOf(*negative).second;
}

// ---- JPEG deblocking

DroskSmartPtr<ImaTransformAggregate> deblockAggregate(std::uint8_t flag) {
  // Everything but the flag is fixed, so differences between the results come from the flag alone.
  return DroskSmartPtr<ImaTransformAggregate>(
      new OrvImaJpegDeblockAggregate(DroskSmartPtr<OrvOperand>(new OrvJpegDeblockOperand(9, 12.3f, 2.7f, flag))));
}

// The flag decides which member is built and under which label: 1 gives "jpegDeblock", and the
// other values tried give "nop".
TEST(OrvImaJpegDeblockAggregate, DeblocksOnlyForAFlagOfOne) {
  const DroskSmartPtr<ImaTransformAggregate> deblock = deblockAggregate(1);
  ImaTransform &node = memberOf(deblock, "jpegDeblock");
  ASSERT_NE(dynamic_cast<ImaJpegDeblockOperation *>(&node), nullptr);
  // The same settings as the operation made directly: the thresholds
  // widened exactly, the chroma mode always 0.
  const ImaJpegDeblockOperation direct(DroskSmartPtr<ImaTransform>(), 9, 12.3f, 2.7f, 0);
  EXPECT_EQ(attributesOf(node), attributesOf(direct));
  // The expected value is the float widened to double, about 12.30000019, and not the double 12.3.
  // Comparing with 12.3 would fail although the setting was passed on exactly.
  EXPECT_EQ(getAttributeValue<double>(&node, "blockMeanThresh"), static_cast<double>(12.3f));
  EXPECT_EQ(getAttributeValue<double>(&node, "lowDetailThresh"), static_cast<double>(2.7f));
  EXPECT_EQ(getAttributeValue<std::int32_t>(&node, "chromaSwitch"), 0);

  // The value 2 separates "equal to one" from "not zero"; with 0 alone both readings would pass.
  for (const std::uint8_t flag : {std::uint8_t{0}, std::uint8_t{2}}) {
    const DroskSmartPtr<ImaTransformAggregate> passing = deblockAggregate(flag);
    ASSERT_EQ(passing->memberCount(), 1u);
    // The flag is printed as an int, because a stream would write an 8-bit value as a character.
    EXPECT_NE(dynamic_cast<ImaNopOperation *>(passing->getTransform("nop").get()), nullptr) << int{flag};
    expectRendersAs(passing, DroskSmartPtr<ImaTransform>(new ImaNopOperation()), noisyImage(7, 5), false);
  }
}

TEST(OrvImaJpegDeblockAggregate, CopiesFindTheirMemberUnderTheSameLabel) {
  // Both kinds of member are copied, since a copy has to look for whichever label the original
  // used.
  for (const auto &[flag, label] : {std::pair<std::uint8_t, const char *>{1, "jpegDeblock"}, {0, "nop"}}) {
    const DroskSmartPtr<ImaTransformAggregate> aggregate = deblockAggregate(flag);
    const DroskSmartPtr<ImaTransform> copy = aggregate->clone();
    const DroskSmartPtr<ImaTransform> member = dynamic_cast<ImaTransformAggregate &>(*copy).getTransform(label);
    // The copy must have a member of its own; equal attributes alone would also hold for a shared
    // one.
    EXPECT_NE(member.get(), aggregate->getTransform(label).get());
    EXPECT_EQ(attributesOf(*member), attributesOf(*aggregate->getTransform(label)));
  }
  // The aggregate itself reports another class with code 105. Its factory, tested below, refuses
  // the same mistake earlier with code 102.
  expectRefused(*DroskSmartPtr<ImaTransformAggregate>(
                    new OrvImaJpegDeblockAggregate(DroskSmartPtr<OrvOperand>(new OrvFalloffOperand()))),
                105, "OrvImaJpegDeblockAggregate::OrvImaJpegDeblockAggregate", "OrvOperandPtr is wrong type.");
}

// ---- the operands' factories

TEST(OrvOperandAggregateFactories, BuildOrRefuseWithTheBuildersTexts) {
  // The operand in this fixture goes into the table of cases below, so the fixture is declared
  // first and outlives it.
  PnrFixture pnr;
  const std::vector<float> noise = flatNoise(256, 3, 5.0f);
  using Factory = OrvErrorPtr (*)(const DroskSmartPtr<OrvOperand> &, DroskSmartPtr<ImaTransform> &);
  // Each row pairs a factory with an operand it accepts and the label its member must have. A
  // default deblocking operand yields "nop", so its flag is not 1.
  const struct {
    Factory factory;
    DroskSmartPtr<OrvOperand> operand;
    const char *refusal;  // null: the aggregate refuses another class itself
    const char *label;
  } cases[] = {
      {OrvBBASOperand::createAggregate, bbasOperand(bbasNoise(3, 4), 3, 3), "Can't get BBAS operand pointer", "BBAS"},
      {OrvJpegDeblockOperand::createAggregate, DroskSmartPtr<OrvOperand>(new OrvJpegDeblockOperand()),
       "Can't get jpeg deblock operand pointer", "nop"},
      {OrvPnrOperand::createAggregate, DroskSmartPtr<OrvOperand>(pnr.operand.get()), nullptr, "pnr"},
      {OrvNraOperand::createAggregate, nraOperand(256, noise), nullptr, "nra"},
      {OrvFalloffOperand::createAggregate, DroskSmartPtr<OrvOperand>(new OrvFalloffOperand()), nullptr, "falloff"},
  };
  // Two foreign operands are needed, because the first one is the right class for the BBAS row.
  const DroskSmartPtr<OrvOperand> alien(new OrvBBASOperand());
  const DroskSmartPtr<OrvOperand> otherAlien(new OrvFalloffOperand());
  for (const auto &c : cases) {
    DroskSmartPtr<ImaTransform> made;
    // Stopping here on an error keeps the lines below from dereferencing a null result.
    ASSERT_TRUE(c.factory(c.operand, made) == orvNoError) << c.label;
    ASSERT_FALSE(made.isNull());
    EXPECT_FALSE(dynamic_cast<ImaTransformAggregate &>(*made).getTransform(c.label).isNull()) << c.label;

    // Making one side a std::string compares the letters; two plain character pointers would be
    // compared by address.
    const DroskSmartPtr<OrvOperand> &wrong = c.label == std::string("BBAS") ? otherAlien : alien;
    DroskSmartPtr<ImaTransform> refused;
    const OrvErrorPtr error = c.factory(wrong, refused);
    // There are two ways to refuse. The first two factories return an error and leave the output
    // null. The other three report success and hand out an aggregate that carries the refusal, so
    // a caller has to look at the aggregate's status too.
    if (c.refusal != nullptr) {
      ASSERT_FALSE(error.isNull()) << c.label;
      // The BBAS and deblocking aggregates use 105 for a wrong class, so 102 shows that the
      // factory itself refused before building one.
      EXPECT_EQ(error->getCode(), 102u);
      EXPECT_NE(std::string(error->getMessage()).find(c.refusal), std::string::npos) << error->getMessage();
      EXPECT_NE(std::string(error->getMessage()).find("OrvImaBuilder::getImaTransformGroup"), std::string::npos);
      EXPECT_TRUE(refused.isNull());
    } else {
      ASSERT_TRUE(error == orvNoError) << c.label;
      EXPECT_EQ(statusOf(*refused).first, 102u) << c.label;
    }
  }
}

}  // namespace orv_ima_operand_aggregates_test
