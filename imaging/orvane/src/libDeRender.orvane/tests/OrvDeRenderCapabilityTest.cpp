// The de-render and re-render capabilities: their parameter files, keys,
// installation, profile choice, analysis, application and export.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "OrvDeRenderCapability.h"
#include "OrvReRenderCapability.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvNoError.h"

namespace orv_de_render_capability_test {

// An RGB device link that maps each band through its own curve.
void writeLink(const std::filesystem::path &path) {
  std::filesystem::create_directories(path.parent_path());
  // Gamma 0.5 lifts a band, 2.0 darkens it and 1.0 leaves it alone, so swapped bands would show in
  // the result.
  cmsToneCurve *curves[3] = {cmsBuildGamma(nullptr, 0.5), cmsBuildGamma(nullptr, 2.0), cmsBuildGamma(nullptr, 1.0)};
  cmsHPROFILE link = cmsCreateLinearizationDeviceLink(cmsSigRgbData, curves);
  cmsFreeToneCurveTriple(curves);
  // ASSERT_TRUE returns from the enclosing function when it fails, which is why this helper must
  // return void.
  ASSERT_TRUE(cmsSaveProfileToFile(link, path.string().c_str()));
  cmsCloseProfile(link);
}

// Starts each test with a working link.icc in the parameter folder and no process-wide transform.
// Those transforms outlive a test, and while one is held `instance` ignores the path it is given,
// so without the releases a test would run on the profile of the one before it.
class OrvDeRenderCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvDeRenderCapabilityTest() : OrvSceneOfOrderFixture("deRender") {}
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    OrvDeRender::releaseInstance();
    OrvReRender::releaseInstance();
    writeLink(folder() / "link.icc");
  }
  void TearDown() override {
    OrvDeRender::releaseInstance();
    OrvReRender::releaseInstance();
    OrvSceneOfOrderFixture::TearDown();
  }
  // The folder as the file system sees it. Error texts and stored profile names carry the engine's
  // spelling from enginePath instead, so the two must not be mixed in expectations.
  std::filesystem::path folder() const { return dir.path() / "install" / "dataPathItems" / "deRender"; }
  // The engine's form of a file's path in the parameter folder.
  std::string enginePath(const std::string &name) const { return orvParameterFolder("deRender") + name; }
  static std::string failure(const OrvErrorPtr &error) { return messageOf(error); }
};

// Constructing the object from a path both reads the file and tries its transform, so getError
// reports text that cannot be accepted as 301 and a profile that cannot be loaded as 401. The size
// limit is 1024 bytes, inclusive.
TEST_F(OrvDeRenderCapabilityTest, ParameterFileSizesAndLines) {
  const std::string head = "key = deRender-sized\nprofile = link.icc\n";
  // Comment lines (each within the 255 characters of a line) up to 1024.
  std::string fill;
  while (head.size() + fill.size() + 101 <= 1024) fill += "#" + std::string(99, 'x') + "\n";
  // The last comment line takes up the remainder. The head is 40 bytes and nine lines of 101 bring
  // it to 949, so this line is a '#', 73 x's and a newline: 75 bytes, 1024 in all.
  fill += "#" + std::string(1024 - head.size() - fill.size() - 2, 'x') + "\n";
  ASSERT_EQ(head.size() + fill.size(), 1024u);
  install("exact.dpi", head + fill);
  // One byte over the limit, and that byte is a bare newline, so nothing but the size can be the
  // reason for refusal.
  install("over.dpi", head + fill + "\n");
  install("empty.dpi", "");
  install("capital.dpi", "Profile = link.icc\n");
  install("joined.dpi", "# comment\nkey=deRender-x\n");
  // Two ways for a profile to leave the parameter folder: a step up to the parent, here with a
  // backslash, and a path from the root.
  install("outside.dpi", "profile = ..\\elsewhere.icc\n");
  install("rooted.dpi", "profile = /etc/passwd\n");

  const OrvDeRenderDpi exact(enginePath("exact.dpi"));
  EXPECT_EQ(exact.getError(), orvNoError) << failure(exact.getError());
  EXPECT_EQ(exact.dpiKey, "deRender-sized");
  // The profile is kept joined to the parameter folder, not as the file wrote it.
  EXPECT_EQ(exact.profile, enginePath("link.icc"));

  struct Case {
    const char *file;
    std::uint32_t code;
    std::string message;
  };
  const std::string read = "Function: OrvDeRenderDpi::readAscii: ";
  const Case cases[] = {
      {"over.dpi", 301, read + "The mapping DPI file, '" + enginePath("over.dpi") + "', is too large."},
      {"empty.dpi", 301, read + "Can't read '" + enginePath("empty.dpi") + "'."},
      {"missing.dpi", 301, read + "Can't open '" + enginePath("missing.dpi") + "'."},
      {"joined.dpi", 301,
       read + "Error on line 2 in '" + enginePath("joined.dpi") + "'. Format is not 'paramName = paramValue'"},
      {"outside.dpi", 301,
       read + "Error on line 1 in '" + enginePath("outside.dpi") +
           "'. The profile must name a file in the parameter folder."},
      {"rooted.dpi", 301,
       read + "Error on line 1 in '" + enginePath("rooted.dpi") +
           "'. The profile must name a file in the parameter folder."},
  };
  for (const Case &one : cases) {
    // The accepted file above has made the process-wide transform. Dropping it keeps an object
    // made earlier from influencing a case.
    OrvDeRender::releaseInstance();
    const OrvDeRenderDpi dpi(enginePath(one.file));
    ASSERT_NE(dpi.getError(), orvNoError) << one.file;
    EXPECT_EQ(dpi.getError()->getCode(), one.code) << one.file;
    EXPECT_EQ(failure(dpi.getError()), one.message) << one.file;
  }
  // "Profile" is not "profile": no profile, so no transform can be made.
  OrvDeRender::releaseInstance();
  // A name that is not recognised is skipped without an error, so the fault surfaces only when the
  // empty path is loaded. That needs no transform to be held, since `instance` would otherwise
  // hand it over and never look at the path.
  const OrvDeRenderDpi capital(enginePath("capital.dpi"));
  EXPECT_EQ(capital.profile, "");
  ASSERT_NE(capital.getError(), orvNoError);
  EXPECT_EQ(capital.getError()->getCode(), 401u);
}

TEST_F(OrvDeRenderCapabilityTest, LaterLinesWinAndOverlongLinesGoOnAsTheNext) {
  // The second key replaces the first, while the unknown name, the blank line and the starred line
  // pass without an error. The 255 y's fill one line to its limit, so the text behind them is read
  // as a line of its own and still sets the profile.
  install("lines.dpi", "key = deRender-one\nversion = 1\nother = ignored\n\n*starred\nkey = deRender-two\n" +
                           std::string(255, 'y') + "profile = link.icc\n");
  const OrvDeRenderDpi dpi(enginePath("lines.dpi"));
  ASSERT_EQ(dpi.getError(), orvNoError) << failure(dpi.getError());
  EXPECT_EQ(dpi.dpiKey, "deRender-two");
  EXPECT_EQ(dpi.version, "1");
  EXPECT_EQ(dpi.profile, enginePath("link.icc"));
}

TEST_F(OrvDeRenderCapabilityTest, ByteImageAndDump) {
  OrvDeRenderDpi dpi;
  dpi.dpiKey = "deRender-k";
  dpi.version = "7";
  dpi.profile = "p.icc";
  // Each string takes its length and a terminating zero: 10 + 1 + 5 characters and three zeros
  // make 19 bytes.
  ASSERT_EQ(dpi.byteSize(), 10u + 1 + 5 + 3);
  // Filled with '?' so that a terminator copyToBytes failed to write would show up in the
  // comparison.
  std::vector<char> bytes(dpi.byteSize(), '?');
  ASSERT_EQ(dpi.copyToBytes(bytes.data()), orvNoError);
  // The length is passed because the literal contains zeros. It is split before the 7 because
  // "\07" would be read as one octal escape.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("deRender-k\0" "7\0" "p.icc\0", 19));
  OrvDeRenderDpi back;
  // No size is passed, so the terminators alone mark where the three strings end.
  ASSERT_EQ(back.initializeFromBytes(bytes.data()), orvNoError);
  EXPECT_EQ(back.dpiKey, "deRender-k");
  EXPECT_EQ(back.version, "7");
  EXPECT_EQ(back.profile, "p.icc");
  EXPECT_EQ(failure(back.copyToBytes(nullptr)), "Function: OrvDeRenderDpi::copyToBytes: pBytes parameter is NULL");
  EXPECT_EQ(failure(back.initializeFromBytes(nullptr)),
            "Function: OrvDeRenderDpi::initializeFromBytes: pBytes parameter is NULL");
  std::ostringstream text;
  back.print(text);
  EXPECT_EQ(text.str(), "# OrvDeRenderDpi:\nkey = deRender-k\nversion = 7\nOrvDeRenderParams:\n profile = p.icc\n");
  // The re-render dump heads its parameters "ReRenderParams", without the "Orv" of the de-render
  // one, and an empty value still leaves the space after '='.
  OrvReRenderDpi twin;
  twin.profile = "q";
  std::ostringstream twinText;
  twin.print(twinText);
  EXPECT_EQ(twinText.str(), "# OrvReRenderDpi:\nkey = \nversion = \nReRenderParams:\n profile = q\n");
}

TEST_F(OrvDeRenderCapabilityTest, InitializeInstallsEveryFileUnderItsKey) {
  // With no key line, the file name itself, extension included, becomes the key.
  install("deRender-default.dpi", "profile = link.icc\n");
  // The prefix may stand inside the key, and the entry is stored under the whole text, "x-"
  // included.
  install("b.dpi", "key = x-deRender-keyed\nprofile = link.icc\n");
  install("c.dpi", "key = x-deRender-keyed\nversion = later\nprofile = link.icc\n");
  // Neither name ends in the lower-case ".dpi", so both must be passed over. If this one were
  // read, its text would fail as a badly formed line.
  install("notes.DPI", "this is not read\n");
  install("readme.txt", "nor this\n");
  ASSERT_EQ(OrvDeRenderCapability::initialize(), orvNoError);
  OrvDeRenderDpi stored;
  ASSERT_EQ(cache->getByKey("deRender-default.dpi", stored), orvNoError);
  EXPECT_EQ(stored.profile, enginePath("link.icc"));
  ASSERT_EQ(cache->getByKey("x-deRender-keyed", stored), orvNoError);
  EXPECT_EQ(stored.version, "later") << "the later file in listing order replaces the earlier";
  DroskSmartPtr<OrvDeRender> transform;
  // An empty path cannot load a profile, so success here means that initialize left an object
  // behind.
  ASSERT_EQ(OrvDeRender::instance(transform, ""), orvNoError) << "the first file made the transform";
  EXPECT_TRUE(transform->getXform()->isValid());
}

TEST_F(OrvDeRenderCapabilityTest, InitializeRefusals) {
  // The profile is good and only the key is at fault: neither "nothing-here" nor anything in it is
  // the required prefix.
  install("a.dpi", "key = nothing-here\nprofile = link.icc\n");
  const OrvErrorPtr unkeyed = OrvDeRenderCapability::initialize();
  ASSERT_NE(unkeyed, orvNoError);
  const std::string message = unkeyed->getMessage();
  EXPECT_NE(message.find("Couldn't find 'deRender-' prefix in DPI key 'nothing-here'."), std::string::npos)
      << message;
  EXPECT_NE(message.find("OrvDeRenderCapability::initialize"), std::string::npos) << message;
  std::filesystem::remove(folder() / "a.dpi");

  install("deRender-bad.dpi", "Profile = link.icc\n");
  // The file tried before named a loadable profile. A transform held from it would be handed out
  // again and hide the failure expected next.
  OrvDeRender::releaseInstance();
  const OrvErrorPtr unreadable = OrvDeRenderCapability::initialize();
  ASSERT_NE(unreadable, orvNoError);
  EXPECT_EQ(unreadable->getCode(), 401u) << "a file whose transform fails is refused";

  // The install folder is a global that the accessor returns by reference, so it can be emptied
  // and then pointed at a folder that does not exist. The whole text is compared, so its spelling
  // must stay in step with the source.
  orvInstallFolder().clear();
  EXPECT_EQ(failure(OrvDeRenderCapability::initialize()),
            "Function: OrvDeRenderCapabilty::initialize: Can't find install directory!");
  orvInstallFolder() = (dir.path() / "nowhere").string();
  EXPECT_EQ(failure(OrvReRenderCapability::initialize()),
            "Function: OrvReRenderCapabilty::initialize: Can't open install directory!");

  OrvDeRenderDpi dpi;
  // The cache is taken away for this one call and put back straight after it, to show that
  // installDpi checks for it and returns an error.
  orvEngineCache = nullptr;
  EXPECT_EQ(failure(OrvDeRenderCapabilityImpl::installDpi(dpi, "deRender-x", "f.dpi")),
            "Function: OrvDeRenderCapability::installDpi: Orvane cache does not exist.");
  orvEngineCache = cache;
  std::string key;
  // The key starts where the prefix is found, so the leading "my-" is dropped.
  ASSERT_EQ(OrvDeRenderCapabilityImpl::generateKey("my-deRender-default.dpi", key), orvNoError);
  EXPECT_EQ(key, "deRender-default.dpi");
}

TEST_F(OrvDeRenderCapabilityTest, AcquireTakesTheDefaultFilesProfile) {
  DroskSmartPtr<OrvDeRenderCapability> capability;
  // Nothing has been installed yet, so there is no default file to supply a profile and the
  // capability is refused with 105. The same call succeeds below once initialize has filled the
  // cache.
  const OrvErrorPtr none = OrvDeRenderCapability::acquire(frame, "derender", capability);
  ASSERT_NE(none, orvNoError);
  EXPECT_EQ(none->getCode(), 105u);
  EXPECT_NE(std::string(none->getMessage()).find("must specify a profile filename"), std::string::npos);

  install("deRender-default.dpi", "profile = link.icc\n");
  ASSERT_EQ(OrvDeRenderCapability::initialize(), orvNoError);
  ASSERT_EQ(OrvDeRenderCapability::acquire(frame, "derender", capability), orvNoError);
  std::string profile;
  ASSERT_EQ(capability->getProfileFileName(profile), orvNoError);
  EXPECT_EQ(profile, enginePath("link.icc"));
  std::ostringstream text;
  capability->print(text);
  // No line break separates the class name from "Version" in the first line of the dump.
  EXPECT_EQ(text.str(), "#Begin OrvDeRenderCapabilityVersion = 03.01\nOrvDeRenderParams:\n profile = " +
                            enginePath("link.icc") + "\n#End OrvDeRenderCapability\n");

  // A null profile name sends the constructor to the cache for the default. The cache is missing
  // only while the object is built: the error is stored in the object and can be read after the
  // cache is back.
  orvEngineCache = nullptr;
  OrvReRenderCapability noCache(frame, "rerender", nullptr);
  orvEngineCache = cache;
  EXPECT_EQ(failure(noCache.getError()),
            "Function: OrvReRenderCapabilityImpl::OrvReRenderCapabilityImpl: Orvane cache does not exist.");
  std::ostringstream broken;
  // A capability in error prints its heading and "Error!", with no parameters and no closing line.
  noCache.print(broken);
  EXPECT_EQ(broken.str(), "#Begin OrvReRenderCapabilityVersion = 03.01\nError!\n");
}

TEST_F(OrvDeRenderCapabilityTest, ExportPacksTheProfileOperand) {
  const std::string profile = enginePath("link.icc");
  // Naming the profile outright means that no default file has to be installed for this test.
  OrvReRenderCapability capability(frame, "rerender", &profile);
  ASSERT_EQ(capability.getError(), orvNoError);
  OrvCapabilityParameterPackPtr pack;
  ASSERT_EQ(capability.exportPack(pack), orvNoError);
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->getName(), "reRender");
  ASSERT_EQ(pack->getNumberOfOperands(), 1);
  OrvOperandPtr first;
  ASSERT_EQ(pack->getNthOperand(0, first), orvNoError);
  // The pack hands out operands by their base type, so the cast is what shows that a re-render
  // operand was packed.
  auto *operand = dynamic_cast<OrvReRenderOperand *>(first.get());
  ASSERT_NE(operand, nullptr);
  EXPECT_EQ(operand->profile, profile);
  // The type number tells the two operands apart: the de-render one answers 819.
  EXPECT_EQ(operand->getType(), 820);
}

// A planar image in place, and a pixel-interleaved one whose result comes
// back in its own layout: both the same as the transform itself gives.
TEST_F(OrvDeRenderCapabilityTest, AnalyzeChecksAndApplyConverts) {
  const std::string profile = enginePath("link.icc");
  OrvDeRenderCapability capability(frame, "derender", &profile);
  ASSERT_EQ(capability.analyze(frame), orvNoError);
  EXPECT_TRUE(capability.isAnalysisComplete);

  const std::int32_t width = 5, height = 3, plane = width * height;
  std::vector<orvPixel_t> planar(plane * 3);
  // Steps of 263 wrapped at 4096 spread the samples over the 12-bit range: index 15 gives 3945 and
  // index 16 gives 112.
  for (std::int32_t i = 0; i < plane * 3; ++i) planar[i] = static_cast<orvPixel_t>((i * 263) % 4096);
  std::vector<orvPixel_t> interleaved(plane * 3);
  // The same picture in the other order. With 15 pixels in a plane, band 1 of pixel 2 is
  // planar[17] and interleaved[7].
  for (std::int32_t i = 0; i < plane; ++i)
    for (std::int32_t b = 0; b < 3; ++b) interleaved[i * 3 + b] = planar[b * plane + i];
  // Kept because the conversion in place overwrites `planar`.
  const std::vector<orvPixel_t> original = planar;

  OrvImageData planarImage;
  planarImage.layout = ORV_BAND_INTERLEAVED;
  planarImage.packing = ORV_SINGLE_16;
  planarImage.width = width;
  planarImage.height = height;
  planarImage.nBands = 3;
  planarImage.bitsPerPixel = 12;
  planarImage.image = planar.data();
  ASSERT_EQ(capability.apply(planarImage, planarImage), orvNoError);
  // Without this check, an apply that did nothing would pass the comparison of the two layouts
  // below.
  EXPECT_NE(planar, original);

  OrvImageData pixelImage = planarImage;
  pixelImage.layout = ORV_PIXEL_INTERLEAVED;
  // The copied record still points at the planar samples, which would otherwise be converted a
  // second time.
  pixelImage.image = interleaved.data();
  ASSERT_EQ(capability.apply(pixelImage, pixelImage), orvNoError);
  for (std::int32_t i = 0; i < plane; ++i)
    for (std::int32_t b = 0; b < 3; ++b) ASSERT_EQ(interleaved[i * 3 + b], planar[b * plane + i]) << i << " " << b;

  OrvDeRenderCapability unnamed(frame, "derender", nullptr);
  const std::string empty;
  // A name that is given but empty is refused by the constructor. analyze then reports the missing
  // name as well and leaves the analysis unmarked.
  OrvDeRenderCapability emptyName(frame, "derender", &empty);
  ASSERT_NE(emptyName.getError(), orvNoError);
  EXPECT_EQ(failure(emptyName.analyze(frame)).find("must specify a profile filename") != std::string::npos, true);
  EXPECT_FALSE(emptyName.isAnalysisComplete);
}

}  // namespace orv_de_render_capability_test

namespace orv_de_render_capability_test {

// The authored folders: the default files install, and their profiles
// take the sRGB encoding to the engine's log exposure encoding and back.
TEST_F(OrvDeRenderCapabilityTest, TheShippedFilesInstall) {
  const std::filesystem::path shipped(KORVEL_ORVANE_PARAMETERS);
  // A profile must lie in the parameter folder, so the default file and the profile go there
  // together.
  for (const char *name : {"deRender-default.dpi", "sRGB-to-ERIMM.icc"})
    std::filesystem::copy_file(shipped / "deRender" / name, folder() / name,
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(OrvDeRenderCapability::initialize(), orvNoError);
  DroskSmartPtr<OrvDeRenderCapability> capability;
  ASSERT_EQ(OrvDeRenderCapability::acquire(frame, "derender", capability), orvNoError);
  // Three pixels, black, middle and white, repeated for each of the three planes, which makes them
  // neutral. 2048 of 4095 stands for sRGB 0.5.
  std::vector<orvPixel_t> samples = {0, 2048, 4095, 0, 2048, 4095, 0, 2048, 4095};
  OrvImageData image;
  image.layout = ORV_BAND_INTERLEAVED;
  image.packing = ORV_SINGLE_16;
  image.width = 3;
  image.height = 1;
  image.nBands = 3;
  image.bitsPerPixel = 12;
  image.image = samples.data();
  ASSERT_EQ(capability->apply(image, image), orvNoError);
  // sRGB 0.5 is linear 0.214; the encoding spans exposures 0.001 to 316.2
  // over 5.5 decades, so 0.214 lands at 4095 x (log 0.214 + 3) / 5.5 and
  // sRGB white at 4095 x 3 / 5.5: the link, not the colour library, says
  // where white goes.
  const double decades = std::log10(316.2) + 3.0;
  // The middle pixel is expected near 1735 and white near 2234, both within 3 codes. Black lies
  // below the lowest exposure of the encoding, so it must land on exactly 0.
  for (int band = 0; band < 3; ++band) {
    EXPECT_EQ(samples[band * 3], 0);
    EXPECT_NEAR(samples[band * 3 + 1], 4095 * (std::log10(0.21404) + 3.0) / decades, 3);
    EXPECT_NEAR(samples[band * 3 + 2], 4095 * 3.0 / decades, 3);
  }

  const std::filesystem::path reFolder = dir.path() / "install" / "dataPathItems" / "reRender";
  // The fixture creates only the de-render folder, so this one has to be made before the files are
  // copied.
  std::filesystem::create_directories(reFolder);
  for (const char *name : {"reRender-default.dpi", "ERIMM-to-sRGB.icc"})
    std::filesystem::copy_file(shipped / "reRender" / name, reFolder / name);
  ASSERT_EQ(OrvReRenderCapability::initialize(), orvNoError);
  DroskSmartPtr<OrvReRender> reRender;
  // As the fixture released this transform at the start, an empty path can succeed only if
  // initialize has made it since.
  ASSERT_EQ(OrvReRender::instance(reRender, ""), orvNoError);
  EXPECT_TRUE(reRender->getXform()->isValid());
}

}  // namespace orv_de_render_capability_test
