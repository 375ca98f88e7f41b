// The adaptive sharpening capability: its parameter file (names in any
// case, bad values named by line) and byte image, the set the mapping picks
// per scene, the neutral noise table of the analysis, the "adaptSharp" pack
// and the operand's tag and print forms.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvAdaptSharpCapabilityImpl.h"
#include "OrvAdaptSharpDPI.h"
#include "OrvAdaptSharpOperand.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"
#include "orvTagScript.h"

namespace orv_adapt_sharp_test {

// Code values in a full-size table. The noise table and the contrast curve of the analysis test
// share this length, so one code value indexes both.
constexpr std::int32_t kCodes = 4096;

// Starts each test with the capability initialised from a small install folder of two parameter
// sets and one mapping. The sets differ in sigma (1.25 and 0.7), so a test can tell from the
// parameters which one was picked.
class OrvAdaptSharpTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvAdaptSharpTest() : OrvSceneOfOrderFixture("adaptSharp") {}
  // The order counts: the base fixture is set up first, the files are written next, and
  // `initialize` comes last because it is given the folder that holds them. A fatal failure in
  // here makes gtest skip the test body.
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    install("adaptSharp-default.dpi", "key = adaptSharp-default\nsigma = 1.25\n");
    // The 40 is the slope half-width that the analysis test expects once its flag is set. The
    // upper-case KEY is deliberate input too, as names are read in any case.
    install("adaptSharp-negative.dpi", "KEY = adaptSharp-negative\nsigma = 0.7\ntoneDiffDelta = 40\n");
    // Source type 1 gets the negative set, and any other value falls through to the default set.
    // The tests use 1 and 3 to reach the two rows.
    install("adaptSharp.map", "key = adaptSharp.map\nmapping\nsourceType i32\n1 adaptSharp-negative\n"
                              "any adaptSharp-default\n");
    dir.write("install/dataPathItems/common/common-ProdCodeTable.dpi", "0, 0\n");
    const OrvErrorPtr installed = OrvAdaptSharpCapabilityImpl::initialize(folder());
    ASSERT_EQ(installed, orvNoError) << messageOf(installed);
  }
  std::string folder() const { return orvInstallFolder() + "\\dataPathItems\\adaptSharp"; }
  std::string path(const std::string &name) const { return folder() + "\\" + name; }
  // Passes the value by address with its size of 4 bytes. Call it before building a capability,
  // since the constructor already picks the set. A second call on the same frame has to take over
  // from the first, as the mapping test goes from 1 to 3.
  void setSourceType(std::int32_t value) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert("sourceType", 4, &value, true);
  }
  // A three-band table rising with the code value, each band its own slope.
  static OrvNoiseTablePtr noiseTable(std::int32_t codes, const std::string &key) {
    OrvNoiseTablePtr table(new OrvNoiseTable(codes, 3));
    float *values = table->getValues();
    // Values lie band after band, at band * codes + code. With 4096 codes, code 100 of band 1 is
    // entry 4196 and holds 2 + 2 * 0.001 * 100 = 2.2.
    for (std::int32_t band = 0; band < 3; ++band)
      for (std::int32_t code = 0; code < codes; ++code)
        values[band * codes + code] = 2.0f + (band + 1) * 0.001f * code;
    table->setKey(key);
    return table;
  }
  // A contrast curve: steep in the shadows, flat in the highlights.
  static std::vector<std::int16_t> neutralLut() {
    std::vector<std::int16_t> lut(kCodes);
    // The two pieces meet without a jump: 1023 gives 2046, 1024 gives 2048, and 4095 gives 2048 +
    // 3071 * 2047 / 3071 = 4095. The slope drops from 2 to about 0.67 at the join, so the width
    // over which a slope is taken makes a difference there.
    for (std::int32_t code = 0; code < kCodes; ++code)
      lut[code] = static_cast<std::int16_t>(code < 1024 ? code * 2 : 2048 + (code - 1024) * 2047 / 3071);
    return lut;
  }
};

TEST_F(OrvAdaptSharpTest, NamesReadInAnyCase) {
  for (const char *line : {"minsharpeningfactor = 2.75\n", "minSharpeningFactor = 2.75\n",
                           "MINSHARPENINGFACTOR = 2.75\n"}) {
    // Each round overwrites the same file with a single line, so a value left from the round
    // before cannot satisfy the check.
    install("case.dpi", line);
    // The constructor with a path reads the file at once and keeps any failure for `getError`
    // instead of throwing it.
    const OrvAdaptSharpDPI dpi(path("case.dpi"));
    ASSERT_EQ(dpi.getError(), orvNoError) << messageOf(dpi.getError());
    EXPECT_EQ(dpi.params.minSharpeningFactor, 2.75) << line;
  }
  // Sets the fields other than minSharpeningFactor, which the loop above covers. The last line has
  // an unknown name, which must be passed over without an error.
  install("all.dpi",
          "key = sharp key\nversion = 2.1\nlowGradientThreshold = 3\nhighGradientThreshold = 2000\n"
          "maxGradient = 20000\nsigma = 1.5\nmaxSharpeningFactor = 4\nminSnr = 0.5\nmaxSnr = 3\n"
          "morphWindowSize = 7\nmorphSlope = 1.9\nhighPassGain = 0.25\nnoiseBlockSize = 9\nminValue = 1\n"
          "maxValue = 4000\ntoneDiffDelta = 21\nsomething = else\n");
  const OrvAdaptSharpDPI all(path("all.dpi"));
  ASSERT_EQ(all.getError(), orvNoError) << messageOf(all.getError());
  const OrvAdaptSharpParams &p = all.params;
  // The blank inside the value must survive, so the key cannot be cut at the first space.
  EXPECT_EQ(p.key, "sharp key");
  EXPECT_EQ(p.version, "2.1");
  EXPECT_EQ(p.lowGradientThreshold, 3);
  EXPECT_EQ(p.highGradientThreshold, 2000);
  EXPECT_EQ(p.maxGradient, 20000);
  EXPECT_EQ(p.sigma, 1.5);
  EXPECT_EQ(p.maxSharpeningFactor, 4.0);
  EXPECT_EQ(p.minSnr, 0.5);
  EXPECT_EQ(p.maxSnr, 3.0);
  EXPECT_EQ(p.morphWindowSize, 7);
  EXPECT_EQ(p.morphSlope, 1.9);
  EXPECT_EQ(p.highPassGain, 0.25);
  EXPECT_EQ(p.noiseBlockSize, 9);
  EXPECT_EQ(p.minValue, 1);
  EXPECT_EQ(p.maxValue, 4000);
  EXPECT_EQ(p.toneDiffDelta, 21);
  // The file does not set this one: it stays 0 after a good read.
  EXPECT_EQ(p.errorCode, 0);
}

TEST_F(OrvAdaptSharpTest, BadValuesAreNamedByLineAndKeepThePreviousSet) {
  // A file text and the line, counted from 1, that the error must name.
  struct Case {
    const char *text;
    int line;
  };
  // Comment and blank lines count too: "sigma = abc" comes after three comments, one blank line
  // and two good values, hence 7. In the second case 40000 is a number but is above 32767, the
  // largest value of the 16-bit maxGradient.
  const Case cases[] = {
      {"# 1\n# 2\n# 3\n\nkey = k\nmaxSnr = 3\nsigma = abc\n", 7},
      {"maxGradient = 40000\n", 1},
      {"toneDiffDelta = x\n", 1},
  };
  for (const Case &c : cases) {
    install("bad.dpi", c.text);
    // Starts from the defaults, so the sigma of 0.9 and maxSnr of 2.0 checked below are the values
    // from before the read.
    OrvAdaptSharpDPI dpi;
    const OrvErrorPtr error = dpi.readAscii(path("bad.dpi"));
    ASSERT_NE(error, orvNoError) << c.text;
    EXPECT_EQ(error->getCode(), 301u);
    EXPECT_EQ(messageOf(error), "Function: OrvAdaptSharpDPI::readAscii: Error reading '" + path("bad.dpi") +
                                    "' at line " + std::to_string(c.line));
    EXPECT_EQ(dpi.params.sigma, 0.9);
    // The first case has a good "maxSnr = 3" ahead of its bad line, yet 2.0 must remain. A failed
    // read may not leave part of a file behind.
    EXPECT_EQ(dpi.params.maxSnr, 2.0);
  }
  // A name with nothing after "=" ends the file quietly.
  install("short.dpi", "sigma = 0.5\nmaxSnr =\nminSnr = 9\n");
  const OrvAdaptSharpDPI stopped(path("short.dpi"));
  ASSERT_EQ(stopped.getError(), orvNoError);
  // Unlike a bad value, a quiet end keeps what was read before it: sigma is 0.5, while the minSnr
  // on the line after the stop is not reached and keeps its 0.4.
  EXPECT_EQ(stopped.params.sigma, 0.5);
  EXPECT_EQ(stopped.params.minSnr, 0.4);
  const OrvAdaptSharpDPI missing(path("none.dpi"));
  EXPECT_EQ(messageOf(missing.getError()),
            "Function: OrvAdaptSharpDPI::readAscii: Can't open '" + path("none.dpi") + "'.");
}

TEST_F(OrvAdaptSharpTest, ByteImageHoldsTheTextsAndNumbers) {
  OrvAdaptSharpDPI dpi;
  dpi.params.key = "k";
  dpi.params.version = "v12";
  dpi.params.maxGradient = -7;
  dpi.params.morphSlope = 1.5;
  dpi.params.toneDiffDelta = 33;
  // The texts take 2 bytes ("k" and its terminator) and 4 bytes ("v12" and its terminator), and
  // the numbers the other 74. The size therefore changes with the length of the texts.
  ASSERT_EQ(dpi.byteSize(), 80u);
  // Filled with a non-zero byte, so that a terminator or number which is not written shows up
  // instead of passing as zero.
  std::vector<unsigned char> bytes(80, 0xEE);
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data()), "k");
  EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data() + 2), "v12");
  std::int16_t maxGradient = 0;
  // The numbers start at byte 6, right behind the texts, and 4 bytes of them precede maxGradient.
  // The copy by memcpy avoids reading through a pointer that may not be aligned.
  std::memcpy(&maxGradient, bytes.data() + 6 + 4, 2);
  EXPECT_EQ(maxGradient, -7);
  std::int32_t delta = 0;
  // toneDiffDelta closes the image, in bytes 76 to 79 of 80.
  std::memcpy(&delta, bytes.data() + 76, 4);
  EXPECT_EQ(delta, 33);
  OrvAdaptSharpDPI back;
  // The call takes no length, so the buffer must hold one complete image as `copyToBytes` writes
  // it.
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  EXPECT_EQ(back.params.key, "k");
  EXPECT_EQ(back.params.version, "v12");
  EXPECT_EQ(back.params.morphSlope, 1.5);
  EXPECT_EQ(back.params.toneDiffDelta, 33);
  EXPECT_EQ(messageOf(dpi.copyToBytes(nullptr)), "Function: OrvAdaptSharpDPI::copyToBytes: pBytes parameter is NULL");
  EXPECT_EQ(messageOf(back.initializeFromBytes(nullptr)),
            "Function: OrvAdaptSharpDPI::initializeFromBytes: pBytes parameter is NULL");
}

TEST_F(OrvAdaptSharpTest, TheMappingPicksTheSetAndAnalysisSelectsAgain) {
  setSourceType(1);
  // A null parameter set asks the constructor to pick one through the mapping.
  OrvAdaptSharpCapabilityImpl negative(frame, nullptr);
  ASSERT_EQ(negative.getError(), orvNoError);
  EXPECT_EQ(negative.params.key, "adaptSharp-negative");
  EXPECT_EQ(negative.params.sigma, 0.7);
  setSourceType(3);
  OrvAdaptSharpCapabilityImpl other(frame, nullptr);
  // No row names source type 3, so the "any" row applies.
  EXPECT_EQ(other.params.key, "adaptSharp-default");

  OrvAdaptSharpParams given;
  given.sigma = 3;
  // Given parameters are used as they are at construction, without the mapping.
  OrvAdaptSharpCapabilityImpl explicitParams(frame, &given);
  EXPECT_EQ(explicitParams.params.sigma, 3.0);
  const std::int16_t shifts[3] = {0, 0, 0};
  // The frame still has source type 3, so the analysis puts the default set with its 1.25 in place
  // of the given 3. Parameters handed to the constructor therefore last only until the first
  // analysis. The null curve is accepted.
  ASSERT_EQ(explicitParams.analyze(frame, noiseTable(16, "n"), shifts, nullptr, false), orvNoError);
  EXPECT_EQ(explicitParams.params.sigma, 1.25) << "the analysis selects the set again";

  // This scene is built directly, with a context but no order. The constructor cannot return an
  // error, so the failure is read from `getError`.
  const OrvScenePtr loose(new OrvScene(2, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  OrvAdaptSharpCapabilityImpl orphan(loose, nullptr);
  EXPECT_EQ(messageOf(orphan.getError()),
            "Function: OrvAdaptSharpCapabilityImpl::OrvAdaptSharpCapabilityImpl: Scene does not belong to an "
            "order.");
}

TEST_F(OrvAdaptSharpTest, AnalysisCopiesTheTableAndDerivesTheNeutralOne) {
  // Picks the set whose toneDiffDelta is 40, which the second analysis below depends on.
  setSourceType(1);
  OrvAdaptSharpCapabilityImpl impl(frame, nullptr);
  const OrvNoiseTablePtr table = noiseTable(kCodes, "scene table");
  const std::int16_t shifts[3] = {10, -20, 5};
  const std::vector<std::int16_t> lut = neutralLut();

  // Builds the expected table with the noise table's own update. The test thus checks which
  // shifts, curve and half-width the analysis passes on, not the arithmetic of the update.
  const auto expected = [&](std::int32_t slopeHalfWidth) {
    OrvNoiseTable neutral(kCodes, 1);
    EXPECT_EQ(table->updateNeutralTable(shifts, lut.data(), slopeHalfWidth, neutral), orvNoError);
    // Widening float to double is exact, so these tables can be compared with == and need no
    // tolerance.
    return std::vector<double>(neutral.getValues(), neutral.getValues() + kCodes);
  };
  // Copies the array as it is at the moment of the call. A kept pointer would follow the next
  // analysis, which writes into the same arrays.
  const auto updated = [&] {
    return std::vector<double>(impl.results.UpdatedNoiseTable, impl.results.UpdatedNoiseTable + kCodes);
  };

  ASSERT_EQ(impl.analyze(frame, table, shifts, lut.data(), false), orvNoError);
  EXPECT_EQ(impl.results.nTableRows, kCodes);
  EXPECT_EQ(impl.results.nTableCols, 3);
  EXPECT_EQ(impl.results.noiseTableKey, "scene table");
  // Code 100 of the third band, entry 8292: the copy keeps the band-after-band layout and only
  // widens the type.
  EXPECT_EQ(impl.results.OriginalNoiseTable[2 * kCodes + 100], static_cast<double>(table->getValues()[2 * kCodes + 100]));
  EXPECT_EQ(updated(), expected(0)) << "without the flag the slope half-width is 0";
  // Kept to show, after the next analysis, that the arrays were neither replaced nor swapped.
  const double *arrays[2] = {impl.results.OriginalNoiseTable, impl.results.UpdatedNoiseTable};

  ASSERT_EQ(impl.analyze(frame, table, shifts, lut.data(), true), orvNoError);
  EXPECT_EQ(updated(), expected(40)) << "the selected set's toneDiffDelta";
  // Guards the two comparisons above: if both half-widths gave the same table, they would pass
  // even with the flag ignored.
  EXPECT_NE(expected(40), expected(0));
  EXPECT_EQ(impl.results.OriginalNoiseTable, arrays[0]) << "a table of the same size reuses the arrays";
  EXPECT_EQ(impl.results.UpdatedNoiseTable, arrays[1]);

  // From here on the kept pointers are not looked at again, as a table of another size need not
  // stay in the old arrays.
  ASSERT_EQ(impl.analyze(frame, noiseTable(256, "small"), shifts, nullptr, false), orvNoError);
  EXPECT_EQ(impl.results.nTableRows, 256);
  EXPECT_EQ(impl.results.noiseTableKey, "small");

  // Tables the neutral update refuses, and none at all.
  const OrvNoiseTablePtr oneBand(new OrvNoiseTable(16, 1));
  // Three shifts go with a table of one band. The refusal must come back from `analyze` as an
  // error with its code.
  const OrvErrorPtr refused = impl.analyze(frame, oneBand, shifts, nullptr, false);
  ASSERT_NE(refused, orvNoError);
  EXPECT_EQ(refused->getCode(), 105u);
  EXPECT_EQ(impl.analyze(frame, OrvNoiseTablePtr(), shifts, nullptr, false)->getCode(), 105u);
  EXPECT_EQ(messageOf(impl.analyze(OrvScenePtr(), table, shifts, nullptr, false)),
            "Function: OrvAdaptSharpCapabilityImpl::analyze: Can't get scene context.");
}

TEST_F(OrvAdaptSharpTest, ExportCarriesTheSetAndTables) {
  setSourceType(1);
  OrvAdaptSharpCapabilityImpl impl(frame, nullptr);
  const std::int16_t shifts[3] = {0, 0, 0};
  ASSERT_EQ(impl.analyze(frame, noiseTable(8, "eight"), shifts, nullptr, false), orvNoError);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(impl.exportPack(pack), orvNoError);
  EXPECT_EQ(pack->getName(), "adaptSharp");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr first;
  ASSERT_EQ(pack->getNthOperand(0, first), orvNoError);
  // The pack hands out the base type. The cast checks the operand's real class and also gives
  // access to its parameters and tables.
  auto *operand = dynamic_cast<OrvAdaptSharpOperand *>(first.get());
  ASSERT_NE(operand, nullptr);
  EXPECT_EQ(operand->getType(), 812);
  EXPECT_EQ(operand->params.sigma, 0.7);
  const OrvNoiseTableView view = operand->noiseView();
  EXPECT_EQ(view.rows, 8);
  EXPECT_EQ(view.columns, 3);
  // Entry 17 of 8 rows is 2 * 8 + 1, the second code of the third band, so a wrong layout or a
  // short copy would show. Entry 7 below is the last of the updated table.
  EXPECT_EQ(view.table[17], impl.results.OriginalNoiseTable[17]);
  EXPECT_EQ(view.vector[7], impl.results.UpdatedNoiseTable[7]);
  EXPECT_EQ(view.name, "eight");

  // Before any analysis the operand has no tables.
  OrvAdaptSharpCapabilityImpl fresh(frame, nullptr);
  // Reuses `pack` and `first`, which lets go of the earlier operand. The raw `operand` pointer and
  // the `view` taken from it must not be used past this point.
  ASSERT_EQ(fresh.exportPack(pack), orvNoError);
  ASSERT_EQ(pack->getNthOperand(0, first), orvNoError);
  EXPECT_EQ(dynamic_cast<OrvAdaptSharpOperand &>(*first).noiseView().table, nullptr);
}

TEST_F(OrvAdaptSharpTest, OperandTagsPrintAndCopy) {
  using Script = OrvTagScript;
  // Field 100 comes back as the key, 106 as sigma, 201 and 202 as the table's rows and columns,
  // 203 and 204 as the original and updated tables, and 205 as the table's key. Fields left out,
  // such as the version, keep their defaults.
  const auto bytes = Script(931, {Script::text(1, "adaptSharp"), Script::i32(2, 812), Script::text(100, "k"),
                                  Script::f64(106, 1.75), Script::i32(201, 2), Script::i32(202, 3),
                                  Script::array(203, std::vector<double>(), 9),
                                  Script::array(204, std::vector<double>{0.5, 1.5}, 9), Script::text(205, "nk")})
                         .bytes();
  OrvAdaptSharpOperand operand;
  // Success is the number 0 here, not `orvNoError`.
  ASSERT_EQ(operand.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  const OrvNoiseTableView view = operand.noiseView();
  EXPECT_EQ(view.table, nullptr) << "field 203 without data";
  ASSERT_NE(view.vector, nullptr);
  EXPECT_EQ(view.vector[1], 1.5);
  EXPECT_EQ(operand.params.sigma, 1.75);
  EXPECT_EQ(operand.params.key, "k");

  std::ostringstream text;
  operand.print(text);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with this block. The later parts are looked for anywhere.
  EXPECT_EQ(text.str().rfind("OrvAdaptSharpOperand\n  name = adaptSharp\n  type = ORV_ADAPTSHARP_OPERAND\n"
                             "OrvAdaptSharpParams:\n  key = k\n  version = \n  errorCode = 0\n",
                             0),
            0u)
      << text.str();
  EXPECT_NE(text.str().find("  sigma = 1.75\n"), std::string::npos);
  EXPECT_NE(text.str().find("OrvAdaptSharpResults:\n  nTableRows = 2\n  nTableCols = 3\n  noise table key = nk\n"
                            "  OriginalNoiseTable = NULL\n  UpdatedNoiseTable = \n     0.5      1.5 \n"),
            std::string::npos)
      << text.str();

  OrvOperand *copy = nullptr;
  ASSERT_EQ(operand.dup(copy), orvNoError);
  // `dup` hands back a raw pointer, so it goes into a holder before the next check.
  OrvOperandPtr held(copy);
  // Comparing the packed bytes covers each packed field at once, the missing original table
  // included.
  EXPECT_EQ(orvPackedBytes(*held), orvPackedBytes(operand));
}

TEST_F(OrvAdaptSharpTest, ResultTablesPrintOneLinePerEntry) {
  // The results object is given plain pointers to these local arrays, which must outlive the
  // printing.
  double original[] = {1, 2, 3, 4, 5, 6};
  double updated[] = {7, 8, 9, 10, 11};
  OrvAdaptSharpResults results;
  results.nTableRows = 2;
  results.nTableCols = 3;
  results.OriginalNoiseTable = original;
  results.UpdatedNoiseTable = updated;
  std::ostringstream text;
  text << results;
  // The original table is stored by column and printed by row: with 2 rows, the first line takes
  // entries 0, 2 and 4, which are 1, 3 and 5. The updated table prints as many entries as there
  // are rows, so only 7 and 8 of its five appear.
  EXPECT_EQ(text.str(),
            "OrvAdaptSharpResults:\n  nTableRows = 2\n  nTableCols = 3\n  noise table key = \n"
            "  OriginalNoiseTable = \n       1        3        5 \n       2        4        6 \n"
            "  UpdatedNoiseTable = \n       7        8 \n");
  // Five rows and one column stay within both arrays. The updated table breaks its line after four
  // entries, which puts 11 on a line of its own.
  results.nTableRows = 5;
  results.nTableCols = 1;
  std::ostringstream column;
  column << results;
  EXPECT_NE(column.str().find("  UpdatedNoiseTable = \n       7        8        9       10 \n      11 \n"),
            std::string::npos)
      << column.str();
}

// The shipped folder installs, and its one set holds the defaults.
class OrvAdaptSharpShippedTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  // Has no set-up of its own, so the small sets of the other fixture are not installed and the
  // shipped folder is the one under test.
  OrvAdaptSharpShippedTest() : OrvSceneOfOrderFixture("adaptSharp") {}
};

TEST_F(OrvAdaptSharpShippedTest, TheShippedFolderInstallsTheDefaults) {
  dir.write("install/dataPathItems/common/common-ProdCodeTable.dpi", "0, 0\n");
  const OrvErrorPtr installed = OrvAdaptSharpCapabilityImpl::initialize(KORVEL_SHIPPED_ADAPT_SHARP_FOLDER);
  ASSERT_EQ(installed, orvNoError) << messageOf(installed);
  OrvAdaptSharpCapabilityImpl impl(frame, nullptr);
  ASSERT_EQ(impl.getError(), orvNoError);
  EXPECT_EQ(impl.params.key, "adaptSharp-default");
  OrvAdaptSharpDPI shipped, defaults;
  shipped.params = impl.params;
  // Key and version are labels that may differ from the defaults. They are levelled before the
  // sizes are taken, because the text lengths are part of the byte image.
  shipped.params.key = defaults.params.key;
  shipped.params.version = defaults.params.version;
  std::vector<unsigned char> shippedBytes(shipped.byteSize()), defaultBytes(defaults.byteSize());
  ASSERT_EQ(shipped.copyToBytes(shippedBytes.data()), orvNoError);
  ASSERT_EQ(defaults.copyToBytes(defaultBytes.data()), orvNoError);
  // Equal images mean that each packed number equals its default, without naming the fields one by
  // one.
  EXPECT_EQ(shippedBytes, defaultBytes);
}

}  // namespace orv_adapt_sharp_test
