/*
 * Tests toning, which combines saturation and look profiles into a ColourCube, and the code that
 * applies or unpacks such cubes. A saturation step and a look number select profile names, the
 * loaders read those files from a folder, and the result is a cube whose nodes are inspected
 * directly. Temporary folders with identity or damaged links cover file handling, and the shipped
 * profiles cover the visible effect. The cube tests at the end use no profiles and compare 16-bit
 * output with exact numbers.
 */
#include "looks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "failure.h"
#include "icc_test_support.h"
#include "restore_test_support.h"
#include "temp_dir.h"
#include "cube_test_support.h"

namespace korvel {
namespace {

using testing::identity_cube;

using testing::icc_profile;
using testing::identity_mft2;
using testing::run_with_threads;
using testing::TempDir;

using testing::kProfiles;


// The 3ull factor comes first so that the whole product is computed in 64 bits.
ColourCube constant_cube(std::uint32_t n, float v) {
  ColourCube cube;
  cube.points = n;
  cube.values.assign(3ull * n * n * n, v);
  return cube;
}

// Red is the slowest axis and blue the fastest, with three values per node. For 17 points, node
// (16, 0, 0) starts at 16 x 17 x 17 x 3 = 13872. Indices must stay below cube.points; nothing
// checks them here.
std::array<float, 3> node(const ColourCube &cube, std::size_t r, std::size_t g, std::size_t b) {
  const std::size_t n = cube.points, at = ((r * n + g) * n + b) * 3;
  return {cube.values[at], cube.values[at + 1], cube.values[at + 2]};
}

TEST(ToningNames, SaturationThenLook) {
  struct Case {
    std::int32_t saturation;
    std::uint8_t look;
    std::vector<std::string> names;
  };
  // The number in a saturation name is three times the step, so 4 gives 12 and -5 gives minus15.
  // Zero adds no name, the saturation profile precedes the look, and look 9 falls back to the same
  // sepia profile as 3.
  const Case cases[] = {
      {0, 0, {}},
      {1, 0, {"satplus03.pf"}},
      {-5, 0, {"satminus15.pf"}},
      {4, 0, {"satplus12.pf"}},
      {2, 1, {"satplus06.pf", "warm_bw_ld0_1_4-5.pf"}},
      {0, 2, {"cold_bw.pf"}},
      {-3, 3, {"satminus09.pf", "sepia_ld0_9_22.pf"}},
      {0, 9, {"sepia_ld0_9_22.pf"}},
  };
  for (const Case &c : cases) EXPECT_EQ(toning_profile_names(c.saturation, c.look), c.names) << c.saturation;
}

// The folder does not exist, so success shows that no file is opened when both settings are zero.
TEST(ToningLook, NothingToBakeReadsNothing) {
  const ColourCube cube = identity_cube(5);
  const ColourCube copy = load_toning_look(cube, "/no/such/folder/base.pf", 0, 0);
  EXPECT_EQ(copy.points, 5u);
  EXPECT_EQ(copy.values, cube.values);
  const ColourCube identity = load_toning_look_table("/no/such/folder", 0, 0, 33);
  EXPECT_EQ(identity.values, identity_cube(33).values);
}

TEST(ToningLook, MissingOrBrokenProfiles) {
  TempDir dir;
  const std::string folder = dir.path().string();
  auto failure = [](auto &&fn) -> std::string {
    try {
      fn();
    } catch (const Failure &f) {
      return f.what();
    }
    return "(no failure)";
  };
  const ColourCube cube = identity_cube(3);
  // Neither the base nor the saturation profile exists yet; the base is the one reported. Each
  // following step supplies the file just named, so the next problem comes to light.
  EXPECT_EQ(failure([&] { load_toning_look(cube, folder + "/base.pf", 1, 0); }),
            folder + "/base.pf: No such file or directory");
  dir.write("base.pf", icc_profile({{"A2B0", identity_mft2()}}));
  EXPECT_EQ(failure([&] { load_toning_look(cube, folder + "/base.pf", -5, 0); }),
            folder + "/satminus15.pf: No such file or directory");
  dir.write("satplus03.pf", icc_profile({{"A2B0", identity_mft2()}}));
  // This is bare tag data without header or tag table, and at 100 bytes it is too short to have
  // one.
  dir.write("cold_bw.pf", identity_mft2().substr(0, 100));
  EXPECT_EQ(failure([&] { load_toning_look_table(folder, 1, 2, 9); }), folder + "/cold_bw.pf: no lut16 A2B0 tag");
  // Now the tag is found, but 70 bytes end 6 bytes into its CLUT, which starts at 64.
  dir.write("cold_bw.pf", icc_profile({{"A2B0", identity_mft2().substr(0, 70)}}));
  EXPECT_EQ(failure([&] { load_toning_look_table(folder, 1, 2, 9); }), folder + "/cold_bw.pf: truncated");
}

TEST(ToningLook, IdentityLinkChangesNothing) {
  TempDir dir;
  dir.write("satplus03.pf", icc_profile({{"A2B0", identity_mft2()}}));
  const std::string folder = dir.path().string();
  const ColourCube table = load_toning_look_table(folder, 1, 0, 9);
  const ColourCube identity = identity_cube(9);
  for (std::size_t i = 0; i < table.values.size(); ++i) ASSERT_NEAR(table.values[i], identity.values[i], 1e-5) << i;
  // Against an output cube with a base profile of the folder (a link as base).
  dir.write("base.pf", icc_profile({{"A2B0", identity_mft2()}}));
  // A cube of one value makes the expected result the same at every node.
  const ColourCube dark = constant_cube(4, 0.25f);
  const ColourCube baked = load_toning_look(dark, folder + "/base.pf", 1, 0);
  for (float v : baked.values) ASSERT_NEAR(v, 0.25f, 1e-5);
}

TEST(ToningLook, ShippedLooksAndSteps) {
  const ColourCube base = identity_cube(17);
  auto table = [&](std::int32_t saturation, std::uint8_t look) {
    return load_toning_look_table(kProfiles, saturation, look, 17);
  };
  // Sepia warms a mid grey: red above green above blue; cold does the reverse.
  const auto sepia = node(table(0, 3), 8, 8, 8);
  EXPECT_GT(sepia[0], sepia[1]);
  EXPECT_GT(sepia[1], sepia[2]);
  const auto cold = node(table(0, 2), 8, 8, 8);
  EXPECT_LT(cold[0], cold[2]);
  // Toned black and white: a saturated red node loses most of its colour.
  const auto warm_red = node(table(0, 1), 16, 0, 0);
  EXPECT_LT(warm_red[0] - warm_red[1], 0.5f);
  // Saturation steps: a muted red gets redder with +5 and greyer with -5.
  const auto muted = node(base, 12, 8, 8);
  const auto more = node(table(5, 0), 12, 8, 8);
  const auto less = node(table(-5, 0), 12, 8, 8);
  EXPECT_GT(more[0] - more[1], muted[0] - muted[1]);
  EXPECT_LT(less[0] - less[1], muted[0] - muted[1]);
  // White and black stay where they are (to about one 8-bit step).
  for (auto c : node(table(-2, 3), 16, 16, 16)) EXPECT_NEAR(c, 1.0f, 4e-3);
  for (auto c : node(table(3, 1), 0, 0, 0)) EXPECT_NEAR(c, 0.0f, 4e-3);
}

TEST(ToningLook, NodesStayInsideZeroToOne) {
  const std::string base = kProfiles + "/romm.pf";
  // Constant cubes at the two ends put every node on a limit, where a result outside the range is
  // most likely.
  for (float v : load_toning_look(constant_cube(9, 1.0f), base, 5, 3).values) ASSERT_LE(v, 1.0f);
  for (float v : load_toning_look(constant_cube(9, 0.0f), base, -5, 2).values) ASSERT_GE(v, 0.0f);
  // Without this check the two range loops above would also pass if the profiles had no effect.
  const ColourCube on_romm = load_toning_look(constant_cube(9, 1.0f), base, 0, 3);
  EXPECT_LT(*std::min_element(on_romm.values.begin(), on_romm.values.end()), 1.0f);  // the look did act
}

TEST(ToningLook, SameCubeOnOneAndEightThreads) {
  auto bake = [&](int threads) {
    return run_with_threads(threads, [&] { return load_toning_look(identity_cube(21), kProfiles + "/romm.pf", 3, 1).values; });
  };
  // The floats are compared exactly, so dividing the work among threads must not change any node's
  // arithmetic.
  EXPECT_EQ(bake(1), bake(8));
}

// The pixels are taken by value and changed in place, leaving the caller's copy intact for
// comparison. The length has to be a multiple of 3 x columns, because the row count is rounded
// down.
std::vector<std::uint16_t> apply(const ColourCube &cube, std::vector<std::uint16_t> px, std::size_t columns = 1) {
  apply_cube_u16(px.data(), px.size() / 3 / columns, columns, cube);
  return px;
}

TEST(CubeU16, IdentityIsExact) {
  // A fixed seed repeats the same pixels on each run; the cast keeps the low 16 bits of each
  // number.
  std::mt19937 gen(3);
  std::vector<std::uint16_t> px(3 * 64 * 50);
  for (auto &v : px) v = static_cast<std::uint16_t>(gen());
  // The first pixel is set to both ends and the middle, which random values might miss.
  px[0] = 0, px[1] = 65535, px[2] = 32768;
  for (std::uint32_t n : {2u, 17u, 33u}) EXPECT_EQ(apply(identity_cube(n), px, 64), px) << n;
}

TEST(CubeU16, TetrahedralPathFollowsTheFractions) {
  // Two points per axis; node value (red output) = r + 2g + 4b + 8rg + 16rb +
  // 32gb + 64rgb over 127, so every path through the cube is different.
  ColourCube cube;
  cube.points = 2;
  for (int r = 0; r < 2; ++r)
    for (int g = 0; g < 2; ++g)
      for (int b = 0; b < 2; ++b) {
        // The weights add up to 127, so the white corner is exactly 1. The corners differ, for
        // example 11 for red with green and 38 for green with blue, so a path through a wrong
        // corner changes the result when the fractions differ.
        const float v = static_cast<float>(r + 2 * g + 4 * b + 8 * r * g + 16 * r * b + 32 * g * b + 64 * r * g * b) / 127.0f;
        cube.values.insert(cube.values.end(), {v, v, v});
      }
  auto c = [&](int r, int g, int b) { return static_cast<double>(cube.values[((r * 2 + g) * 2 + b) * 3]); };
  // Adding 0.5 before the truncating cast rounds to the nearest 16-bit value.
  auto u16 = [](double v) { return static_cast<std::uint16_t>(v * 65535.0 + 0.5); };
  struct Case {
    std::uint16_t r, g, b;
    std::uint16_t expected;
  };
  const double h = 32768 / 65535.0;
  const double fr = 13107 / 65535.0, fg = 45875 / 65535.0, fb = 32768 / 65535.0;
  // The largest fraction moves first. For fractions 0.2, 0.7 and 0.5 the path visits corners 0, 2,
  // 38 and 127: (0.7 x 2 + 0.5 x 36 + 0.2 x 89) / 127 is about 0.293. With three equal fractions
  // the differences cancel down to the fraction itself, here 32768.
  const Case cases[] = {
      // Equal fractions: red, then green, then blue.
      {32768, 32768, 32768,
       u16(c(0, 0, 0) + h * (c(1, 0, 0) - c(0, 0, 0)) + h * (c(1, 1, 0) - c(1, 0, 0)) + h * (c(1, 1, 1) - c(1, 1, 0)))},
      // Green largest, then blue, then red.
      {13107, 45875, 32768,
       u16(c(0, 0, 0) + fg * (c(0, 1, 0) - c(0, 0, 0)) + fb * (c(0, 1, 1) - c(0, 1, 0)) + fr * (c(1, 1, 1) - c(0, 1, 1)))},
      // Green and blue equal and above red: green before blue.
      {13107, 32768, 32768,
       u16(c(0, 0, 0) + h * (c(0, 1, 0) - c(0, 0, 0)) + h * (c(0, 1, 1) - c(0, 1, 0)) + fr * (c(1, 1, 1) - c(0, 1, 1)))},
      {0, 0, 0, 0},
      {65535, 65535, 65535, 65535},
  };
  for (const Case &k : cases) EXPECT_EQ(apply(cube, {k.r, k.g, k.b})[0], k.expected) << k.r << " " << k.g << " " << k.b;
}

TEST(CubeBytes, Unpack) {
  // The size is 52 x 52 x 52 nodes x 3 channels = 421824 bytes.
  std::string bytes(421824, '\0');
  // As a signed char this byte is negative, so it has to be read as unsigned to become 1.0; 51 /
  // 255 gives the 0.2 below.
  bytes[5] = static_cast<char>(255);
  bytes[7] = 51;
  const ColourCube cube = unpack_cube_bytes(52, bytes);
  EXPECT_EQ(cube.points, 52u);
  ASSERT_EQ(cube.values.size(), 421824u);
  EXPECT_EQ(cube.values[5], 1.0f);
  EXPECT_EQ(cube.values[7], 0.2f);
  // One byte too few is already refused, and the message states both the actual and the required
  // size.
  EXPECT_THAT([&] { unpack_cube_bytes(52, bytes.substr(1)); },
              ::testing::ThrowsMessage<Failure>(::testing::StrEq("table: 421823 bytes, want 421824")));
  EXPECT_THAT([&] { unpack_cube_bytes(2, "abc"); },
              ::testing::ThrowsMessage<Failure>(::testing::StrEq("table: 3 bytes, want 24")));
}

}  // namespace
}  // namespace korvel
