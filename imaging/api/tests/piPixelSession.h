// An open session whose installation holds the library's colour profiles
// (assets/korvel/imau) and names them to PIBegin: working spaces ROMM and
// RPD, sRGB output and the reversal link.
#pragma once

#include <filesystem>

#include "piSessionFixture.h"

namespace pi_pixel_session {

namespace fs = std::filesystem;

class PIPixelSession : public pi_session_fixture::PIInstallation {
 protected:
  void SetUp() override {
    PIInstallation::SetUp();
    fs::copy(fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config", base / "Config", fs::copy_options::recursive);
    ASSERT_EQ(open(u"\\Config\\ColorCorrection\\Rpd.pf"), 0) << log();
  }

  // A new session with these profile names (null: "Not used").
  std::int32_t open(const char16_t *rpd, const char16_t *output = u"\\Config\\ColorCorrection\\sRGB.pf",
                    const char16_t *reversal = u"\\Config\\ColorCorrection\\ColRevLut1.pf") {
    PIEnd();
    const std::u16string folder = baseFolder();
    return PIBegin(folder.c_str(), 0, 0, nullptr, 0, 0, 0, u"\\Config\\ColorCorrection\\Romm.pf", rpd, output,
                   reversal, nullptr);
  }

  fs::path looks() const { return base / "Config" / "ColorCorrection"; }
};

}  // namespace pi_pixel_session
