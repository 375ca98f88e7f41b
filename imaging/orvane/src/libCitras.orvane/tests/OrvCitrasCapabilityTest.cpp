// The Citras capability: its parameter file and byte image, the folder
// scan, the implementation's analysis and export, the operand, the facade
// and its print block.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvCitrasCapability.h"
#include "OrvCitrasDPI.h"
#include "OrvCitrasOperand.h"
#include "OrvFrameTableFixture.h"
#include "orvNoError.h"

namespace orv_citras_capability_test {

using orv_frame_table_fixture::Frame;

// "Function: <name>: <message>", the last line of an error's description.
std::string lastLineOf(const OrvErrorPtr &error) {
  // A null error is accepted and reads as "no error", so the helper can also be used in the
  // message of a failing assertion.
  const std::string description = error ? error->getMessage() : "no error";
  // Without a newline rfind gives npos, and npos + 1 wraps to 0, so a description of one line
  // comes back whole.
  return description.substr(description.rfind('\n') + 1);
}

class OrvCitrasCapabilityTest : public orv_frame_table_fixture::OrvFrameTableFixture {
 protected:
  OrvScenePtr scene() { return frameOf(Frame{}); }
  // Must name the same place that write("citras", name) fills, since the tests write a file by
  // name and then read it through this path.
  std::string path(const std::string &name) { return (dir / "install" / "dataPathItems" / "citras" / name).string(); }
};

// Each text is written to a file of its own and read through the constructor of OrvCitrasDPI. A
// case expects either the values checked by its function or a failure at a given line, counted
// from 1.
TEST_F(OrvCitrasCapabilityTest, ParameterFileLines) {
  struct Case {
    std::string text;
    void (*expect)(const OrvCitrasParams &);
    int errorLine;  // 0: reads
  };
  const std::string overlong(255, 'x');
  const Case cases[] = {
      {"sigma = 4\n", [](const OrvCitrasParams &p) {
         EXPECT_EQ(p.sigma, 4.0);
         EXPECT_EQ(p.blockSize, 8);
         EXPECT_EQ(p.maxGradient, 4095);
       }, 0},
      {"Sigma = 4\n# comment\n\n*star\n", [](const OrvCitrasParams &p) { EXPECT_EQ(p.sigma, 8.25); }, 0},
      {"minAvoidance = 300\n", [](const OrvCitrasParams &p) { EXPECT_EQ(p.minAvoidance, 44); }, 0},
      {"blockSize = 16\nmaxGradient = 200\nlowGradientThreshold = 3\nhighGradientThreshold = 50\nminValue = -5\n"
       "maxValue = 1000",
       [](const OrvCitrasParams &p) {
         EXPECT_EQ(p.blockSize, 16);
         EXPECT_EQ(p.maxGradient, 200);
         EXPECT_EQ(p.lowGradientThreshold, 3);
         EXPECT_EQ(p.highGradientThreshold, 50);
         EXPECT_EQ(p.minValue, -5);
         EXPECT_EQ(p.maxValue, 1000);
       }, 0},
      // The first 255 characters of an overlong line are dropped unread and
      // the rest is read as the next line.
      {overlong + "maxValue = 100\n", [](const OrvCitrasParams &p) { EXPECT_EQ(p.maxValue, 100); }, 0},
      {"sigma=4\n", nullptr, 1},
      {"# one\n\n* three\nblockSize = x\n", nullptr, 4},
      {"sigma = 2\nsigma = nope\n", nullptr, 2},
  };
  int n = 0;
  // The running number gives each case a new file name, so no case reads the text of an earlier
  // one, and the name also appears in the expected error text.
  for (const Case &c : cases) {
    const std::string name = "case" + std::to_string(++n) + ".dpi";
    write("citras", name, c.text);
    const OrvCitrasDPI dpi(path(name));
    if (c.errorLine == 0) {
      // Stops the whole test when a file that should read does not, as the values would then say
      // nothing.
      ASSERT_TRUE(dpi.getError() == orvNoError) << c.text << lastLineOf(dpi.getError());
      c.expect(dpi.params);
      continue;
    }
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.text;
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(lastLineOf(dpi.getError()), "Function: OrvCitrasDPI::readAscii: Error in line " +
                                              std::to_string(c.errorLine) + " of '" + path(name) +
                                              "' during OrvCitrasDPI::readAscii().");
    // A failed reading keeps the defaults.
    EXPECT_EQ(dpi.params.sigma, 8.25);
  }
  // A file that cannot be opened is reported through getError as well; the constructor does not
  // throw for it.
  const OrvCitrasDPI missing(path("none.dpi"));
  ASSERT_FALSE(missing.getError() == orvNoError);
  EXPECT_EQ(lastLineOf(missing.getError()), "Function: OrvCitrasDPI::readAscii: Can't open '" + path("none.dpi") + "'.");
}

// Fixes the byte layout, which has to stay as it is for stored images to remain readable: sigma at
// offset 0, minAvoidance at 10, lowGradientThreshold at 14 and maxValue at 20.
TEST_F(OrvCitrasCapabilityTest, ByteImageOfTwentyFourBytes) {
  OrvCitrasDPI dpi;
  dpi.params.sigma = 2.5;
  dpi.params.minAvoidance = 60;
  dpi.params.lowGradientThreshold = 7;
  dpi.params.maxValue = -3;
  ASSERT_EQ(dpi.byteSize(), 24u);
  unsigned char image[24];
  // The buffer is filled with a value other than 0, so the zeros expected below at 11, 22 and 23
  // prove that the copy writes those bytes and does not leave them as they were.
  std::memset(image, 0xEE, sizeof image);
  ASSERT_TRUE(dpi.copyToBytes(image) == orvNoError);
  // Copied out with memcpy, because a byte array need not be aligned for a double.
  double sigma = 0;
  std::memcpy(&sigma, image, 8);
  EXPECT_EQ(sigma, 2.5);
  EXPECT_EQ(image[10], 60);
  EXPECT_EQ(image[11], 0);
  EXPECT_EQ(image[14], 7);
  // The number -3 is 0xFFFD in sixteen bits, stored with the low byte first: 0xFD, then 0xFF.
  EXPECT_EQ(image[20], 0xFD);
  EXPECT_EQ(image[21], 0xFF);
  EXPECT_EQ(image[22], 0);
  EXPECT_EQ(image[23], 0);
  // The second object starts with the defaults, so the values checked must have come from the
  // image.
  OrvCitrasDPI back;
  ASSERT_TRUE(back.initializeFromBytes(image) == orvNoError);
  EXPECT_EQ(back.params.sigma, 2.5);
  EXPECT_EQ(back.params.lowGradientThreshold, 7);
  EXPECT_EQ(back.params.maxValue, -3);
  // A null buffer is answered with an error in both directions, without a write or a read.
  EXPECT_EQ(lastLineOf(dpi.copyToBytes(nullptr)), "Function: OrvCitrasDPI::copyToBytes: pBytes parameter is NULL");
  EXPECT_EQ(lastLineOf(back.initializeFromBytes(nullptr)),
            "Function: OrvCitrasDPI::initializeFromBytes: pBytes parameter is NULL");
}

// Only names that begin with "orvane-" and end in ".dpi" are taken up, and the part between is the
// cache key: "orvane-citras.dpi" is found under "citras".
TEST_F(OrvCitrasCapabilityTest, InitializeInstallsTheNamedFilesOnly) {
  write("citras", "orvane-citras-default-default.dpi", "sigma = 4\n");
  write("citras", "orvane-citras.dpi", "blockSize = 4\n");
  // Read, these would fail the scan.
  write("citras", "orvane-citras.dpi.bak", "sigma=4\n");
  // Holds the line without blanks that the reader refuses. As its name lacks the leading
  // "orvane-", the scan must succeed in spite of it.
  write("citras", "citras-orvane.dpi", "sigma=4\n");
  ASSERT_TRUE(OrvCitrasCapability::initialize() == orvNoError);
  OrvCitrasDPI installed;
  ASSERT_TRUE(orvEngineCache->getByKey("citras", installed) == orvNoError);
  EXPECT_EQ(installed.params.blockSize, 4);
  DroskSmartPtr<OrvCitrasCapability> capability;
  // Kept in a variable so that both calls of acquire below get the same scene.
  const OrvScenePtr frame = scene();
  ASSERT_TRUE(OrvCitrasCapability::acquire(frame, "citras", capability) == orvNoError);
  OrvCitrasParams params;
  ASSERT_TRUE(capability->getParams(params) == orvNoError);
  // The 4.0 comes from the file of "citras-default-default", although the capability is acquired
  // as "citras" and an entry of that key is in the cache too.
  EXPECT_EQ(params.sigma, 4.0);
  DroskSmartPtr<OrvCitrasCapability> again;
  ASSERT_TRUE(OrvCitrasCapability::acquire(frame, "citras", again) == orvNoError);
  // A second acquire for the same scene and name hands out the capability made by the first and
  // builds no new one.
  EXPECT_EQ(again.get(), capability.get());

  // This name fits the pattern, so its bad line now makes the whole scan fail, with the reader's
  // own code 301.
  write("citras", "orvane-citras-broken.dpi", "sigma=4\n");
  const OrvErrorPtr broken = OrvCitrasCapability::initialize();
  ASSERT_FALSE(broken == orvNoError);
  EXPECT_EQ(broken->getCode(), 301u);

  // Done last, since the scans above need the folder.
  orvInstallFolder().clear();
  EXPECT_EQ(lastLineOf(OrvCitrasCapability::initialize()),
            "Function: OrvCitrasCapabilty::initialize: Can't find install directory!");
}

TEST_F(OrvCitrasCapabilityTest, ImplementationNeedsAnOrderAndValidSettings) {
  // A scene with a new context that has no order. With no record passed, the settings have to be
  // looked up through the scene, and that is where the constructor gives up.
  const OrvScenePtr alone(new OrvScene(99, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  const OrvCitrasCapabilityImpl orphan(alone, "citras", nullptr);
  EXPECT_EQ(lastLineOf(orphan.getError()),
            "Function: OrvCitrasCapabilityImpl::OrvCitrasCapabilityImpl: Scene does not belong to an order.");
  // Without an installed file the defaults.
  const OrvCitrasCapabilityImpl defaults(scene(), "citras", nullptr);
  EXPECT_TRUE(defaults.getError() == orvNoError);
  EXPECT_EQ(defaults.params.sigma, 8.25);

  struct Case {
    void (*change)(OrvCitrasParams &);
    const char *message;
  };
  // All cases start from the defaults. In the first, maxValue becomes 0 like minValue, and equal
  // limits are refused. In the third, a low threshold of 10 meets a high one of -1.
  const Case cases[] = {
      {[](OrvCitrasParams &p) { p.maxValue = p.minValue; }, "minValue must be less than maxValue."},
      {[](OrvCitrasParams &p) { p.sigma = 0; }, "sigma must be greater than 0."},
      {[](OrvCitrasParams &p) { p.lowGradientThreshold = 10; },
       "lowGradientThreshold must be -1 or less than highGradientThreshold."},
      // Thresholds beyond the weight table are refused.
      {[](OrvCitrasParams &p) { p.maxGradient = 100, p.lowGradientThreshold = 200, p.highGradientThreshold = 300; },
       "lowGradientThreshold must be -1 or not greater than maxGradient."},
      {[](OrvCitrasParams &p) { p.maxGradient = 100, p.highGradientThreshold = 101; },
       "highGradientThreshold must be -1 or not greater than maxGradient."},
  };
  const std::int16_t table[] = {0, 1, 2, 3};
  for (const Case &c : cases) {
    OrvCitrasParams params;
    c.change(params);
    const OrvCitrasCapabilityImpl made(scene(), "citras", &params);
    // The constructor does not throw on bad settings; the object exists and carries the refusal as
    // its status, with code 105.
    EXPECT_EQ(made.getError()->getCode(), 105u);
    EXPECT_EQ(lastLineOf(made.getError()),
              std::string("Function: OrvCitrasCapabilityImpl::OrvCitrasCapabilityImpl: ") + c.message);
    // An analysis checks again and keeps no table.
    OrvCitrasCapabilityImpl impl(scene(), "citras", nullptr);
    // The object was built with valid settings and gets the bad ones afterwards, past the
    // constructor's check, so only the check inside analyze can refuse them.
    impl.params = params;
    EXPECT_EQ(lastLineOf(impl.analyze(scene(), 4, table)),
              std::string("Function: OrvCitrasCapabilityImpl::analyze: ") + c.message);
    EXPECT_EQ(impl.lutSize, 0);
    EXPECT_TRUE(impl.toneLut.empty());
  }
}

// Follows one capability through its states: no export before an analysis, export after one with a
// table, and no export again after one without.
TEST_F(OrvCitrasCapabilityTest, AnalysisMakesItExportable) {
  OrvCitrasParams record;
  record.sigma = 3.0;
  DroskSmartPtr<OrvCitrasCapability> capability(new OrvCitrasCapability(scene(), "citras", &record));
  ASSERT_TRUE(capability->getError() == orvNoError);
  OrvCapabilityParameterPackPtr pack;
  const std::string notPerformed = "Function: OrvCitrasCapabilityImpl::export: CITRAS analysis has not been performed.";
  EXPECT_EQ(lastLineOf(capability->exportPack(pack)), notPerformed);

  const std::int16_t table[] = {5, 6, 7};
  ASSERT_TRUE(capability->analyze(scene(), 3, table) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  // The results give the table as a pointer and a length, so lutSize has to be checked before an
  // entry is read.
  OrvCitrasResults results;
  ASSERT_TRUE(capability->getResults(results) == orvNoError);
  ASSERT_EQ(results.lutSize, 3);
  EXPECT_EQ(results.ToneLut[2], 7);
  ASSERT_TRUE(capability->exportPack(pack) == orvNoError);
  ASSERT_FALSE(pack.isNull());
  EXPECT_EQ(pack->getName(), "citras");
  OrvOperandPtr operand;
  ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
  // The cast yields a plain pointer into the object that operand holds, so it may be used only
  // while operand lives.
  auto *citras = dynamic_cast<OrvCitrasOperand *>(operand.get());
  ASSERT_NE(citras, nullptr);
  EXPECT_EQ(citras->getType(), 811);
  EXPECT_EQ(citras->table.toneLut, (std::vector<std::int16_t>{5, 6, 7}));
  EXPECT_EQ(citras->params.sigma, 3.0);
  // The operand owns a copy.
  EXPECT_NE(citras->table.toneLut.data(), results.ToneLut);

  // An analysis without a table: not exportable again.
  ASSERT_TRUE(capability->analyze(scene(), 3, nullptr) == orvNoError);
  EXPECT_EQ(lastLineOf(capability->exportPack(pack)), notPerformed);
  // The pack still held the earlier result at this point; a failed export must clear it, so that a
  // caller cannot go on with an outdated one.
  EXPECT_TRUE(pack.isNull());
  record.maxValue = record.minValue;
  DroskSmartPtr<OrvCitrasCapability> refused(new OrvCitrasCapability(scene(), "citras", &record));
  EXPECT_EQ(refused->getError()->getCode(), 105u);
}

TEST_F(OrvCitrasCapabilityTest, PrintBlock) {
  OrvCitrasParams record;
  record.sigma = 2.5;
  OrvCitrasCapability capability(scene(), "citras", &record);
  // Ten entries, so that the print needs a second row: a row holds eight, each right-aligned to
  // four characters and followed by a blank, which leaves two for the last row.
  const std::int16_t table[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_TRUE(capability.analyze(scene(), 10, table) == orvNoError);
  std::ostringstream out;
  capability.print(out);
  // Compared as a whole, so each blank, line break and order of fields is part of the contract,
  // including the empty line after each section.
  EXPECT_EQ(out.str(),
            "#Begin OrvCitrasCapability Version = 01.03\n"
            "OrvCitrasParams:\n"
            "  sigma = 2.5\n"
            "  blockSize = 8\n"
            "  minAvoidance = 70\n"
            "  maxGradient = 4095\n"
            "  lowGradientThreshold = -1\n"
            "  highGradientThreshold = -1\n"
            "  minValue = 0\n"
            "  maxValue = 4095\n"
            "\n"
            "OrvCitrasResults:\n"
            "  lutSize = 10\n"
            "  ToneLut = \n"
            "   0    1    2    3    4    5    6    7 \n"
            "   8    9 \n"
            "\n"
            "#End OrvCitrasCapability\n");
  // Never analysed, so the print has to cope with a missing table and write NULL in place of rows.
  OrvCitrasCapability empty(scene(), "citras", &record);
  std::ostringstream none;
  empty.print(none);
  EXPECT_NE(none.str().find("  lutSize = 0\n  ToneLut = NULL\n\n#End OrvCitrasCapability\n"), std::string::npos);
}

TEST_F(OrvCitrasCapabilityTest, OperandTableCopiesAndPrint) {
  const std::int16_t table[] = {1, -2, 3};
  OrvCitrasOperand operand(3, table);
  ASSERT_TRUE(operand.getError() == orvNoError);
  // A refused table must leave the operand as it was; the length of 3 checked next shows that the
  // first table is still in place.
  EXPECT_EQ(lastLineOf(operand.setToneLut(0, table)),
            "Function: OrvCitrasOperand::setToneLut: Lut size is less than 1 or LUT is NULL.");
  EXPECT_EQ(operand.table.lutSize, 3);
  OrvOperand *copy = nullptr;
  ASSERT_TRUE(operand.dup(copy) == orvNoError);
  // The caller of dup owns the raw pointer it gets. The smart pointer takes it over at once, so
  // the copy is freed even if a later assertion ends the test.
  const OrvOperandPtr held(copy);
  auto *typed = dynamic_cast<OrvCitrasOperand *>(copy);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->getName(), "citras");
  EXPECT_EQ(typed->table.toneLut, operand.table.toneLut);
  // Equal contents at different addresses: the copy has a table of its own and does not depend on
  // the life of the first operand.
  EXPECT_NE(typed->table.toneLut.data(), operand.table.toneLut.data());
  std::ostringstream out;
  operand.print(out);
  // The 61 characters are the three expected lines with their newlines: 17 + 16 + 28. Changing the
  // text means changing this number as well.
  EXPECT_EQ(out.str().substr(0, 61), "OrvCitrasOperand\n  name = citras\n  type = ORV_CITRAS_OPERAND\n");
  EXPECT_NE(out.str().find("  maxValue = 4095\n  lutSize = 3\n  ToneLut = \n   1   -2    3 \n"), std::string::npos);
}

// Packs an analysed implementation into bytes and unpacks them into a second one that was built
// with the defaults, so every value that differs from a default must have travelled in the block.
TEST_F(OrvCitrasCapabilityTest, ImplementationTaggedForm) {
  OrvCitrasParams record;
  record.blockSize = 12;
  record.minAvoidance = 33;
  OrvCitrasCapability capability(scene(), "citras", &record);
  const std::int16_t table[] = {9, 8, 7, 6};
  ASSERT_TRUE(capability.analyze(scene(), 4, table) == orvNoError);
  auto *impl = dynamic_cast<OrvCitrasCapabilityImpl *>(capability.impl);
  ASSERT_NE(impl, nullptr);
  // Set on the facade before packing and different from the state expected of a new one, to show
  // that the implementation packs the facade's flags too.
  capability.isExportEnabled = false;
  std::int32_t size = 0;
  unsigned char *block = nullptr;
  // The call allocates the block and reports its size; the test owns it and has to free it with
  // delete[]. A return of 0 stands for success here.
  ASSERT_EQ(impl->packToBytes(size, block), 0);
  OrvCitrasCapability other(scene(), "citras", nullptr);
  auto *back = dynamic_cast<OrvCitrasCapabilityImpl *>(other.impl);
  ASSERT_EQ(back->unpackFromBytes(block, size), 0);
  // Freed before the checks, so the table compared below has to be the implementation's own copy
  // and not a view into the block.
  delete[] block;
  EXPECT_EQ(back->params.blockSize, 12);
  EXPECT_EQ(back->params.minAvoidance, 33);
  EXPECT_EQ(back->params.sigma, 8.25);
  EXPECT_EQ(back->lutSize, 4);
  EXPECT_EQ(back->toneLut, (std::vector<std::int16_t>{9, 8, 7, 6}));
  // The facade's state bytes travel with it.
  EXPECT_FALSE(other.isExportEnabled);
  EXPECT_TRUE(other.isAnalysisComplete);
}

// Ties the shipped parameter file to the defaults in the code: whoever changes one of them has to
// change the other.
TEST_F(OrvCitrasCapabilityTest, TheShippedFolderHoldsTheDefaults) {
  std::filesystem::copy(KORVEL_SHIPPED_CITRAS_FOLDER, dir / "install" / "dataPathItems" / "citras");
  ASSERT_TRUE(OrvCitrasCapability::initialize() == orvNoError);
  OrvCitrasDPI installed;
  // Two fields are moved off their defaults first. Without this, a lookup that left the record
  // untouched would still compare equal.
  installed.params.sigma = 0;
  installed.params.maxValue = 0;
  ASSERT_TRUE(orvEngineCache->getByKey("citras-default-default", installed) == orvNoError);
  std::ostringstream shipped, defaults;
  // The records are compared through their printed form, so a field that is not printed is not
  // covered here.
  shipped << installed.params;
  defaults << OrvCitrasParams();
  EXPECT_EQ(shipped.str(), defaults.str());
}

}  // namespace orv_citras_capability_test
