// The JPEG deblocking capability: its parameter file and byte image, the
// file it takes per scene, the size of the scene's images, the decision by
// compression level and size, the "JpegDeblock" pack, and the facade with
// its folder scan.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "OrvJpegDeblockCapability.h"
#include "OrvJpegDeblockCapabilityImpl.h"
#include "OrvJpegDeblockDPI.h"
#include "OrvJpegDeblockOperand.h"
#include "OrvSceneOfOrderFixture.h"
#include "orvInnermostMessage.h"
#include "orvNoError.h"
#include "temp_dir.h"

namespace orv_jpeg_deblock_test {

// The fixture supplies the scene `frame`, the cache and install(); the helpers here fill the
// scene's context and the cache, so that a test can set just the input it is about.
class OrvJpegDeblockCapabilityTest : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvJpegDeblockCapabilityTest() : OrvSceneOfOrderFixture("jpegDeblock") {}
  // The stored size is that of T, so the type named at the call matters: put<std::int16_t> and
  // put<double> store values that the 4-byte reads refuse. Tests rely on a later put under the
  // same name replacing the earlier value.
  template <class T>
  void put(const std::string &name, T value) {
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    context->insert(name, sizeof value, &value, true);
  }
  // A record whose gradient threshold tells which file it came from.
  void cacheRecord(const std::string &key, std::int32_t marker) {
    OrvJpegDeblockDPI dpi;
    dpi.params.gradDirThresh = marker;
    OrvCacheToken token = OrvInvalidToken;
    // An ASSERT in a void helper leaves only the helper; the calling test runs on.
    ASSERT_TRUE(cache->putByKey(token, key, dpi) == orvNoError);
  }
  // Only the size is set, since collectData() reads nothing else of an image.
  static OrvImageData image(std::int32_t width, std::int32_t height) {
    OrvImageData record;
    record.width = width;
    record.height = height;
    return record;
  }
};

// The record has no equality operator, so tests compare the printed text. Floats print with the
// stream's default six digits, and smaller differences do not show.
std::string printed(OrvDPI &dpi) {
  std::ostringstream text;
  dpi.print(text);
  return text.str();
}

}  // namespace orv_jpeg_deblock_test

using namespace orv_jpeg_deblock_test;

TEST(OrvJpegDeblockDPI, ReadsExactNamesAndPassesOverTheRest) {
  korvel::testing::TempDir dir;
  // One file covers the ways a line is taken or passed over. A field that still shows its default
  // afterwards was left alone by its line.
  OrvJpegDeblockDPI dpi(dir.write("orvane-jpegDeblock-a.dpi",
                                  "# comment\n* star\n\ngradDirThresh = 12\nblockMeanThresh = 48.5\n"
                                  "lowDetailThresh = 3.25\ncompThreshOne = 6\nGradDirThresh = 99\n"
                                  "compThreshTwo = many\ncompThreshThree=1\ncompThreshFour = +21.5\n"
                                  "compThreshFive = 26x\nunknown = 4\ncompThreshSix = -1e1\n")
                            .string());
  ASSERT_TRUE(dpi.getError() == orvNoError) << orvInnermostMessage(dpi.getError());
  const OrvJpegDeblockParams &p = dpi.params;
  EXPECT_EQ(p.gradDirThresh, 12);  // the capital G line is another name
  EXPECT_EQ(p.blockMeanThresh, 48.5f);
  EXPECT_EQ(p.lowDetailThresh, 3.25f);
  EXPECT_EQ(p.compThreshOne, 6.0f);
  EXPECT_EQ(p.compThreshTwo, 10.0f);   // not a number: the default stays
  EXPECT_EQ(p.compThreshThree, 15.0f);  // glued to "=": one word, passed over
  // A leading plus sign is accepted.
  EXPECT_EQ(p.compThreshFour, 21.5f);
  EXPECT_EQ(p.compThreshFive, 26.0f);  // the leading number, as "%f" reads it
  // The exponent form is read too, and a negative value is kept as it stands: -1e1 is -10.
  EXPECT_EQ(p.compThreshSix, -10.0f);

  const std::string missing = (dir.path() / "none.dpi").string();
  // The constructor reports a missing file through its status and does not throw, so the object
  // can still be asked for its record, which holds the defaults.
  const OrvJpegDeblockDPI absent(missing);
  ASSERT_TRUE(absent.getError() != orvNoError);
  EXPECT_EQ(absent.getError()->getCode(), 301u);
  EXPECT_EQ(orvInnermostMessage(absent.getError()), "Can't open '" + missing + "'.");
  EXPECT_EQ(absent.params.gradDirThresh, 5);
}

TEST(OrvJpegDeblockDPI, DefaultsByteImageAndPrint) {
  OrvJpegDeblockDPI dpi;
  EXPECT_EQ(dpi.byteSize(), 36u);
  EXPECT_EQ(dpi.params.lowDetailThresh, 4.5521f);
  // The first and the last field are changed, so that both ends of the image can be checked, at
  // bytes 0 and 32.
  dpi.params.gradDirThresh = 17;
  dpi.params.compThreshSix = 31.5f;
  std::vector<unsigned char> bytes(dpi.byteSize());
  ASSERT_TRUE(dpi.copyToBytes(bytes.data()) == orvNoError);
  std::int32_t first = 0;
  float last = 0;
  std::memcpy(&first, bytes.data(), 4);
  std::memcpy(&last, bytes.data() + 32, 4);
  EXPECT_EQ(first, 17);
  EXPECT_EQ(last, 31.5f);
  OrvJpegDeblockDPI back;
  ASSERT_TRUE(back.initializeFromBytes(bytes.data()) == orvNoError);
  // Equal text after the round trip shows that writing and reading agree on the field order; the
  // literal that follows pins the values themselves.
  EXPECT_EQ(printed(back), printed(dpi));
  EXPECT_EQ(printed(dpi), "# OrvJpegDeblockDPI :\n# OrvJpegDeblockParams:\n  gradDirThresh = 17\n"
                          "  blockMeanThresh = 64\n  lowDetailThresh = 4.5521\n  compThreshOne = 7\n"
                          "  compThreshTwo = 10\n  compThreshThree = 15\n  compThreshFour = 20\n"
                          "  compThreshFive = 25\n  compThreshSix = 31.5\n");
  // Null is refused in both directions by the same helper; one check looks at its message, the
  // other at its code.
  EXPECT_EQ(orvInnermostMessage(back.initializeFromBytes(nullptr)), "pBytes parameter is NULL");
  EXPECT_EQ(dpi.copyToBytes(nullptr)->getCode(), 105u);
  // A clone keeps the record.
  std::unique_ptr<OrvDPI> copy(dpi.clone());
  EXPECT_EQ(printed(*copy), printed(dpi));
}

TEST(OrvJpegDeblockDPI, ShippedFilesHoldTheDefaults) {
  // These two files have to repeat the member defaults, so a change to a default in
  // OrvJpegDeblockParams needs the same change in both files.
  for (const char *name : {"orvane-jpegDeblock-default.dpi", "orvane-jpegDeblock-jpegDeblock.dpi"}) {
    OrvJpegDeblockDPI shipped((std::filesystem::path(KORVEL_SHIPPED_JPEG_DEBLOCK_FOLDER) / name).string());
    ASSERT_TRUE(shipped.getError() == orvNoError) << name;
    OrvJpegDeblockDPI defaults;
    EXPECT_EQ(printed(shipped), printed(defaults)) << name;
  }
}

TEST_F(OrvJpegDeblockCapabilityTest, ConstructionRefusals) {
  // Gives the code and innermost message of a fresh implementation, or 0 and an empty string on
  // success, so that a refusal compares as one pair.
  const auto messageOfNew = [](const OrvScenePtr &scene) {
    const OrvJpegDeblockCapabilityImpl impl(scene, nullptr);
    return std::make_pair(impl.getError() == orvNoError ? 0u : impl.getError()->getCode(),
                          impl.getError() == orvNoError ? std::string() : orvInnermostMessage(impl.getError()));
  };
  // A scene made by hand that belongs to no order: the constructor stops at
  // orvContextOfOrderScene(), before it looks for a source type.
  const OrvScenePtr loose(new OrvScene(2, OrvImageData(), OrvSceneContextPtr(new OrvSceneContext())));
  EXPECT_EQ(messageOfNew(loose), std::make_pair(1u, std::string("Scene does not belong to an order.")));
  EXPECT_EQ(messageOfNew(frame), std::make_pair(1u, std::string("Can't find 'sourceType' in scene context.")));
  put<std::int16_t>("sourceType", 8);  // stored with the wrong size
  EXPECT_EQ(messageOfNew(frame), std::make_pair(1u, std::string("Can't find 'sourceType' in scene context.")));
  // Now the word has its 4 bytes, so the constructor gets past it and reaches the cache check.
  put<std::int32_t>("sourceType", 8);
  // The engine's global pointer is taken away for one check and put back right after, as the next
  // construction needs it. The check in between is an EXPECT, so the pointer is restored even when
  // it fails.
  orvEngineCache = nullptr;
  EXPECT_EQ(messageOfNew(frame), std::make_pair(8u, std::string("Orvane cache does not exist.")));
  orvEngineCache = cache;
  EXPECT_EQ(messageOfNew(frame).first, 0u);
  // Given parameters need nothing of the scene.
  OrvJpegDeblockParams given;
  given.compThreshOne = 1.5f;
  // A null scene shows that the record is copied before the scene, its context or the cache is
  // asked for anything.
  const OrvJpegDeblockCapabilityImpl made(OrvScenePtr(), &given);
  EXPECT_TRUE(made.getError() == orvNoError);
  EXPECT_EQ(made.params.compThreshOne, 1.5f);
}

TEST_F(OrvJpegDeblockCapabilityTest, ParameterFileBySourceType) {
  // Builds a new implementation on each call, because the record is chosen once, in the
  // constructor. The gradDirThresh that comes back names the record that was taken.
  const auto markerFor = [&](std::int32_t sourceType) {
    put<std::int32_t>("sourceType", sourceType);
    return OrvJpegDeblockCapabilityImpl(frame, nullptr).params.gradDirThresh;
  };
  EXPECT_EQ(markerFor(8), 5) << "nothing cached: the defaults";
  // With only the fallback key cached, both source types reach it as their second choice.
  cacheRecord("jpegDeblock-default", 20);
  EXPECT_EQ(markerFor(8), 20);
  EXPECT_EQ(markerFor(5), 20);
  // Type 8 now finds its first key. Type 5 does not ask for that key and stays at 20.
  cacheRecord("jpegDeblock-jpegDeblock", 30);
  EXPECT_EQ(markerFor(8), 30);
  EXPECT_EQ(markerFor(5), 20);
  // With the capital J this is the first key for source types other than 8, so type 5 moves from
  // 20 to 40.
  cacheRecord("JpegDeblock-default", 40);
  EXPECT_EQ(markerFor(5), 40);
}

TEST_F(OrvJpegDeblockCapabilityTest, LargestImageDecidesTheThreshold) {
  put<std::int32_t>("sourceType", 8);
  // width and height are the size expected in results, not an input.
  struct Case {
    std::vector<std::pair<std::int32_t, std::int32_t>> images;
    float level;  // below 0: none stored
    bool deblocked;
    std::int32_t width, height;
  };
  // The cases sit on both sides of the limits. 512 with 7.0 and 7.01 shows that the level must lie
  // strictly above the threshold; 3072 and 3073 show that a size bound is inclusive: at level 25.5
  // the first is held against 25 and deblocked, the second against 30 and not.
  const Case cases[] = {
      {{{512, 400}}, 7.0f, false, 512, 400},
      {{{512, 400}}, 7.01f, true, 512, 400},
      {{{513, 400}}, 9.9f, false, 513, 400},
      {{{768, 400}}, 10.5f, true, 768, 400},
      {{{1024, 1024}}, 15.0f, false, 1024, 1024},
      {{{1500, 1536}}, 20.5f, true, 1500, 1536},
      {{{3072, 2048}}, 25.5f, true, 3072, 2048},
      {{{3073, 2048}}, 25.5f, false, 3073, 2048},
      {{{3073, 2048}}, 30.5f, true, 3073, 2048},
      // The first of two with the larger side stays: 2000 is not below
      // 1900, so the threshold is compThreshFive.
      {{{600, 2000}, {1900, 1900}}, 25.5f, true, 600, 2000},
      {{{100, 100}, {4000, 10}}, 25.5f, false, 4000, 10},
      // No size at all, or width 0: the first threshold.
      {{}, 7.5f, true, 0, 0},
      {{{0, 5000}}, 7.5f, true, 0, 5000},
      {{{512, 400}}, -1.0f, false, 512, 400},
  };
  for (const Case &c : cases) {
    // A new object for each case, since an empty list keeps the size already held and would show
    // that of the case before. Nothing is cached, so the default thresholds apply.
    OrvJpegDeblockCapabilityImpl impl(frame, nullptr);
    OrvSceneImpl::ImageList images;
    for (const auto &size : c.images) images.push_back(image(size.first, size.second));
    ASSERT_TRUE(impl.collectData(images) == orvNoError);
    OrvSceneContextPtr context;
    frame->getSceneContext(context);
    // The context is shared by the cases, so the level of the one before has to go, or the case
    // that stores none would find it.
    context->remove("compressionLevel");
    if (c.level >= 0) put<float>("compressionLevel", c.level);
    ASSERT_TRUE(impl.analyze(frame) == orvNoError);
    EXPECT_EQ(impl.results.bDoDeblocking, c.deblocked) << c.level << " " << c.width << "x" << c.height;
    EXPECT_EQ(impl.results.imageWidth, c.width);
    EXPECT_EQ(impl.results.imageHeight, c.height);
    // Without a stored level analyze() reports its own -1, which is also why that case is not
    // deblocked at size 512.
    EXPECT_EQ(impl.results.compLevel, c.level >= 0 ? c.level : -1.0f);
  }
}

TEST_F(OrvJpegDeblockCapabilityTest, OtherSourcesAndBrokenContexts) {
  put<std::int32_t>("sourceType", 8);
  // 50 lies above the highest default threshold, 30, so the decision is true although no size was
  // collected.
  put<float>("compressionLevel", 50.0f);
  OrvJpegDeblockCapabilityImpl impl(frame, nullptr);
  ASSERT_TRUE(impl.analyze(frame) == orvNoError);
  EXPECT_TRUE(impl.results.bDoDeblocking);
  // Another source type: no deblocking, the level found before stays.
  put<std::int32_t>("sourceType", 1);
  put<float>("compressionLevel", 3.0f);
  ASSERT_TRUE(impl.analyze(frame) == orvNoError);
  EXPECT_FALSE(impl.results.bDoDeblocking);
  EXPECT_EQ(impl.results.compLevel, 50.0f);
  // A level stored with another size fails and changes nothing.
  put<std::int32_t>("sourceType", 8);
  put<double>("compressionLevel", 3.0);
  // The double takes 8 bytes where analyze() asks for 4. The lookup's code 105 is still on the
  // error that orvPropagateError() returns.
  const OrvErrorPtr sized = impl.analyze(frame);
  ASSERT_TRUE(sized != orvNoError);
  EXPECT_EQ(sized->getCode(), 105u);
  // False since the analysis of source type 1, and the failed call leaves it so.
  EXPECT_FALSE(impl.results.bDoDeblocking);
  // No source type.
  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  // analyze() reads the source type anew, so the one found at construction does not help.
  context->remove("sourceType");
  const OrvErrorPtr missing = impl.analyze(frame);
  ASSERT_TRUE(missing != orvNoError);
  EXPECT_EQ(orvInnermostMessage(missing), "Could not get source type.");
  EXPECT_EQ(missing->getCode(), 1u);
}

TEST_F(OrvJpegDeblockCapabilityTest, ExportsTheDecisionWithTheThresholds) {
  OrvJpegDeblockParams given;
  given.gradDirThresh = 9;
  given.blockMeanThresh = 32.0f;
  given.lowDetailThresh = 2.5f;
  // Given parameters make the record known without a source type or a cache entry.
  OrvJpegDeblockCapabilityImpl impl(frame, &given);
  for (const bool decision : {false, true}) {
    // Written straight into results, so the export is tested apart from the analysis. Both values
    // are tried, as the operand carries the flag as a number.
    impl.results.bDoDeblocking = decision;
    OrvCapabilityParameterPackPtr pack;
    ASSERT_TRUE(impl.exportPack(pack) == orvNoError);
    ASSERT_TRUE(pack);
    // The pack's name begins with a capital J, the operand's with a small one.
    EXPECT_EQ(pack->getName(), "JpegDeblock");
    ASSERT_EQ(pack->getNumberOfOperands(), 1);
    OrvOperandPtr operand;
    ASSERT_TRUE(pack->getNthOperand(0, operand) == orvNoError);
    // A dynamic_cast to a reference throws std::bad_cast on an operand of another type, so a wrong
    // type fails the test instead of giving a null pointer.
    const auto &typed = dynamic_cast<const OrvJpegDeblockOperand &>(*operand);
    EXPECT_EQ(typed.getName(), "jpegDeblock");
    EXPECT_EQ(typed.getType(), 809);
    EXPECT_EQ(typed.gradDirThresh, 9);
    EXPECT_EQ(typed.blockMeanThresh, 32.0f);
    EXPECT_EQ(typed.lowDetailThresh, 2.5f);
    EXPECT_EQ(typed.bDoDeblocking, decision ? 1 : 0);
  }
}

TEST_F(OrvJpegDeblockCapabilityTest, FacadeInstallsDecidesAndReports) {
  // Two file names that fit and one without the "orvane-" prefix; the values 7, 3 and 1 tell which
  // file a record came from.
  install("orvane-jpegDeblock-jpegDeblock.dpi", "gradDirThresh = 7\ncompThreshTwo = 12.5\n");
  install("orvane-jpegDeblock-default.dpi", "gradDirThresh = 3\n");
  install("jpegDeblock-other.dpi", "gradDirThresh = 1\n");
  // Called outright because the flag may still be set from an earlier test, in which case a facade
  // would not scan this test's folder.
  ASSERT_TRUE(OrvJpegDeblockCapability::initialize() == orvNoError);
  // The source type has to be stored before acquire(), whose new facade reads it; the level is
  // first read by analyze().
  put<std::int32_t>("sourceType", 8);
  put<float>("compressionLevel", 12.0f);

  OrvJpegDeblockCapabilityPtr capability;
  ASSERT_TRUE(OrvJpegDeblockCapability::acquire(frame, "jpegDeblock", capability) == orvNoError);
  OrvJpegDeblockCapabilityPtr again;
  ASSERT_TRUE(OrvJpegDeblockCapability::acquire(frame, "jpegDeblock", again) == orvNoError);
  // The first call registered the facade with the scene under this name, so the second gets the
  // same object and not a new one.
  EXPECT_EQ(again.get(), capability.get());

  OrvJpegDeblockParams params;
  ASSERT_TRUE(capability->getParameters(params) == orvNoError);
  // The file for JPEG scenes is the first choice for type 8. Records are not merged: the 3 of the
  // default file plays no part.
  EXPECT_EQ(params.gradDirThresh, 7);
  EXPECT_EQ(params.compThreshTwo, 12.5f);
  // The larger side, 700, lies between 512 and 768, so compThreshTwo applies. The file sets it to
  // 12.5; with the default 10 the level of 12 would be deblocked.
  OrvSceneImpl::ImageList images{image(700, 500)};
  OrvSceneImpl::Portfolio portfolio;
  ASSERT_TRUE(capability->collectData(images, portfolio) == orvNoError);
  // Collecting the size alone does not count as an analysis.
  EXPECT_FALSE(capability->isAnalysisComplete);
  ASSERT_TRUE(capability->analyze(frame) == orvNoError);
  EXPECT_TRUE(capability->isAnalysisComplete);
  OrvJpegDeblockResults results;
  ASSERT_TRUE(capability->getResults(results) == orvNoError);
  EXPECT_FALSE(results.bDoDeblocking) << "12 is not above 12.5";
  EXPECT_EQ(results.imageWidth, 700);
  EXPECT_EQ(results.compLevel, 12.0f);

  std::ostringstream dump;
  capability->print(dump);
  // rfind() from position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(dump.str().rfind("#Begin OrvJpegDeblockCapability Version = 04.00\n# OrvJpegDeblockParams:\n", 0), 0u)
      << dump.str();
  EXPECT_NE(dump.str().find("# OrvJpegDeblockResults:\n  imageWidth    = 700\n  imageHeight   = 500\n"
                            "  compLevel     = 12\n  bDoDeblocking = false\n#End OrvJpegDeblockCapability\n"),
            std::string::npos)
      << dump.str();

  OrvCapabilityParameterPackPtr pack;
  ASSERT_TRUE(capability->exportPack(pack) == orvNoError);
  EXPECT_EQ(pack->getName(), "JpegDeblock");

  // A failed analysis clears the flag.
  OrvSceneContextPtr context;
  frame->getSceneContext(context);
  context->remove("sourceType");
  // The facade keeps its good status; only this analysis fails, and the flag set by the earlier
  // one has to go with it.
  EXPECT_TRUE(capability->analyze(frame) != orvNoError);
  EXPECT_FALSE(capability->isAnalysisComplete);
}

TEST_F(OrvJpegDeblockCapabilityTest, FacadeOfAFailedImplementation) {
  // No source type: the facade carries the implementation's error and
  // every call answers it; acquire does not register it.
  OrvJpegDeblockCapability facade(frame, "jpegDeblock");
  ASSERT_TRUE(facade.getError() != orvNoError);
  EXPECT_EQ(orvInnermostMessage(facade.getError()), "Can't find 'sourceType' in scene context.");
  OrvJpegDeblockResults results;
  // The same error object as the status, since usable() returns it unchanged.
  EXPECT_TRUE(facade.getResults(results) == facade.getError());
  OrvCapabilityParameterPackPtr pack;
  EXPECT_TRUE(facade.exportPack(pack) == facade.getError());
  std::ostringstream dump;
  facade.print(dump);
  // print() stops at getParameters(), so neither the records nor the closing line follow the
  // message.
  EXPECT_EQ(dump.str(), std::string("#Begin OrvJpegDeblockCapability Version = 04.00\n") +
                            facade.getError()->getMessage() + "\n");
  OrvJpegDeblockCapabilityPtr capability;
  EXPECT_TRUE(OrvJpegDeblockCapability::acquire(frame, "jpegDeblock", capability) != orvNoError);
  // Without an install folder the scan refuses.
  orvInstallFolder().clear();
  // initialize() runs the installation whether or not the flag is set, so it meets the emptied
  // folder name even after a facade has installed.
  const OrvErrorPtr noFolder = OrvJpegDeblockCapability::initialize();
  ASSERT_TRUE(noFolder != orvNoError);
  EXPECT_EQ(orvInnermostMessage(noFolder), "Can't find install directory!");
}

TEST_F(OrvJpegDeblockCapabilityTest, TheFolderScanTakesOnlyOrvaneDpiNames) {
  // One name that fits and four that do not: no prefix and another ending, no prefix, something
  // after ".dpi", and a dot inside the key.
  install("orvane-jpegDeblock-default.dpi", "gradDirThresh = 3\n");
  install("readme.txt", "gradDirThresh = 4\n");
  install("jpegDeblock-plain.dpi", "gradDirThresh = 5\n");
  install("orvane-jpegDeblock-kept.dpi.bak", "gradDirThresh = 6\n");
  install("orvane-jpegDeblock-a.b.dpi", "gradDirThresh = 7\n");
  ASSERT_TRUE(OrvJpegDeblockCapability::initialize() == orvNoError);
  EXPECT_TRUE(OrvJpegDeblockCapability::initialized.isSet());
  OrvJpegDeblockDPI read;
  ASSERT_TRUE(cache->getByKey("jpegDeblock-default", read) == orvNoError);
  EXPECT_EQ(read.params.gradDirThresh, 3);
  // The file with the dotted key is looked for under both "jpegDeblock-a" and "jpegDeblock-a.b",
  // to show that it was passed over and not stored under a shortened key.
  for (const char *key : {"readme", "jpegDeblock-plain", "jpegDeblock-kept", "jpegDeblock-a", "jpegDeblock-a.b"})
    EXPECT_TRUE(cache->getByKey(key, read) != orvNoError) << key;
}

TEST_F(OrvJpegDeblockCapabilityTest, AFacadeAfterAnInstallationDoesNotScanAgain) {
  install("orvane-jpegDeblock-default.dpi", "gradDirThresh = 3\n");
  // Only the default file is in the folder at this point, so the cache gets no record under
  // "jpegDeblock-jpegDeblock".
  ASSERT_TRUE(OrvJpegDeblockCapability::initialize() == orvNoError);
  install("orvane-jpegDeblock-jpegDeblock.dpi", "gradDirThresh = 9\n");
  put<std::int32_t>("sourceType", 8);
  // The flag is set, so the constructor does not scan. Type 8 misses its first key and falls back
  // to the default file with 3.
  const OrvJpegDeblockCapabilityPtr facade(new OrvJpegDeblockCapability(frame, "jpegDeblock"));
  ASSERT_TRUE(facade->getError() == orvNoError);
  OrvJpegDeblockParams params;
  ASSERT_TRUE(facade->getParameters(params) == orvNoError);
  EXPECT_EQ(params.gradDirThresh, 3) << "the JPEG file came after the installation";
  ASSERT_TRUE(OrvJpegDeblockCapability::initialize() == orvNoError);
  // A facade keeps the record it was built with, so a new one is needed to see the file just
  // installed.
  const OrvJpegDeblockCapabilityPtr later(new OrvJpegDeblockCapability(frame, "jpegDeblock"));
  ASSERT_TRUE(later->getParameters(params) == orvNoError);
  EXPECT_EQ(params.gradDirThresh, 9) << "initialize itself scans again";
}

TEST_F(OrvJpegDeblockCapabilityTest, APrintBeforeAnyAnalysisShowsTheInitialResults) {
  put<std::int32_t>("sourceType", 8);
  OrvJpegDeblockParams given;
  given.gradDirThresh = 11;
  // Given parameters spare the cache lookup but not the installation, which the constructor
  // ensures before it looks at them.
  const OrvJpegDeblockCapabilityPtr facade(new OrvJpegDeblockCapability(frame, "jpegDeblock", &given));
  ASSERT_TRUE(facade->getError() == orvNoError);
  OrvJpegDeblockResults results;
  // Filled with other values first, so that the initial ones found below must have come from
  // getResults().
  results.imageWidth = 5;
  results.compLevel = 5.0f;
  results.bDoDeblocking = true;
  ASSERT_TRUE(facade->getResults(results) == orvNoError);
  EXPECT_EQ(results.imageWidth, 0);
  EXPECT_EQ(results.imageHeight, 0);
  EXPECT_EQ(results.compLevel, 0.0f);
  EXPECT_FALSE(results.bDoDeblocking);
  std::ostringstream dump;
  facade->print(dump);
  // The text is compared as a whole: 11 from the given record, the other parameters at their
  // defaults, and the results as a new record holds them.
  EXPECT_EQ(dump.str(),
            "#Begin OrvJpegDeblockCapability Version = 04.00\n# OrvJpegDeblockParams:\n  gradDirThresh = 11\n"
            "  blockMeanThresh = 64\n  lowDetailThresh = 4.5521\n  compThreshOne = 7\n  compThreshTwo = 10\n"
            "  compThreshThree = 15\n  compThreshFour = 20\n  compThreshFive = 25\n  compThreshSix = 30\n"
            "# OrvJpegDeblockResults:\n  imageWidth    = 0\n  imageHeight   = 0\n  compLevel     = 0\n"
            "  bDoDeblocking = false\n#End OrvJpegDeblockCapability\n");
}

// The flag is process-wide and an earlier test of the suite may have set
// it; each test has a cache of its own, so the installation is forgotten
// first, as when the engine's cache goes.
TEST_F(OrvJpegDeblockCapabilityTest, AFailedInstallationIsTheFacadesStatusAndIsTriedAgain) {
  OrvJpegDeblockCapability::initialized.clear();
  install("orvane-jpegDeblock-default.dpi", "gradDirThresh = 3\n");
  put<std::int32_t>("sourceType", 1);
  // A copy, because the global string is changed next and has to be put back.
  const std::string folder = orvInstallFolder();
  orvInstallFolder() = folder + "-missing";
  OrvJpegDeblockCapabilityPtr acquired;
  // Both ways to a facade are tried while the folder is missing. Each attempts the installation
  // itself, as the failure of the first leaves the flag unset.
  const OrvErrorPtr refused = OrvJpegDeblockCapability::acquire(frame, "jpegDeblock", acquired);
  const OrvJpegDeblockCapabilityPtr failed(new OrvJpegDeblockCapability(frame, "jpegDeblock"));
  // Put back before the first ASSERT, which would leave the test with the wrong folder still in
  // place.
  orvInstallFolder() = folder;
  ASSERT_TRUE(refused != orvNoError);
  EXPECT_EQ(refused->getCode(), 8u);
  EXPECT_EQ(orvInnermostMessage(refused), "Can't open install directory!");
  EXPECT_FALSE(acquired);
  // The constructor returned at the failed installation, before it built an implementation.
  EXPECT_TRUE(failed->impl == nullptr);
  EXPECT_FALSE(OrvJpegDeblockCapability::initialized.isSet());

  // With the folder back and the flag unset, this constructor scans and succeeds; the earlier
  // failure is not remembered.
  const OrvJpegDeblockCapabilityPtr later(new OrvJpegDeblockCapability(frame, "jpegDeblock"));
  ASSERT_TRUE(later->getError() == orvNoError);
  EXPECT_TRUE(OrvJpegDeblockCapability::initialized.isSet());
  OrvJpegDeblockParams params;
  ASSERT_TRUE(later->getParameters(params) == orvNoError);
  // Source type 1 asks for "JpegDeblock-default" first, misses it, and takes
  // "jpegDeblock-default", the file installed above.
  EXPECT_EQ(params.gradDirThresh, 3);
}
