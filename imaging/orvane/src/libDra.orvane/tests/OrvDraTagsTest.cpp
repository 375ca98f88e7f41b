// The DRA implementation's tagged form: the record and the table come back
// from a packed block; a damaged block is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "OrvDraCapabilityImpl.h"
#include "OrvSceneCapability.h"
#include "orvNoError.h"

namespace orv_dra_tags_test {

TEST(OrvDraTags, RecordAndTableComeBackFromTheBlock) {
  OrvDraParams params = OrvDraParams::cleared();
  // Values away from the defaults, since the copy below starts from cleared() and would otherwise
  // match without reading anything.
  params.paperMin = 700, params.binFactor = 8, params.bIsFlash = true, params.flashFraction = 0.5f;
  params.lowFrontlitTTC.nPoints = 4, params.lowFrontlitTTC.x[3] = 10.0f, params.lowFrontlitTTC.y[3] = 9.5f;
  OrvDraCapabilityImpl source(params);
  OrvErrorPtr error;
  source.allocateMemory(error, 4096, true, false);
  // Bins 1000 to 3499 get 5 each, 12,500 counts in all, before the table is generated.
  for (int i = 1000; i < 3500; ++i) source.results.lumHist[i] = 5;
  source.generateLut(error, 0, nullptr);

  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(source.packToBytes(size, block), 0);
  // The packed block belongs to the caller and is released with delete[], hence the array form of
  // unique_ptr.
  const std::unique_ptr<unsigned char[]> held(block);
  // The table alone takes 4096 entries of two bytes, 8192 bytes, and the record travels with it,
  // so the block must be larger.
  ASSERT_GT(size, 2 * 4096);

  OrvDraCapabilityImpl copy(OrvDraParams::cleared());
  ASSERT_EQ(copy.unpackFromBytes(block, size), 0);
  // memcmp covers padding and unused curve entries too, so the record has to come back byte for
  // byte, not just member by member.
  EXPECT_EQ(std::memcmp(&copy.params, &source.params, sizeof params), 0);
  ASSERT_NE(copy.results.DraLut, nullptr);
  EXPECT_EQ(copy.results.nSmallBins, 4096);
  EXPECT_EQ(std::memcmp(copy.results.DraLut, source.results.DraLut, 2 * 4096), 0);
  EXPECT_EQ(copy.results.lumHist, nullptr) << "only the table travels";

  // A block cut short is refused.
  OrvDraCapabilityImpl cut(OrvDraParams::cleared());
  // Only the stated size is halved while the memory behind it stays whole, so the refusal has to
  // come from the reader honouring the size.
  EXPECT_EQ(cut.unpackFromBytes(block, size / 2), -1);
}

TEST(OrvDraTags, AnImplementationWithoutTableWritesAnEmptyOne) {
  OrvDraCapabilityImpl source(OrvDraParams::cleared());
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  ASSERT_EQ(source.packToBytes(size, block), 0);
  const std::unique_ptr<unsigned char[]> held(block);
  OrvDraCapabilityImpl copy(OrvDraParams::cleared());
  ASSERT_EQ(copy.unpackFromBytes(block, size), 0);
  // No table comes back as a null pointer, not as an allocation of length zero.
  EXPECT_EQ(copy.results.DraLut, nullptr);
  EXPECT_EQ(copy.params.maxValue, 4095);
}

// A facade stand-in whose three flags the tag header carries.
struct FlagHolder : OrvSceneCapability {
  // These overrides are mere stubs; the tests use nothing of the class but its three flags.
  std::ostream &print(std::ostream &stream) override { return stream; }
  bool getCapabilityFlag() override { return false; }
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &) override { return orvNoError; }
  void set(bool enabled, bool exported, bool complete) {
    isAnalysisEnabled = enabled, isExportEnabled = exported, isAnalysisComplete = complete;
  }
};

TEST(OrvDraTags, TheHeaderTagsCarryTheFacadesFlags) {
  struct Case {
    const char *what;
    bool withHeader;
    bool enabled, exported, complete;
    bool readEnabled, readExported, readComplete;
  };
  // In the last row the writer's flags are set but never attached to the source, so the reader
  // must find true, true, false instead of the writer's three false values.
  const Case cases[] = {
      {"facade flags", true, false, true, true, false, true, true},
      {"other flags", true, true, false, false, true, false, false},
      {"no header: a fresh facade's", false, false, false, true, true, true, false},
  };
  for (const Case &c : cases) {
    FlagHolder writer, reader;
    writer.set(c.enabled, c.exported, c.complete);
    // The reader starts with the opposite of each expected flag, so a flag that unpacking leaves
    // alone fails the test.
    reader.set(!c.readEnabled, !c.readExported, !c.readComplete);
    OrvDraCapabilityImpl source(OrvDraParams::cleared());
    // tagHeader holds a plain address. The writer is declared before the source and so outlives
    // it.
    if (c.withHeader) source.tagHeader = &writer;
    std::int32_t size = 0;
    unsigned char *block = nullptr;
    ASSERT_EQ(source.packToBytes(size, block), 0) << c.what;
    const std::unique_ptr<unsigned char[]> held(block);
    OrvDraCapabilityImpl copy(OrvDraParams::cleared());
    copy.tagHeader = &reader;
    ASSERT_EQ(copy.unpackFromBytes(block, size), 0) << c.what;
    EXPECT_EQ(reader.isAnalysisEnabled, c.readEnabled) << c.what;
    EXPECT_EQ(reader.isExportEnabled, c.readExported) << c.what;
    EXPECT_EQ(reader.isAnalysisComplete, c.readComplete) << c.what;
    // Read without a header, the flags are dropped and the rest comes back.
    OrvDraCapabilityImpl plain(OrvDraParams::cleared());
    EXPECT_EQ(plain.unpackFromBytes(block, size), 0) << c.what;
    EXPECT_EQ(plain.params.maxValue, 4095) << c.what;
  }
}

}  // namespace orv_dra_tags_test
