// The DRA parameter file: its text, its curve files, its byte image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "OrvDraDPI.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_dra_dpi_test {

using korvel::testing::TempDir;

// The engine's form of a path: backslashes.
std::string enginePath(const std::filesystem::path &path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::string messageOf(const OrvErrorPtr &error) {
  const std::string description = error ? error->getMessage() : "no error";
  // Drops the first line of the message. Without a line break, find returns npos, and npos + 1
  // wraps to 0, so the whole text is returned.
  return description.substr(description.find('\n') + 1);
}

TEST(OrvDraDPI, ReadsKeyLinesAndPassesOverTheRest) {
  TempDir dir;
  const auto path = dir.write("d.dpi",
                              "# comment\n"
                              "* also a comment\n"
                              "maxValue = 3000\n"
                              "paperMin=900\n"                 // joined to "=": not a key line
                              "paperMax = 2000 trailing\n"
                              "binFactor = eight\n"            // does not read: stays
                              "bDoAverage = false\n"
                              "bIsFlash = t\n"
                              "bIsBacklit = 1\n"                // not "t": false
                              "MAXVALUE = 7\n"                  // names are exact
                              "lumWeighting = 0.25\n"
                              "edgeWeighting = 0.75");          // last line without a line end
  // The reader prints its warnings to standard output while the object is being constructed, so
  // the capture has to surround the constructor.
  testing::internal::CaptureStdout();
  const OrvDraDPI dpi(enginePath(path));
  const std::string warnings = testing::internal::GetCapturedStdout();
  ASSERT_EQ(dpi.getError(), orvNoError);
  const OrvDraParams &p = dpi.params;
  EXPECT_EQ(p.maxValue, 3000);
  // The joined line is passed over, so the default 860 stays and paperMin is also reported as not
  // set. A value that does not read, as for binFactor, keeps its default too but gets a warning of
  // its own.
  EXPECT_EQ(p.paperMin, 860);
  EXPECT_EQ(p.paperMax, 2000);
  EXPECT_EQ(p.binFactor, 4);
  EXPECT_FALSE(p.bDoAverage);
  EXPECT_TRUE(p.bIsFlash);
  EXPECT_FALSE(p.bIsBacklit);
  // Both weights are exact in binary floating point, so plain equality is enough here.
  EXPECT_EQ(p.lumWeighting, 0.25f);
  EXPECT_EQ(p.edgeWeighting, 0.75f);
  EXPECT_NE(warnings.find("binFactor = eight does not read"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("sets no paperMin"), std::string::npos) << warnings;
  EXPECT_EQ(warnings.find("sets no maxValue"), std::string::npos) << warnings;
}

TEST(OrvDraDPI, FilesThatCannotBeReadAreTheStatus) {
  TempDir dir;
  const std::string missing = enginePath(dir / "none.dpi");
  const OrvDraDPI dpi(missing);
  ASSERT_NE(dpi.getError(), orvNoError);
  EXPECT_EQ(dpi.getError()->getCode(), 301u);
  EXPECT_NE(messageOf(dpi.getError()).find("Can't open '" + missing + "'."), std::string::npos)
      << messageOf(dpi.getError());
  // A failed open leaves the record at its defaults; the status is what tells the caller that no
  // file was read.
  EXPECT_EQ(dpi.params.maxValue, 4095);
}

struct CurveCase {
  const char *name;
  const char *text;
  bool read;
  // The expected slope from each point to the next, with 1 for the last point. For 0 0, 2 1 and 10
  // 10 that is 1 / 2 = 0.5, then 9 / 8 = 1.125, then 1.
  std::vector<float> slopes;
};

TEST(OrvDraDPI, CurveFilesAreReadWholeOrNotAtAll) {
  // The cases fix an uneven rule: the first point may lie outside the range, as -1 20 does, but a
  // later x of 11 or y of 20 refuses the whole file. Falling x is refused as well, while equal x
  // is accepted and gives an infinite slope.
  const CurveCase cases[] = {
      {"three points", "0 0\n2 1\n10 10\n", true, {0.5f, 1.125f, 1.0f}},
      {"first point outside the range", "-1 20\n5 5\n", true, {(5.0f - 20.0f) / 6.0f, 1.0f}},
      {"a later point outside", "0 0\n11 5\n", false, {}},
      {"a later y of 20", "-1 20\n2 20\n", false, {}},
      {"x falling", "0 0\n5 5\n4 6\n", false, {}},
      {"equal x accepted", "0 0\n5 5\n5 6\n10 10\n", true, {1.0f, INFINITY, 0.8f, 1.0f}},
      {"one number on a line", "0 0\n5\n", false, {}},
      {"no point", "# nothing\n", false, {}},
  };
  TempDir dir;
  for (const CurveCase &c : cases) {
    OrvDraTtcCurve curve = OrvDraParams::cleared().lowNormalTTC;
    const OrvDraTtcCurve before = curve;
    const bool read = OrvDraDPI::readTtcFile(enginePath(dir.write("c.ttc", c.text)), curve);
    EXPECT_EQ(read, c.read) << c.name;
    if (!c.read) {
      // The byte comparison shows that a refused file changes nothing, even when its first points
      // were good: a curve is replaced whole or left alone.
      EXPECT_EQ(std::memcmp(&curve, &before, sizeof curve), 0) << c.name;
      continue;
    }
    ASSERT_EQ(curve.nPoints, static_cast<std::int32_t>(c.slopes.size())) << c.name;
    // The float comparison allows for rounding and also accepts infinity against infinity, which
    // the case with equal x needs.
    for (std::size_t i = 0; i < c.slopes.size(); ++i) EXPECT_FLOAT_EQ(curve.slope[i], c.slopes[i]) << c.name << " " << i;
  }
  std::string hundredAndOne;
  // 101 points with x from 0 to 5 in steps of 0.05 and y fixed at 1. The values rise and stay in
  // range, so the refusal comes from the number of points.
  for (int i = 0; i <= 100; ++i) hundredAndOne += std::to_string(i / 20.0) + " 1\n";
  OrvDraTtcCurve curve{};
  EXPECT_FALSE(OrvDraDPI::readTtcFile(enginePath(dir.write("long.ttc", hundredAndOne)), curve));
  EXPECT_FALSE(OrvDraDPI::readTtcFile(enginePath(dir / "missing.ttc"), curve));
}

TEST(OrvDraDPI, CurveKeysNameFilesBesideTheParameterFile) {
  TempDir dir;
  dir.write("bent.ttc", "0 0\n1 0.5\n10 10\n");
  const auto path = dir.write("d.dpi", "highNormalTTC = bent.ttc\nlowNormalTTC = missing.ttc\n");
  testing::internal::CaptureStdout();
  const OrvDraDPI dpi(enginePath(path));
  const std::string warnings = testing::internal::GetCapturedStdout();
  ASSERT_EQ(dpi.getError(), orvNoError);
  // The bent file puts 0.5 at its second point, where the default curve has 1, so y[1] tells
  // whether a file was taken. The missing file costs a warning but not the status.
  EXPECT_EQ(dpi.params.highNormalTTC.y[1], 0.5f);
  EXPECT_EQ(dpi.params.lowNormalTTC.y[1], 1.0f);
  EXPECT_NE(warnings.find("missing.ttc' is not a usable curve file; lowNormalTTC stays"), std::string::npos)
      << warnings;

  // Opened by a bare name, the same line reads no curve.
  std::filesystem::current_path(dir.path());
  testing::internal::CaptureStdout();
  const OrvDraDPI bare("d.dpi");
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(bare.getError(), orvNoError);
  EXPECT_EQ(bare.params.highNormalTTC.y[1], 1.0f);
}

// Curve names are read from the parameter file's folder only: a name that
// steps out, is rooted or passes a link out reads nothing, even where the
// file it points to would read.
TEST(OrvDraDPI, CurveNamesThatLeadOutOfTheFolderReadNothing) {
  TempDir dir;
  dir.write("bent.ttc", "0 0\n1 0.5\n10 10\n");
  std::filesystem::create_directories(dir / "dra");
  // The link dra/up leads back to the parent folder, so up/bent.ttc contains no step upward in its
  // text and still ends outside dra.
  std::filesystem::create_directory_symlink(dir.path(), dir / "dra" / "up");
  // A step up written with either slash, an absolute path and a path through the link: four ways
  // to the same readable file.
  for (const std::string &name : {std::string("../bent.ttc"), std::string("..\\bent.ttc"),
                                  (dir / "bent.ttc").string(), std::string("up/bent.ttc")}) {
    const auto path = dir.write("dra/d.dpi", "highNormalTTC = " + name + "\n");
    testing::internal::CaptureStdout();
    const OrvDraDPI dpi(enginePath(path));
    const std::string warnings = testing::internal::GetCapturedStdout();
    ASSERT_EQ(dpi.getError(), orvNoError) << name;
    EXPECT_EQ(dpi.params.highNormalTTC.y[1], 1.0f) << name;
    EXPECT_NE(warnings.find("names curve file " + name + " outside its folder; highNormalTTC stays as it was"),
              std::string::npos)
        << warnings;
  }
}

TEST(OrvDraDPI, ByteImageIsTheRecord) {
  OrvDraDPI dpi;
  ASSERT_EQ(dpi.byteSize(), 7288u);
  std::vector<std::uint8_t> bytes(7288);
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  // The image starts with maxValue in little-endian order: 0xFF and 0x0F make 0x0FFF, which is
  // 4095. The next two bytes are lowFixedPoint, so 0x10 and 0 below read back as 16.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x0F);
  EXPECT_EQ(bytes[64], 3);
  bytes[2] = 0x10, bytes[3] = 0;
  OrvDraDPI copy;
  ASSERT_EQ(copy.initializeFromBytes(bytes.data()), orvNoError);
  EXPECT_EQ(copy.params.lowFixedPoint, 16);
  // A null pointer gives the same error in both directions, and the record read earlier must
  // survive the failed call, as the check after the loop shows.
  for (const OrvErrorPtr &error : {dpi.copyToBytes(nullptr), copy.initializeFromBytes(nullptr)}) {
    ASSERT_NE(error, orvNoError);
    EXPECT_EQ(error->getCode(), 105u);
    EXPECT_NE(messageOf(error).find("pBytes parameter is NULL"), std::string::npos);
  }
  EXPECT_EQ(copy.params.lowFixedPoint, 16);
  // The caller owns the clone, so it goes straight into a unique_ptr. Printing it through the base
  // type must still give the DRA record, including the changed fixed point.
  std::unique_ptr<OrvDPI> clone(copy.clone());
  std::ostringstream out;
  clone->print(out);
  EXPECT_EQ(out.str().rfind("OrvDraDPI:\nOrvDraParams:\n  maxValue = 4095\n  lowFixedPoint = 16\n", 0), 0u);
}

}  // namespace orv_dra_dpi_test
