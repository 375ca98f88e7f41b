// An engine install folder whose parameter folders hold the project's
// authored data (folders of links: a test adds files beside them, never
// writes through them), with a small red-eye set in place of the shipped one,
// whose face tables the build makes.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "RE_ParametersFixtures.h"

namespace cn_testing {

inline void writeInstallFile(const std::filesystem::path &file, const std::string &text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline void writeSmallAreaFolder(const std::filesystem::path &folder) {
  const auto put = [&](const std::string &name, const std::string &text) { writeInstallFile(folder / name, text); };
  std::filesystem::create_directories(folder);
  re_fixtures::writeTemplateTiff(folder / "eyes.tif", 30, 12, 3,
                                 [](int x, int y, int p) { return re_fixtures::eyePair(x, y, p, 30, 12); });
  put("skin.txt", re_fixtures::colorTable());
  put("redeye.txt", re_fixtures::colorTable());
  writeTrainingFiles(folder / "fd", FDTrainingDesign{});
  put("lvq.txt", re_fixtures::lvqFile());
  std::string clusters;
  for (const char *stem : re_fixtures::kClusterStems) {
    put(std::string(stem) + ".txt", re_fixtures::clusterFile());
    clusters += std::string(stem) + "FileName " + stem + ".txt\n";
  }
  put("re.txt",
      "MaxValue 4095 TemplateMaxValue 4095 TemplateFileName eyes.tif TemplateDir bins\n"
      "AimEyeDistance 20 TemplateEyeDistance 10 nSeparation 0.5 1 1.5 SStep 0.25 MaxTilt 10 TStep 5\n"
      "Margin 0.1 MaxSkinRegions 4 FDTrainingDataDir fd LVQDataFileName lvq.txt\n"
      "SkinColorFileName skin.txt REColorFileName redeye.txt\n" +
          clusters + "MakeTemplates -1\n");
  put("a.dpi", "KEY = area-default\nAREA_PARAM_PATH = re.txt\n");
  put("area.map", "key = area.map\nmapping\nproductCode i16\nany area-default\n");
}

// Fills <install>/dataPathItems.
inline void writeAuthoredInstall(const std::filesystem::path &install) {
  namespace fs = std::filesystem;
  const fs::path items = install / "dataPathItems";
  fs::create_directories(items);
  for (const auto &folder : fs::directory_iterator(KORVEL_ORVANE_PARAMETERS)) {
    if (!folder.is_directory() || folder.path().filename() == "area") continue;
    fs::create_directories(items / folder.path().filename());
    for (const auto &file : fs::recursive_directory_iterator(folder.path())) {
      const fs::path target = items / folder.path().filename() / fs::relative(file.path(), folder.path());
      if (file.is_directory())
        fs::create_directories(target);
      else
        fs::create_symlink(file.path(), target);
    }
  }
  writeSmallAreaFolder(items / "area");
}

}  // namespace cn_testing
