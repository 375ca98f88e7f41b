/*
 * Checks ICC reading, curve and CLUT evaluation, and the Lab conversions, using small profiles
 * built in memory and the shipped ones. The builders in icc_test_support.h produce raw bytes,
 * which go either straight to read_device_link or through a temporary file to the file readers.
 * The parsed DeviceLink or MatrixTrc is then compared with the source numbers or handed to the
 * evaluators. Expected values are worked by hand in the first tests and come from lcms2 in the
 * LcmsReference ones. Building needs KORVEL_ASSETS_DIR, since kProfiles is declared only when it
 * is defined.
 */
#include "icc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>

#include "failure.h"
#include "failure_text.h"
#include "icc_test_support.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using testing::curv_gamma;
using testing::icc_profile;
using testing::identity_mft2;
using testing::matrix_trc_tags;
using testing::mft2;
using testing::TempDir;

using testing::kProfiles;

using testing::failure_text;

// The expected texts carry no file name, because read_device_link sees only bytes; the file
// readers put the path in front.
TEST(IccRead, DeviceLinkFailures) {
  const std::string link = identity_mft2();
  struct Case {
    const char *name;
    std::string bytes;
    std::string error;
  };
  // A tag table starts at 128 with a four-byte count, so 131 bytes cannot hold one. The cuts
  // follow the mft2 layout: channel counts and grid size end at byte 11, the table sizes occupy
  // bytes 48 to 51, and the curves start at 52. For this link the input curves take 3 x 2 x 2 = 12
  // bytes and the CLUT 48, so 52 + 12 + 10 stops inside the CLUT.
  const Case cases[] = {
      {"shorter than a tag table", std::string(131, '\0'), "no lut16 A2B0 tag"},
      {"no A2B0", icc_profile({{"B2A0", link}}), "no lut16 A2B0 tag"},
      {"A2B0 of another type", icc_profile({{"A2B0", "mAB " + link.substr(4)}}), "no lut16 A2B0 tag"},
      {"A2B0 offset at the end", icc_profile({{"A2B0", ""}}), "no lut16 A2B0 tag"},
      {"3 in, 4 out", icc_profile({{"A2B0", mft2(3, 4, 2, {0, 65535}, std::vector<std::uint16_t>(32), {0, 65535})}}),
       "expected a 3-in, 3-out link"},
      {"4 in", icc_profile({{"A2B0", mft2(4, 3, 2, {0, 65535}, std::vector<std::uint16_t>(48), {0, 65535})}}),
       "expected a 3-in, 3-out link"},
      {"output table one byte short", icc_profile({{"A2B0", link.substr(0, link.size() - 1)}}), "truncated"},
      {"cut in the CLUT", icc_profile({{"A2B0", link.substr(0, 52 + 12 + 10)}}), "truncated"},
      {"cut before the table sizes", icc_profile({{"A2B0", link.substr(0, 40)}}), "truncated"},
      {"cut inside the first eleven bytes", icc_profile({{"A2B0", link.substr(0, 9)}}), "truncated"},
  };
  // The case name is printed on a mismatch, because several cases share one message.
  for (const Case &c : cases)
    EXPECT_EQ(failure_text([&] { read_device_link(c.bytes); }), c.error) << c.name;
}

TEST(IccRead, TagEntriesOutsideTheDataAreSkipped) {
  // Five entries declared, one present: the walk stops at the data's end.
  std::string bytes = icc_profile({{"A2B0", identity_mft2()}}, 5);
  // The tag that is present must still be read although the declared count is too high.
  EXPECT_EQ(read_device_link(bytes).grid_points, 2);
  // The result is the offset of the tag's data, not of its entry: 128 header bytes + 4 for the
  // count + 12 for the single entry = 144.
  EXPECT_EQ(find_icc_tag(bytes, "A2B0"), std::optional<std::size_t>(144));
  // The four absent entries would lie at bytes 144 to 191, where the A2B0 data sits. None of those
  // twelve-byte slots begins with rTRC, so the search comes back empty.
  EXPECT_EQ(find_icc_tag(bytes, "rTRC"), std::nullopt);
  // An entry cut inside its offset field is not read.
  std::string cut = icc_profile({}, 1) + "A2B0" + std::string(2, '\0');
  // The data ends at byte 138, while a whole entry would reach to 144. The signature matches, yet
  // a match alone must not be enough.
  EXPECT_EQ(find_icc_tag(cut, "A2B0"), std::nullopt);
  // The first entry with the signature counts.
  std::string twice = icc_profile({{"A2B0", identity_mft2()}, {"A2B0", "junk"}});
  // Had the second entry won, its data "junk" would have failed as no lut16 tag instead of giving
  // a grid of 2.
  EXPECT_EQ(read_device_link(twice).grid_points, 2);
}

TEST(IccRead, DeviceLinkValues) {
  std::vector<std::uint16_t> clut;
  // Distinct, rising values show a shifted or reordered CLUT; the last is 23 x 2000 = 46000, which
  // still fits 16 bits.
  for (int i = 0; i < 24; ++i) clut.push_back(static_cast<std::uint16_t>(i * 2000));
  // Input and output curves have different lengths, 3 and 2, so a reader that mixes up the two
  // sizes would misplace the CLUT and the output curves.
  const DeviceLink link = read_device_link(icc_profile({{"A2B0", mft2(3, 3, 2, {0, 32768, 65535}, clut, {65535, 0})}}));
  EXPECT_EQ(link.grid_points, 2);
  ASSERT_EQ(link.input_curves[2].size(), 3u);
  EXPECT_DOUBLE_EQ(link.input_curves[2][1], 32768 / 65535.0);
  ASSERT_EQ(link.clut.size(), 24u);
  EXPECT_FLOAT_EQ(link.clut[23], static_cast<float>(46000 / 65535.0));
  EXPECT_EQ(link.output_curves[0], (std::vector<double>{1.0, 0.0}));
}

TEST(IccRead, ProfileFilesAndTheirFailures) {
  TempDir dir;
  auto tags = matrix_trc_tags();
  const auto matrix_file = dir.write("m.pf", icc_profile(tags)).string();
  // With no A2B0 tag present, the reader falls back to the matrix/TRC tags. The gamma is an 8.8
  // fixed-point number: 512 / 256 = 2.0.
  const IccProfile matrix = read_icc_profile(matrix_file);
  ASSERT_TRUE(std::holds_alternative<MatrixTrc>(matrix));
  const auto &m = std::get<MatrixTrc>(matrix);
  EXPECT_EQ(m.gammas, (std::array<double, 3>{2.0, 2.0, 2.0}));
  // Columns of the matrix are the red, green and blue XYZ tags.
  EXPECT_EQ(m.matrix[0], (std::array<double, 3>{0.5, 0.25, 0.125}));
  EXPECT_EQ(m.matrix[2], (std::array<double, 3>{0.0, 0.125, 0.75}));

  // A 3-in, 4-out A2B0 is passed over and the matrix/TRC tags are read.
  auto with_bad_link = tags;
  // The unusable link goes first in the table, so the reader meets it before the tags it has to
  // fall back to.
  with_bad_link.insert(with_bad_link.begin(), {"A2B0", mft2(3, 4, 2, {0, 65535}, std::vector<std::uint16_t>(32), {0, 65535})});
  EXPECT_TRUE(std::holds_alternative<MatrixTrc>(read_icc_profile(dir.write("both.pf", icc_profile(with_bad_link)).string())));
  EXPECT_TRUE(std::holds_alternative<DeviceLink>(
      read_icc_profile(dir.write("link.pf", icc_profile({{"A2B0", identity_mft2()}})).string())));

  // A curve with a count of 256 is a sampled table rather than a single gamma value, a form the
  // matrix/TRC reader has to refuse.
  std::string curv256 = "curv";
  testing::put_u32(curv256, 0);
  testing::put_u32(curv256, 256);
  curv256 += std::string(512, '\x10');
  struct Case {
    const char *name;
    std::string bytes;
  };
  // The index follows the order of matrix_trc_tags: 0 rTRC, 1 rXYZ, 2 gTRC, 3 gXYZ, 4 bTRC, 5
  // bXYZ.
  auto replaced = [&](std::size_t i, std::string data) {
    auto t = tags;
    t[i].second = std::move(data);
    return icc_profile(t);
  };
  auto without = [&](std::size_t i) {
    auto t = tags;
    t.erase(t.begin() + static_cast<long>(i));
    return icc_profile(t);
  };
  // In both cut cases the damaged tag comes last, so the file ends there and no following tag can
  // supply the lost bytes. A gamma curve takes 14 bytes; keeping 13 leaves half of the gamma
  // value.
  const Case bad[] = {
      {"gTRC of 256 entries", replaced(2, curv256)},
      {"parametric gTRC", replaced(2, "para" + std::string(16, '\0'))},
      {"no bXYZ", without(5)},
      {"no rTRC", without(0)},
      {"short file", std::string(100, '\0')},
      {"bXYZ cut off", icc_profile(tags).substr(0, icc_profile(tags).size() - 2)},
      {"rTRC cut before its gamma", icc_profile({tags[1], tags[2], tags[3], tags[4], tags[5], {"rTRC", curv_gamma(512).substr(0, 13)}})},
  };
  for (const Case &c : bad) {
    const auto path = dir.write("bad.pf", c.bytes).string();
    // Whatever is wrong with a tag, read_icc_profile reports the same general text, unlike the
    // specific reasons of read_device_link_file.
    EXPECT_EQ(failure_text([&] { read_icc_profile(path); }), path + ": neither a lut16 nor a matrix/TRC profile") << c.name;
  }

  const std::string missing = (dir / "none.pf").string();
  EXPECT_EQ(failure_text([&] { read_icc_profile(missing); }), missing + ": No such file or directory");
  EXPECT_EQ(failure_text([&] { read_device_link_file(missing); }), missing + ": No such file or directory");
  // This file was read successfully as a matrix profile above; the link reader has no such
  // fallback.
  EXPECT_EQ(failure_text([&] { read_device_link_file(matrix_file); }), matrix_file + ": no lut16 A2B0 tag");
  // 60 bytes keep the 52 leading ones and 8 of the 12 bytes of input curves.
  const auto cut = dir.write("cut.pf", icc_profile({{"A2B0", identity_mft2().substr(0, 60)}})).string();
  EXPECT_EQ(failure_text([&] { read_device_link_file(cut); }), cut + ": truncated");
}

// The three entries sit at 0, 0.5 and 1. Input 0.75 is halfway between the last two, giving 0.2 +
// 0.5 x 0.8 = 0.6; inputs beyond the ends take the end entries.
TEST(IccEval, Curve) {
  const std::vector<double> table{0.0, 0.2, 1.0};
  struct Case {
    float in, out;
  };
  for (const Case &c : {Case{-0.1f, 0.0f}, Case{0.0f, 0.0f}, Case{0.25f, 0.1f}, Case{0.5f, 0.2f},
                        Case{0.75f, 0.6f}, Case{1.0f, 1.0f}, Case{1.5f, 1.0f}}) {
    EXPECT_FLOAT_EQ(eval_curve(table, c.in), c.out) << c.in;
  }
  // NaN has to come out as NaN, not as one of the end values that out-of-range inputs get.
  EXPECT_TRUE(std::isnan(eval_curve(table, NAN)));
  // Degenerate tables never fail.
  EXPECT_FLOAT_EQ(eval_curve(std::vector<double>{0.3}, 0.7f), 0.3f);
  // An empty table acts as the identity, while a table of one entry is a constant.
  EXPECT_FLOAT_EQ(eval_curve(std::vector<double>{}, 0.7f), 0.7f);
}

TEST(IccEval, DeviceLinkTrilinear) {
  // Node value = (r + 2g + 4b) / 7 in every output: trilinear reproduces it.
  std::vector<std::uint16_t> clut;
  // Blue varies fastest in a CLUT. Grid indices run to 2, so the largest sum is 2 + 4 + 8 = 14,
  // hence the divisor; an input of 1 equals index 2, which turns 14 into the 7 used below. Integer
  // division loses less than one 16-bit step, well inside the 1e-4 tolerance.
  for (int r = 0; r < 3; ++r)
    for (int g = 0; g < 3; ++g)
      for (int b = 0; b < 3; ++b)
        for (int c = 0; c < 3; ++c) clut.push_back(static_cast<std::uint16_t>((r + 2 * g + 4 * b) * 65535 / 14));
  const DeviceLink link = read_device_link(icc_profile({{"A2B0", mft2(3, 3, 3, {0, 65535}, clut, {0, 65535})}}));
  for (float r : {0.0f, 0.3f, 1.0f})
    for (float g : {0.1f, 0.5f})
      for (float b : {0.0f, 0.8f, 1.2f}) {
        const auto out = eval_device_link(link, r, g, b);
        const double expected = (r + 2 * g + 4 * std::min(b, 1.0f)) / 7.0;
        EXPECT_NEAR(out[1], expected, 1e-4) << r << " " << g << " " << b;
      }
  // A grid of one point gives that node; the identity link returns its input.
  const DeviceLink single = read_device_link(icc_profile({{"A2B0", mft2(3, 3, 1, {0, 65535}, {0, 32768, 65535}, {0, 65535})}}));
  // With one node there is no neighbour to interpolate towards, so the inputs must not matter.
  EXPECT_EQ(eval_device_link(single, 0.9f, 0.1f, 0.4f), (std::array<float, 3>{0.0f, static_cast<float>(32768 / 65535.0), 1.0f}));
  const DeviceLink identity = read_device_link(icc_profile({{"A2B0", identity_mft2()}}));
  const auto same = eval_device_link(identity, 0.25f, 0.5f, 0.75f);
  EXPECT_NEAR(same[0], 0.25f, 1e-6);
  EXPECT_NEAR(same[2], 0.75f, 1e-6);
}

// The round trip covers 21 steps per channel, including both ends, so the dark linear parts of the
// curves are exercised as well as the power parts.
TEST(IccLab, SrgbRoundTripAndWhite) {
  float worst = 0;
  for (int r = 0; r <= 20; ++r)
    for (int g = 0; g <= 20; ++g)
      for (int b = 0; b <= 20; ++b) {
        const float in[3] = {r / 20.0f, g / 20.0f, b / 20.0f};
        const auto back = pcs_lab_to_srgb(srgb_to_pcs_lab(in[0], in[1], in[2]));
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(back[c] - in[c]));
      }
  EXPECT_LT(worst, 1e-5f);
  const PcsLab white = srgb_to_pcs_lab(1, 1, 1);
  // In the 16-bit Lab encoding of lut16, L* = 100 is stored as 65280, not 65535, and a* or b* = 0
  // as 128 x 256 = 32768.
  EXPECT_NEAR(white[0], 65280.0 / 65535.0, 1e-6);
  // The sRGB matrix's white is D50 to four decimals: a* and b* within 0.05.
  EXPECT_NEAR(white[1], 128 * 256 / 65535.0, 2e-4);
  EXPECT_NEAR(white[2], 128 * 256 / 65535.0, 2e-4);
  // Out-of-range input is limited; out-of-gamut Lab is limited to 0..1.
  EXPECT_EQ(srgb_to_pcs_lab(2, -1, 1), srgb_to_pcs_lab(1, 0, 1));
  for (float v : pcs_lab_to_srgb({0.5f, 1.0f, 0.0f})) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
}

// The matrix is diagonal with the D50 white on it, so each XYZ ratio is simply the linearised
// channel: 0.25, 0.5 and 0.5. Y and Z agree, which makes b* zero and leaves only the offset 128 in
// the last value. Distinct gammas reveal a curve applied to the wrong channel.
TEST(IccLab, MatrixTrcThroughGammaAndMatrix) {
  MatrixTrc m;
  m.gammas = {2.0, 1.0, 1.0};
  m.matrix = {{{0.9642, 0, 0}, {0, 1, 0}, {0, 0, 0.8249}}};
  // Red 0.5 -> 0.25 -> X = 0.25 x 0.9642; Y = 0.5; Z = 0.5 x 0.8249.
  const PcsLab lab = rgb_to_pcs_lab(m, 0.5f, 0.5f, 0.5f);
  const double fx = std::cbrt(0.25), fy = std::cbrt(0.5);
  EXPECT_FLOAT_EQ(lab[0], static_cast<float>((116 * fy - 16) / 100 * 65280 / 65535));
  EXPECT_FLOAT_EQ(lab[1], static_cast<float>((500 * (fx - fy) + 128) * 256 / 65535));
  EXPECT_FLOAT_EQ(lab[2], static_cast<float>(128 * 256 / 65535.0));
}

// lcms2 as the independent reference for the shipped profiles.
class LcmsReference : public ::testing::Test {
 protected:
  // The caller owns the handle and has to close it. EXPECT is used because a fatal ASSERT cannot
  // return from a function with a result, so callers check for null themselves.
  static cmsHPROFILE open(const std::string &name) {
    cmsHPROFILE p = cmsOpenProfileFromFile((kProfiles + "/" + name).c_str(), "r");
    EXPECT_NE(p, nullptr) << name;
    return p;
  }
};

TEST_F(LcmsReference, DeviceLinksAgree) {
  // lcms2 interpolates a CLUT by tetrahedra, we by trilinear weights: both
  // agree wherever the table is linear inside a cell; the reversal link's
  // cells near the corners, where the dye correction clips at 0 and 1, are
  // not, and differ by a few thousandths there.
  struct Case {
    const char *name;
    double tolerance;
  };
  for (const Case &c : {Case{"ColRevLut1.pf", 5e-3}, Case{"satplus15.pf", 5e-5}, Case{"satminus06.pf", 5e-5},
                        Case{"warm_bw_ld0_1_4-5.pf", 5e-5}, Case{"cold_bw.pf", 5e-5}, Case{"sepia_ld0_9_22.pf", 5e-5}}) {
    const char *name = c.name;
    const DeviceLink ours = read_device_link_file(kProfiles + "/" + name);
    cmsHPROFILE p = open(name);
    ASSERT_NE(p, nullptr);
    // The pipeline belongs to the profile and stays valid only until cmsCloseProfile, so it is not
    // freed here.
    auto *pipeline = static_cast<cmsPipeline *>(cmsReadTag(p, cmsSigAToB0Tag));
    ASSERT_NE(pipeline, nullptr) << name;
    double worst = 0;
    for (int r = 0; r <= 10; ++r)
      for (int g = 0; g <= 10; ++g)
        for (int b = 0; b <= 10; ++b) {
          // Samples run from 0.01 to 0.98, which keeps them off both ends of the input range.
          const float in[3] = {r / 10.0f * 0.97f + 0.01f, g / 10.0f * 0.97f + 0.01f, b / 10.0f * 0.97f + 0.01f};
          float ref[3];
          cmsPipelineEvalFloat(in, ref, pipeline);
          const auto out = eval_device_link(ours, in[0], in[1], in[2]);
          for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(double(out[c]) - ref[c]));
        }
    EXPECT_LT(worst, c.tolerance) << name;
    cmsCloseProfile(p);
  }
}

TEST_F(LcmsReference, MatrixTrcAgrees) {
  const IccProfile ours = read_icc_profile(kProfiles + "/romm.pf");
  ASSERT_TRUE(std::holds_alternative<MatrixTrc>(ours));
  cmsHPROFILE romm = open("romm.pf");
  ASSERT_NE(romm, nullptr);
  cmsHPROFILE lab = cmsCreateLab2Profile(cmsD50_xyY());
  // The flags keep lcms2 from replacing the transform with an optimised approximation, which would
  // blur the reference. TYPE_Lab_DBL gives plain L*, a*, b* numbers.
  cmsHTRANSFORM to_lab = cmsCreateTransform(romm, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                            cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
  ASSERT_NE(to_lab, nullptr);
  double worst = 0;
  for (int r = 0; r <= 8; ++r)
    for (int g = 0; g <= 8; ++g)
      for (int b = 0; b <= 8; ++b) {
        const double in[3] = {r / 8.0, g / 8.0, b / 8.0};
        cmsCIELab ref;
        cmsDoTransform(to_lab, in, &ref, 1);
        // The reference is brought to the PcsLab scale before comparing. On that scale 1e-4 is
        // about 0.01 in L* and 0.026 in a* or b*.
        const double encoded[3] = {ref.L * 65280.0 / 100.0 / 65535.0, (ref.a + 128.0) * 256.0 / 65535.0,
                                   (ref.b + 128.0) * 256.0 / 65535.0};
        const PcsLab out = rgb_to_pcs_lab(ours, float(in[0]), float(in[1]), float(in[2]));
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(out[c] - encoded[c]));
      }
  EXPECT_LT(worst, 1e-4);
  cmsDeleteTransform(to_lab);
  cmsCloseProfile(lab);
  cmsCloseProfile(romm);
}

}  // namespace
}  // namespace korvel
