// Camera JPEGs with an embedded ICC profile, and a profile narrower than
// sRGB, for the tests of the file open.
#pragma once

#include <lcms2.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace embedded_profile_jpeg {

// The Exif JPEG with an ICC profile in an APP2 segment right after its
// Exif segment.
inline std::string withEmbeddedProfile(const std::string &jpeg, const std::string &profile) {
  const std::size_t exifEnd = 4 + ((static_cast<std::uint8_t>(jpeg[4]) << 8) | static_cast<std::uint8_t>(jpeg[5]));
  const std::size_t length = 2 + 12 + 2 + profile.size();
  std::string segment = "\xFF\xE2";
  segment.push_back(static_cast<char>(length >> 8));
  segment.push_back(static_cast<char>(length & 0xFF));
  segment += std::string("ICC_PROFILE\0", 12);
  segment += "\x01\x01";
  segment += profile;
  return jpeg.substr(0, exifEnd) + segment + jpeg.substr(exifEnd);
}

// The profile's bytes as a file holds them; the profile is closed.
inline std::string profileBytes(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// An RGB matrix/TRC profile whose primaries lie inside sRGB's.
inline std::string narrowProfile() {
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries = {{0.60, 0.34, 1.0}, {0.31, 0.55, 1.0}, {0.16, 0.10, 1.0}};
  cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
  cmsToneCurve *curves[3] = {gamma, gamma, gamma};
  const std::string bytes = profileBytes(cmsCreateRGBProfile(&white, &primaries, curves));
  cmsFreeToneCurve(gamma);
  return bytes;
}

}  // namespace embedded_profile_jpeg
