// The noise filtering capability: its parameter file and byte image, the
// record each scene takes from the cache, the "noiseFiltering" pack and the
// operand's tag and print forms.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvNoiseFilteringCapabilityImpl.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"
#include "orvPackedBytes.h"
#include "orvTagScript.h"

namespace orv_noise_filtering_test {

// Ties the shared scene fixture to the capability's folder. The helpers install a parameter file
// and take an exported record apart again.
class OrvNoiseFilteringTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvNoiseFilteringTest() : OrvSceneOfOrderFixture("noiseFiltering") {}
  // The installed file, and the engine's form of its path.
  std::string write(const std::string &text) {
    install("noiseFiltering.dpi", text);
    return orvInstallFolder() + "\\dataPathItems\\noiseFiltering\\noiseFiltering.dpi";
  }
  // Exports the pack and returns the record in its single operand, checking names, count and type
  // on the way. The checks are EXPECTs, so the run goes on after a mismatch, and an operand of
  // another class gives a default record instead of a null access.
  static OrvNoiseFilteringParams exported(OrvNoiseFilteringCapabilityImpl &impl) {
    OrvCapabilityParameterPackPtr pack;
    EXPECT_EQ(impl.exportPack(pack), orvNoError);
    EXPECT_EQ(pack->getName(), "noiseFiltering");
    EXPECT_EQ(pack->getNumberOfOperands(), 1);
    OrvOperandPtr first;
    EXPECT_EQ(pack->getNthOperand(0, first), orvNoError);
    auto *operand = dynamic_cast<OrvNoiseFilteringOperand *>(first.get());
    EXPECT_NE(operand, nullptr);
    EXPECT_EQ(operand->getName(), "noiseFiltering");
    EXPECT_EQ(operand->getType(), 833);
    return operand != nullptr ? operand->params : OrvNoiseFilteringParams();
  }
};

// Takes the values in the order coring level, boost, filter size. They are compared exactly, which
// holds because the numbers used here, such as 43.75 and 12.5, have exact binary forms.
void expectParams(const OrvNoiseFilteringParams &p, float coring, float boost, float size) {
  EXPECT_EQ(p.m_coringLevel, coring);
  EXPECT_EQ(p.m_boost, boost);
  EXPECT_EQ(p.m_filterSize, size);
}

TEST_F(OrvNoiseFilteringTest, OneSettingLeavesTheOthersAtTheirDefaults) {
  const OrvNoiseFilteringDPI dpi(write("CORING_LEVEL = 30\n"));
  ASSERT_EQ(dpi.getError(), orvNoError) << messageOf(dpi.getError());
  expectParams(dpi.params, 30, 5, 20);

  // Of the 40 characters of the key 31 are kept, which with a terminator fills the 32 bytes before
  // the version in the image. Names are matched by case here: the lower-case coring_level is
  // passed over like OTHER, and the level stays at 43.75. An indented comment, an empty line and a
  // signed number are all accepted.
  const OrvNoiseFilteringDPI full(write("# coring\n  # indented\n\nKEY = " + std::string(40, 'k') +
                                        "\nVERSION = 2.0\ncoring_level = 1\nBOOST = 2.5\nFILTER_SIZE = +12\n"
                                        "OTHER = 3\n"));
  ASSERT_EQ(full.getError(), orvNoError) << messageOf(full.getError());
  EXPECT_EQ(full.dpiKey, std::string(31, 'k'));
  EXPECT_EQ(full.version, "2.0");
  expectParams(full.params, 43.75f, 2.5f, 12) ;
}

TEST_F(OrvNoiseFilteringTest, MalformedLinesNameTheirLine) {
  struct Case {
    const char *text;
    int line;
  };
  const Case cases[] = {
      {"KEY=glued\n", 1},
      {"# one\nBOOST = abc\n", 2},
      {"BOOST = 1\n\nFILTER_SIZE =\n", 3},
      {"*starred line\n", 1},
  };
  for (const Case &c : cases) {
    // The message quotes the path just as it was given, here in the backslash form that write
    // returns.
    const std::string path = write(c.text);
    const OrvNoiseFilteringDPI dpi(path);
    ASSERT_NE(dpi.getError(), orvNoError) << c.text;
    EXPECT_EQ(dpi.getError()->getCode(), 301u);
    EXPECT_EQ(messageOf(dpi.getError()), "Function: OrvNoiseFilteringDPI::readAscii: Error in line " +
                                             std::to_string(c.line) + " of '" + path +
                                             "' during OrvNoiseFilteringDPI::readAscii")
        << c.text;
  }
}

// Fixes the layout of the image: key at 0, version at 32, then three floats of 4 bytes from 64 on,
// together 32 + 32 + 12 = 76. The boost is the second float and so lies at 68. Moving a field
// would make images already stored unreadable.
TEST_F(OrvNoiseFilteringTest, ByteImageRoundTrips) {
  OrvNoiseFilteringDPI dpi;
  dpi.dpiKey = "nf";
  dpi.version = "v1";
  dpi.params.m_coringLevel = 12.5f;
  dpi.params.m_boost = -1;
  dpi.params.m_filterSize = 7;
  ASSERT_EQ(dpi.byteSize(), 76u);
  // Filled with a non-zero byte, so the text comparisons below pass only if the copy writes the
  // terminators itself.
  std::vector<unsigned char> bytes(76, 0xEE);
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data()), "nf");
  EXPECT_STREQ(reinterpret_cast<const char *>(bytes.data() + 32), "v1");
  float boost = 0;
  std::memcpy(&boost, bytes.data() + 68, 4);
  EXPECT_EQ(boost, -1.0f);
  OrvNoiseFilteringDPI back;
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  EXPECT_EQ(back.dpiKey, "nf");
  EXPECT_EQ(back.version, "v1");
  expectParams(back.params, 12.5f, -1, 7);
  EXPECT_EQ(messageOf(dpi.copyToBytes(nullptr)),
            "Function: OrvNoiseFilteringDPI::copyToBytes: pBytes parameter is NULL");
  EXPECT_EQ(messageOf(back.initializeFromBytes(nullptr)),
            "Function: OrvNoiseFilteringDPI::initializeFromBytes: pBytes parameter is NULL");
}

// Runs through the sources of a scene's record in turn: defaults, a failed install, an installed
// file, a given record. The stages share one cache and build on each other, so their order
// matters.
TEST_F(OrvNoiseFilteringTest, ScenesTakeTheInstalledRecordOrTheDefaults) {
  // Before anything is installed, and after a file that does not read.
  OrvNoiseFilteringCapabilityImpl before(frame, "noiseFiltering", nullptr);
  EXPECT_EQ(before.getError(), orvNoError);
  // An empty cache is not an error: the capability is usable and exports the defaults.
  expectParams(exported(before), 43.75f, 5, 20);
  write("BOOST = many\n");
  const OrvErrorPtr failed = OrvNoiseFilteringCapabilityImpl::initialize();
  ASSERT_NE(failed, orvNoError);
  EXPECT_EQ(failed->getCode(), 301u);
  // The refused file has left nothing in the cache, so a scene made after it still gets the
  // defaults.
  OrvNoiseFilteringCapabilityImpl afterFailure(frame, "noiseFiltering", nullptr);
  expectParams(exported(afterFailure), 43.75f, 5, 20);

  // The file names no filter size, so the installed record combines 30 and 4 with the default 20.
  write("KEY = nf\nCORING_LEVEL = 30\nBOOST = 4\n");
  ASSERT_EQ(OrvNoiseFilteringCapabilityImpl::initialize(), orvNoError);
  OrvNoiseFilteringCapabilityImpl installed(frame, "noiseFiltering", nullptr);
  OrvNoiseFilteringParams queried;
  ASSERT_EQ(installed.getParams(queried), orvNoError);
  expectParams(queried, 30, 4, 20);
  expectParams(exported(installed), 30, 4, 20);

  // A given record replaces the cached one as a whole. Its untouched fields show 43.75 and 5 from
  // its own defaults, not the 30 and 4 installed above.
  OrvNoiseFilteringParams given;
  given.m_filterSize = 3;
  OrvNoiseFilteringCapabilityImpl explicitParams(frame, "noiseFiltering", &given);
  expectParams(exported(explicitParams), 43.75f, 5, 3);

  // The cache is a global pointer. Without it neither a capability that is given no record nor
  // initialize can work, and each reports so under its own name.
  orvEngineCache = nullptr;
  OrvNoiseFilteringCapabilityImpl noCache(frame, "noiseFiltering", nullptr);
  EXPECT_EQ(messageOf(noCache.getError()),
            "Function: OrvNoiseFilteringCapabilityImpl::OrvNoiseFilteringCapabilityImpl: Orvane cache does not "
            "exist.");
  EXPECT_EQ(messageOf(OrvNoiseFilteringCapabilityImpl::initialize()),
            "Function: OrvNoiseFilteringCapabiltyImpl::initialize: Orvane cache does not exist.");
  // The cache is put back first, so that the empty install folder alone causes the next error.
  orvEngineCache = cache;
  orvInstallFolder().clear();
  EXPECT_EQ(messageOf(OrvNoiseFilteringCapabilityImpl::initialize()),
            "Function: OrvNoiseFilteringCapabiltyImpl::initialize: Can't find install directory.");
}

// Sends an operand through its tagged bytes, its copy and its print form. Unpacking reports
// success as the number 0, not as an error pointer.
TEST_F(OrvNoiseFilteringTest, OperandTagsPrintAndCopy) {
  OrvNoiseFilteringParams record;
  record.m_coringLevel = 10;
  record.m_boost = 2;
  OrvNoiseFilteringOperand operand(record);
  const auto bytes = orvPackedBytes(operand);
  OrvNoiseFilteringOperand back;
  ASSERT_EQ(back.unpackFromBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())), 0);
  expectParams(back.params, 10, 2, 20);

  // A stream without the boost gives the default boost, whatever was held.
  OrvTagScript noBoost(940, {OrvTagScript::text(1, "noiseFiltering"), OrvTagScript::i32(2, 833),
                             OrvTagScript::f32(100, 11), OrvTagScript::f32(102, 9)});
  const auto partial = noBoost.bytes();
  // The operand still holds the boost 2 from the round trip above; ending at 5 shows that
  // unpacking goes back to the defaults before it takes the tags present.
  ASSERT_EQ(back.unpackFromBytes(partial.data(), static_cast<std::int32_t>(partial.size())), 0);
  expectParams(back.params, 11, 5, 9);

  OrvOperand *copy = nullptr;
  ASSERT_EQ(operand.dup(copy), orvNoError);
  // dup hands out a raw pointer, so the smart pointer takes it over at once. Equal packed bytes
  // then compare all packed fields in one step.
  OrvOperandPtr held(copy);
  EXPECT_EQ(orvPackedBytes(*held), bytes);

  std::ostringstream text;
  operand.print(text);
  EXPECT_EQ(text.str(),
            "OrvNoiseFilteringOperand\n  name = noiseFiltering\n  type = ORV_NOISE_FILTERING_OPERAND\n"
            "  params = OrvNoiseFilteringParams:\n  m_coringLevel = 10\n  m_boost = 2\n  m_filterSize = 20\n\n");
  OrvNoiseFilteringDPI dpi;
  dpi.dpiKey = "k";
  dpi.version = "v";
  std::ostringstream dpiText;
  dpi.print(dpiText);
  // Only a part is searched for, because this dump also names the object's address, which changes
  // from run to run.
  EXPECT_NE(dpiText.str().find(" :\n  Version v Key k\nOrvNoiseFilteringParams:\n  m_coringLevel = 43.75\n"),
            std::string::npos)
      << dpiText.str();
}

// Reads the file from the folder that the build passes in and holds it against the defaults in
// code. A change to either side has to be made in both, or scenes with and without the installed
// file would differ.
TEST_F(OrvNoiseFilteringTest, TheShippedFileHoldsTheDefaults) {
  const std::filesystem::path shipped(KORVEL_SHIPPED_NOISE_FILTERING_FOLDER);
  const OrvNoiseFilteringDPI dpi((shipped / "noiseFiltering.dpi").string());
  ASSERT_EQ(dpi.getError(), orvNoError) << messageOf(dpi.getError());
  EXPECT_EQ(dpi.dpiKey, "noiseFiltering");
  expectParams(dpi.params, 43.75f, 5, 20);
}

}  // namespace orv_noise_filtering_test
