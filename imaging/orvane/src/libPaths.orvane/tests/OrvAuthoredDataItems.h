// The install folder's data items over the project's authored parameter
// data: every authored folder linked in, and a small area folder of the
// red-eye tests' own.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "RE_ParametersFixtures.h"

namespace orv_testing {

// The authored red-eye set needs the face verifier's tables that the
// build makes; a small set of the red-eye tests' own stands in.
inline void writeAreaFolder(const std::filesystem::path &folder) {
  namespace fs = std::filesystem;
  const auto write = [&](const std::string &name, const std::string &text) {
    fs::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << text;
  };
  fs::create_directories(folder);
  re_fixtures::writeTemplateTiff(folder / "eyes.tif", 30, 12, 3,
                                 [](int x, int y, int p) { return re_fixtures::eyePair(x, y, p, 30, 12); });
  write("skin.txt", re_fixtures::colorTable());
  write("redeye.txt", re_fixtures::colorTable());
  writeTrainingFiles(folder / "fd", FDTrainingDesign{});
  write("lvq.txt", re_fixtures::lvqFile());
  std::string clusters;
  for (const char *stem : re_fixtures::kClusterStems) {
    write(std::string(stem) + ".txt", re_fixtures::clusterFile());
    clusters += std::string(stem) + "FileName " + stem + ".txt\n";
  }
  write("re.txt",
        "MaxValue 4095 TemplateMaxValue 4095 TemplateFileName eyes.tif TemplateDir bins\n"
        "AimEyeDistance 20 TemplateEyeDistance 10 nSeparation 0.5 1 1.5 SStep 0.25 MaxTilt 10 TStep 5\n"
        "Margin 0.1 MaxSkinRegions 4 FDTrainingDataDir fd LVQDataFileName lvq.txt\n"
        "SkinColorFileName skin.txt REColorFileName redeye.txt\n" +
            clusters +
            "MakeTemplates -1\n"
            // The segmentation scales a shipped set carries: without them the
            // camera paths' red-eye step refuses the set.
            "L_scale 8 S_scale 4 T_scale 4\n");
  write("a.dpi", "KEY = area-default\nAREA_PARAM_PATH = re.txt\n");
  write("area.map", "key = area.map\nmapping\nproductCode i16\nany area-default\n");
}

inline void writeAuthoredDataItems(const std::filesystem::path &items) {
  namespace fs = std::filesystem;
  for (const auto &entry : fs::directory_iterator(KORVEL_ORVANE_PARAMETERS))
    if (entry.is_directory() && entry.path().filename() != "area")
      fs::create_directory_symlink(entry.path(), items / entry.path().filename());
  writeAreaFolder(items / "area");
}

}  // namespace orv_testing
