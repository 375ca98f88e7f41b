#include "writeRedeyeFiles.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "RE_Parameters.h"
#include "RE_YHS.h"
#include "colorSamples.h"
#include "colorTableText.h"
#include "eyeTemplateImage.h"
#include "redeyeParameterText.h"

namespace write_redeye_files {

namespace fs = std::filesystem;

bool writeText(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// The skin table's axes: L, S, T of 8-bit samples, as the engine's skin
// selection computes them; bins of 20.
std::string skinTable() {
  std::vector<std::array<double, 3>> points;
  for (const RedeyeRgb &c : faceSkinSamples(20240611u, 60))
    points.push_back({(c.r + c.g + c.b) / std::sqrt(3.0), (c.r - c.b) / std::sqrt(2.0),
                      (c.r + c.b - 2 * c.g) / std::sqrt(6.0)});
  return colorTableText({ColorAxis{0, 440, 22}, ColorAxis{-40, 200, 12}, ColorAxis{-60, 120, 9}}, points);
}

// The red-eye table's axes: lightness and saturation in percent, hue in
// degrees with red at 120, bins of 10.
std::string redEyeTable() {
  std::vector<std::array<double, 3>> points;
  for (const RedeyeRgb &c : redPupilSamples(20240612u, 400)) {
    const RE_YHS yhs = RGB_To_YHS(c.r, c.g, c.b, 255.0);
    points.push_back({yhs.Y, yhs.H, yhs.S});
  }
  return colorTableText({ColorAxis{0, 100, 10}, ColorAxis{0, 360, 36}, ColorAxis{0, 100, 10}}, points);
}

}  // namespace write_redeye_files

std::string writeRedeyeFiles(const std::string &areaFolder) {
  namespace wr = write_redeye_files;
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(areaFolder) / "redeye";
  std::error_code ec;
  fs::create_directories(folder / "templates", ec);
  if (ec) return "can't create " + (folder / "templates").string();
  const fs::path parameterFile = fs::path(areaFolder) / kRedeyeParameterFile;
  if (!wr::writeText(folder / "skinColor.txt", wr::skinTable()) ||
      !wr::writeText(folder / "redEyeColor.txt", wr::redEyeTable()) ||
      !writeEyeTemplate(renderEyeTemplate(), (folder / "eyeTemplate.tif").string()) ||
      !wr::writeText(parameterFile, redeyeParameterText()))
    return "can't write into " + folder.string();
  // The template bins, made once by the engine itself from the file just
  // written: the cluster keys skipped (Training), no face verifier, and
  // MakeTemplates 1 instead of the file's on-demand templates.
  const fs::path making = folder / "templates" / "making.txt";
  std::ifstream in(parameterFile, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t training = text.find("\nTraining 0\n");
  if (training == std::string::npos) return "the parameter file has no \"Training 0\" line";
  text.replace(training, 12, "\nTraining 1\n");
  if (!wr::writeText(making, text + "MakeTemplates 1\n")) return "can't write " + making.string();
  RE_Parameters set;
  set.ApplyFaceDetector = 0;
  const char *error = set.Initialize(making.string().c_str(), 1, areaFolder.c_str());
  fs::remove(making, ec);
  return error != nullptr ? std::string("making the templates: ") + error : std::string();
}
