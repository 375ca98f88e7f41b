// The Pnr parameter file: every name it reads (in any case, with its
// aliases), the sigma line's rules, the profile path beside the file, the
// lines it refuses, and the byte image the cache keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OrvPnrDPI.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

TEST(OrvPnrDPI, ReadsEveryNameInAnyCase) {
  korvel::testing::TempDir dir;
  // Several names are aliases: noisescale sets scaleFactor, rdiptriagethreshold sets
  // doraTriageThreshold, sigmabands sets nSigmaBands and scrubbingscalefactor sets scrScaleFac.
  // The name noisetable is accepted although the record has no field for it.
  OrvPnrDPI dpi(dir.write("film.dpi", "# comment\n*\n\nKey = pnr-film\nversion = 2.0\nmaxHighStopExposure = 3.5\n"
                                      "minhighstopexposure = -2.5\nMINLOWSTOPEXPOSURE = -3\nmaxlowstopexposure = -9\n"
                                      "windowsize = 7\nnumpyrlevels = 258\nnumskiplevels = 1\nnoisescale = 2\n"
                                      "pyrnoisefactor = 1.5\nrdiptriagethreshold = 0.5\nsigmabands = 2\n"
                                      "defaultsigma = 10, 20,30\nmode = 1\nnodes3dlut = 33\nlumfactor = 0.5\n"
                                      "chrfactor = 0.25\nscrubbingscalefactor = 3\nprofilepath = scrub.icc\n"
                                      "noisetable = ignored\nwindowSize=99\n")
                    .string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  const OrvPnrParams &p = dpi.params;
  EXPECT_EQ(dpi.getKey(), "pnr-film");
  EXPECT_EQ(p.version, "2.0");
  EXPECT_EQ(p.maxHighStopExposure, 3.5f);
  EXPECT_EQ(p.minHighStopExposure, -2.5f);
  EXPECT_EQ(p.minLowStopExposure, -3.0f);
  EXPECT_EQ(p.maxLowStopExposure, -9.0f);
  EXPECT_EQ(p.windowSize, 7);  // the line without blanks around "=" is passed over
  EXPECT_EQ(p.numPyrLevels, 2);  // the low byte of 258
  EXPECT_EQ(p.numSkipLevels, 1);
  EXPECT_EQ(p.scaleFactor, 2.0f);
  EXPECT_EQ(p.pyrNoiseFactor, 1.5f);
  EXPECT_EQ(p.doraTriageThreshold, 0.5);
  EXPECT_EQ(p.nSigmaBands, 2);
  // Two bands: two sigmas read, the third kept.
  EXPECT_EQ(std::vector<float>(p.aDefaultSigma, p.aDefaultSigma + 3), (std::vector<float>{10, 20, 55}));
  EXPECT_EQ(p.mode, 1);
  EXPECT_EQ(p.nodes3DLut, 33);
  EXPECT_EQ(p.lumFactor, 0.5f);
  EXPECT_EQ(p.chrFactor, 0.25f);
  EXPECT_EQ(p.scrScaleFac, 3.0f);
  EXPECT_EQ(p.profilePath, "scrub.icc");  // a path without a backslash has no folder

  // The record has room for three sigmas, so of five values the last two are dropped without an
  // error. Blanks separate values as well as commas do.
  OrvPnrDPI five(dir.write("five.dpi", "nsigmabands = 5\nadefaultsigma = 1 2 3 4 5\n").string());
  ASSERT_TRUE(five.getError() == orvNoError);
  EXPECT_EQ(std::vector<float>(five.params.aDefaultSigma, five.params.aDefaultSigma + 3),
            (std::vector<float>{1, 2, 3}));
  // The folder is kept up to the last backslash and the profile's name put after it.
  EXPECT_EQ(OrvPnrDPI::profilePathBeside("D:\\data\\pnr\\film.dpi", "scrub.icc"), "D:\\data\\pnr\\scrub.icc");
}

TEST(OrvPnrDPI, RefusedLinesNameTheirLine) {
  korvel::testing::TempDir dir;
  struct Case {
    const char *what;
    std::string text;
    int line;
  };
  // In the first row the band count is still the default 3 when the sigma line is read, so two
  // values are too few; the count that would fit them comes one line late. In the second, a count
  // of 0 leaves nothing to read.
  const std::vector<Case> cases = {
      {"sigmas before the band count", "key = a\ndefaultsigma = 10, 20\nnsigmabands = 2\n", 2},
      {"no bands", "nsigmabands = 0\ndefaultsigma = 10\n", 2},
      {"a sigma that is no number", "nsigmabands = 3\ndefaultsigma = 10 x\n", 2},
      {"unknown name", "# c\nwindowsize = 5\nradius = 3\n", 3},
      {"value that does not scan", "scalefactor = big\n", 1},
      {"integer past 64 bits", "mode = 99999999999999999999\n", 1},
      // A line too long to read would cut the file short: refused.
      {"overlong line", "key = a\n" + std::string(256, '#') + "\nwindowsize = 9\n", 2},
  };
  for (const Case &c : cases) {
    // Every round rewrites the same file; its path is part of the expected message.
    const std::string path = dir.write("bad.dpi", c.text).string();
    const OrvPnrDPI dpi(path);
    ASSERT_FALSE(dpi.getError() == orvNoError) << c.what;
    EXPECT_EQ(dpi.getError()->getCode(), 301u) << c.what;
    EXPECT_EQ(orvInnermostMessage(dpi.getError()),
              "Error on line " + std::to_string(c.line) + " in '" + path + "'.")
        << c.what;
  }
  // A line of 255 characters still reads.
  OrvPnrDPI longest(dir.write("ok.dpi", std::string(255, '#') + "\nwindowsize = 9\n").string());
  // Together with the refused 256 characters this pins the limit, and the window size shows that
  // reading went on after the long line.
  EXPECT_TRUE(longest.getError() == orvNoError);
  EXPECT_EQ(longest.params.windowSize, 9);
  const std::string missing = (dir / "none.dpi").string();
  EXPECT_EQ(orvInnermostMessage(OrvPnrDPI(missing).getError()), "Can't open '" + missing + "'.");
}

TEST(OrvPnrDPI, ByteImageKeepsEveryFieldButTheThreshold) {
  OrvPnrDPI empty;
  // With empty texts the image is 58 bytes of numbers and one terminator for each of the three
  // strings: 58 + 3 = 61.
  EXPECT_EQ(empty.byteSize(), 61u);

  OrvPnrDPI dpi;
  OrvPnrParams &p = dpi.params;
  p.key = "k";
  p.version = "v2";
  p.profilePath = "C:\\p.icc";
  p.minHighStopExposure = -1.5f;
  p.maxLowStopExposure = 2.5f;
  p.windowSize = -7;
  p.numPyrLevels = 4;
  p.numSkipLevels = 2;
  p.scaleFactor = 1.25f;
  p.nSigmaBands = 2;
  p.aDefaultSigma[1] = 9.5f;
  p.mode = 65535;  // travels as its low 16 bits
  p.nodes3DLut = 9;
  p.chrFactor = 0.5f;
  p.scrScaleFac = 4.0f;
  p.doraTriageThreshold = 0.9;
  ASSERT_EQ(dpi.byteSize(), 1u + 2u + 8u + 61u);
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  std::int16_t window = 0;
  // The key "k" and version "v2" take 2 + 3 = 5 bytes with their terminators, and the four
  // exposure limits take 16 more. The window size thus starts at byte 21, an odd offset, which is
  // why it is copied out instead of read through a pointer.
  std::memcpy(&window, bytes.data() + 5 + 16, 2);
  EXPECT_EQ(window, -7);
  // The path follows the 58 bytes of numbers and ends with its own terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.data()) + 5 + 58), "C:\\p.icc");

  OrvPnrDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  OrvPnrParams expected = p;
  // The low 16 bits of 65535 are all ones, which read back as a signed number give -1.
  expected.mode = -1;
  // The image leaves the threshold out, so the 0.9 is lost and the new object keeps its default.
  // The printed texts cannot show this, hence the separate check below.
  expected.doraTriageThreshold = 0.398;
  std::ostringstream a, b;
  a << expected;
  b << back.params;
  EXPECT_EQ(b.str(), a.str());
  EXPECT_EQ(back.params.doraTriageThreshold, 0.398);
  EXPECT_EQ(back.params.chrFactor, 0.5f);

  EXPECT_EQ(orvInnermostMessage(dpi.copyToBytes(nullptr)), "pBytes parameter is NULL");
  // The refused call leaves the earlier content in place, as the key printed below shows.
  EXPECT_EQ(orvInnermostMessage(back.initializeFromBytes(nullptr)), "pBytes parameter is NULL");
  std::ostringstream text;
  back.print(text);
  EXPECT_EQ(text.str().rfind("OrvPnrDPI:\nkey = k\nversion = v2\nOrvPnrParams:\n", 0), 0u);
  EXPECT_EQ(text.str().substr(text.str().size() - 2), "\n\n");
}
