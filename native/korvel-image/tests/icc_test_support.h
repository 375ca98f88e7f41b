// Builders of small ICC profiles for tests: a tag table over chosen tag data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvel::testing {

#ifdef KORVEL_ASSETS_DIR
// The shipped profiles folder of the source tree.
inline const std::string kProfiles = std::string(KORVEL_ASSETS_DIR) + "/profiles";
#endif

inline void put_u16(std::string &out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 8 & 0xff));
  out.push_back(static_cast<char>(v & 0xff));
}
inline void put_u32(std::string &out, std::uint32_t v) {
  put_u16(out, v >> 16);
  put_u16(out, v & 0xffff);
}

// A profile of a 128-byte header, the tag table and the tags' data in order.
// `declared` overrides the tag count written into the table.
inline std::string icc_profile(const std::vector<std::pair<std::string, std::string>> &tags,
                               long declared = -1) {
  std::string out(128, '\0');
  put_u32(out, declared < 0 ? static_cast<std::uint32_t>(tags.size()) : static_cast<std::uint32_t>(declared));
  std::uint32_t offset = 132 + 12 * static_cast<std::uint32_t>(tags.size());
  for (const auto &[signature, data] : tags) {
    out += signature;
    put_u32(out, offset);
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    offset += static_cast<std::uint32_t>(data.size());
  }
  for (const auto &tag : tags) out += tag.second;
  return out;
}

// lut16 tag data: `in` x `out` channels, grid g, n input and m output entries
// per channel; the tables hold the given 16-bit values (repeated per channel
// for the curves).
inline std::string mft2(int in, int out, int g, const std::vector<std::uint16_t> &input_curve,
                        const std::vector<std::uint16_t> &clut,
                        const std::vector<std::uint16_t> &output_curve) {
  std::string d = "mft2";
  put_u32(d, 0);
  d.push_back(static_cast<char>(in));
  d.push_back(static_cast<char>(out));
  d.push_back(static_cast<char>(g));
  d.push_back('\0');
  for (int i = 0; i < 9; ++i) put_u32(d, i % 4 == 0 ? 0x10000 : 0);
  put_u16(d, static_cast<std::uint32_t>(input_curve.size()));
  put_u16(d, static_cast<std::uint32_t>(output_curve.size()));
  for (int c = 0; c < in; ++c)
    for (auto v : input_curve) put_u16(d, v);
  for (auto v : clut) put_u16(d, v);
  for (int c = 0; c < out; ++c)
    for (auto v : output_curve) put_u16(d, v);
  return d;
}

// The identity 3-in, 3-out link on a grid of two points.
inline std::string identity_mft2() {
  std::vector<std::uint16_t> clut;
  for (int r = 0; r < 2; ++r)
    for (int g = 0; g < 2; ++g)
      for (int b = 0; b < 2; ++b)
        for (int v : {r, g, b}) clut.push_back(static_cast<std::uint16_t>(v * 65535));
  return mft2(3, 3, 2, {0, 65535}, clut, {0, 65535});
}

inline std::string curv_gamma(std::uint16_t fixed88) {
  std::string d = "curv";
  put_u32(d, 0);
  put_u32(d, 1);
  put_u16(d, fixed88);
  return d;
}

inline std::string xyz(double x, double y, double z) {
  std::string d = "XYZ ";
  put_u32(d, 0);
  for (double v : {x, y, z}) put_u32(d, static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 65536.0)));
  return d;
}

// The six tags of a matrix/TRC profile with gamma 2.0 (512 / 256).
inline std::vector<std::pair<std::string, std::string>> matrix_trc_tags() {
  return {{"rTRC", curv_gamma(512)}, {"rXYZ", xyz(0.5, 0.25, 0.0)}, {"gTRC", curv_gamma(512)},
          {"gXYZ", xyz(0.25, 0.5, 0.125)}, {"bTRC", curv_gamma(512)}, {"bXYZ", xyz(0.125, 0.25, 0.75)}};
}

}  // namespace korvel::testing
