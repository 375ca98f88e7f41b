// An engine with an AREA folder: a small red-eye parameter file with its eye
// template and colour tables, helpers to write AREA files and the mapping.
#pragma once

#include <string>
#include <vector>

#include "OrvAreaCapabilityImpl.h"
#include "OrvSceneOfOrderFixture.h"
#include "RE_ParametersFixtures.h"

namespace orv_area_testing {

// Runs each test on an engine whose AREA folder already holds a red-eye file and the files it
// refers to. SetUp writes no .dpi file and no area.map, so a test that wants initialize to succeed
// must first call areaFile and mapping.
class OrvAreaFixture : public orv_testing::OrvSceneOfOrderFixture {
 protected:
  OrvAreaFixture() : OrvSceneOfOrderFixture("area") {}
  // The base goes first because it prepares the engine folder written to below. The installed sets
  // live outside the fixture, so clearDpis keeps those of an earlier test out of this one.
  void SetUp() override {
    OrvSceneOfOrderFixture::SetUp();
    OrvAreaCapabilityImpl::clearDpis();
    const auto folder = dir.path() / "install" / "dataPathItems" / "area";
    // The size is given twice, to the writer and to eyePair, and both must stay 30 x 12.
    re_fixtures::writeTemplateTiff(folder / "eyes.tif", 30, 12, 3,
                                   [](int x, int y, int p) { return re_fixtures::eyePair(x, y, p, 30, 12); });
    install("skin.txt", re_fixtures::colorTable());
    install("redeye.txt", re_fixtures::colorTable());
    // The red-eye set always loads the face verifier and its LVQ data.
    writeTrainingFiles(folder / "fd", FDTrainingDesign{});
    install("lvq.txt", re_fixtures::lvqFile());
    for (const char *stem : re_fixtures::kClusterStems) install(std::string(stem) + ".txt", re_fixtures::clusterFile());
    redEye("re.txt", "MakeTemplates -1");
  }
  void TearDown() override {
    // Drops the installed sets before the base takes down the engine they were loaded from.
    OrvAreaCapabilityImpl::clearDpis();
    OrvSceneOfOrderFixture::TearDown();
  }
  // `extra` ends the file on a line of its own, which is how a test picks another MakeTemplates
  // value.
  void redEye(const std::string &name, const std::string &extra) {
    install(name,
            "MaxValue 4095 TemplateMaxValue 4095 TemplateFileName eyes.tif TemplateDir bins\n"
            "AimEyeDistance 20 TemplateEyeDistance 10 nSeparation 0.5 1 1.5 SStep 0.25 MaxTilt 10 TStep 5\n"
            "Margin 0.1 MaxSkinRegions 4 FDTrainingDataDir fd LVQDataFileName lvq.txt\n"
            "SkinColorFileName skin.txt REColorFileName redeye.txt\n" +
                clusterNames() + extra + "\n");
  }
  // A stem "abc" gives the line "abcFileName abc.txt", matching the file SetUp installs for that
  // stem.
  static std::string clusterNames() {
    std::string text;
    for (const char *stem : re_fixtures::kClusterStems) text += std::string(stem) + "FileName " + stem + ".txt\n";
    return text;
  }
  void areaFile(const std::string &name, const std::string &key, const std::string &extra = "") {
    install(name, "KEY = " + key + "\nAREA_PARAM_PATH = re.txt\n" + extra);
  }
  // The default rule sends every product code to "area-default", so some .dpi file must carry that
  // key or initialize fails.
  void mapping(const std::string &rules = "any area-default\n") {
    install("area.map", "key = area.map\nmapping\nproductCode i16\n" + rules);
  }
  // A 12-bit band-interleaved image over `samples`.
  static OrvImageData image(std::int32_t width, std::int32_t height, std::vector<orvPixel_t> &samples) {
    OrvImageData data;
    data.metric = ORV_ROM12;
    data.layout = ORV_BAND_INTERLEAVED;
    data.packing = ORV_SINGLE_16;
    data.width = width;
    data.height = height;
    data.nBands = 3;
    data.bitsPerPixel = 12;
    // The cast comes first so the product is formed in size_t; 4 x 2 pixels give 24 samples.
    // `data.image` points into `samples`, which the caller must keep alive and not resize while
    // the image is in use.
    samples.assign(static_cast<std::size_t>(width) * height * 3, 0);
    data.image = samples.data();
    return data;
  }
  std::string areaFolder() const { return orvInstallFolder() + "\\dataPathItems\\area"; }
};

}  // namespace orv_area_testing
