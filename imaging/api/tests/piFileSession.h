// An open session for the file exports, with small pictures made in the
// test and helpers that read saved files back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "PIFileExports.h"
#include "PmtExifAccessor.h"
#include "PmtMetadataT.h"
#include "piSaveClock.h"
#include "piSessionFixture.h"
#include "pmtInitialize.h"

namespace pi_file_session {

namespace fs = std::filesystem;

// 2026-03-04 05:06:07, so that the written dates are known.
inline bool fixedClock(std::tm &now) {
  now = std::tm{};
  now.tm_year = 126;
  now.tm_mon = 2;
  now.tm_mday = 4;
  now.tm_hour = 5;
  now.tm_min = 6;
  now.tm_sec = 7;
  return true;
}
constexpr const char *kFixedClockText = "2026:03:04 05:06:07";

// Band-interleaved 8-bit planes with a smooth pattern per band.
inline std::vector<std::uint8_t> pattern(std::int32_t width, std::int32_t height, std::int32_t bands) {
  std::vector<std::uint8_t> planes(static_cast<std::size_t>(width) * height * bands);
  std::size_t i = 0;
  for (std::int32_t b = 0; b < bands; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) planes[i++] = static_cast<std::uint8_t>((x * 3 + y * 2 + b * 60) & 0xFF);
  return planes;
}

// The leaf's value in a tree, or `absent` without one.
template <class T>
T leafOr(const ZnSmartPtr<PmtMetadata> &tree, const char *key, const T &absent) {
  if (tree.isNull()) return absent;
  const auto *typed = dynamic_cast<PmtMetadataT<T> *>(tree->getMetadata(key, false).get());
  return typed == nullptr || !typed->mValueSet ? absent : typed->mValue;
}

// The file's Exif metadata as the Exif accessor reads it back.
inline ZnSmartPtr<PmtMetadata> readExif(const fs::path &path) {
  PmtExifAccessor accessor;
  if (!accessor.open(path.string().c_str(), PMT_READ)) return ZnSmartPtr<PmtMetadata>();
  return accessor.readMetadata("");
}

class PIFileSession : public pi_session_fixture::PISession {
 protected:
  void SetUp() override {
    PISession::SetUp();
    // The installation's colour profiles, which the open reads by name.
    fs::copy(fs::path(KORVEL_ASSETS_DIR) / "imau" / "Config", base / "Config", fs::copy_options::recursive);
    pmtInitialize();
    piSaveClock() = &fixedClock;
  }
  void TearDown() override {
    piSaveClock() = &exifSystemLocalTime;
    PISession::TearDown();
  }

  std::u16string name(const std::string &file) const { return pi_session_fixture::wide((base / file).string()); }

  std::int32_t save(const std::vector<std::uint8_t> &planes, std::int32_t width, std::int32_t height,
                    std::int32_t bands, const std::string &file, std::int32_t type, std::int32_t quality = 90,
                    std::int32_t resolution = 300, const PIImageInfo *info = nullptr) {
    return PISaveFilePlanar_8(planes.data(), width, height, bands, name(file).c_str(), type, quality, resolution,
                              info);
  }
  fs::path exifFolder() const { return base / "exif"; }

  // Opens the file into fresh planes of its size (filled with -1 first).
  std::int32_t open(const std::string &file, std::vector<std::int16_t> &planes, PIImageInfo *info,
                    std::int32_t width, std::int32_t height) {
    planes.assign(static_cast<std::size_t>(width) * height * 3, -1);
    return PIFileOpenPlanar(planes.data(), name(file).c_str(), info);
  }
};

}  // namespace pi_file_session
