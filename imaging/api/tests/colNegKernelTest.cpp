// The colour-negative kernel against a model written from the arithmetic's
// definition (floors, saturating sums, the 0..4092 clamp; the tail in
// floating point to 0..4095), the SSE2 form against the portable one, and
// the split between the two parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "colNegKernel.h"

namespace col_neg_kernel_test {

using Planes = std::vector<std::uint16_t>;
using Table = std::vector<std::uint32_t>;
// One entry for every value of 14 bits. The kernel masks samples with 0x3FFF and so can reach any
// of them; a shorter table would be read past its end.
constexpr std::size_t kTableEntries = 16384;

// Repeats each weight and offset in all four lanes, so a sample's position does not matter in the
// fixed-point part. `matrix[o][i]` is the weight of input plane i in output plane o. The members
// not set here start as zero.
PIColorCorrectParams uniform(const std::int16_t (&matrix)[3][3], const std::int16_t (&offsets)[3]) {
  PIColorCorrectParams p{};
  for (int o = 0; o < 3; ++o) {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) p.coefficients[o][i][j] = matrix[o][i];
    for (int j = 0; j < 4; ++j) p.offsets[o][j] = offsets[o];
  }
  return p;
}

// Weights count in 65536ths: 16384 is a quarter, and 32767, the largest a 16-bit weight can be, is
// just under a half. No single weight can therefore pass a sample through unchanged.
PIColorCorrectParams diagonal(std::int16_t c, std::int16_t offset = 0) {
  return uniform({{c, 0, 0}, {0, c, 0}, {0, 0, c}}, {offset, offset, offset});
}

// Each entry equals its index, so for samples below 16384 the expected result can be worked out
// from the sample directly.
Table identityTable() {
  Table t(kTableEntries);
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint32_t>(i);
  return t;
}

// Division in C++ rounds toward zero, while the fixed-point part rounds down. For -16384 the
// negative branch gives -((16384 + 65535) / 65536) = -1, where a plain division would give 0.
std::int64_t floorDiv65536(std::int64_t v) { return v >= 0 ? v / 65536 : -((-v + 65535) / 65536); }
std::int64_t saturate16(std::int64_t v) { return std::clamp<std::int64_t>(v, -32768, 32767); }

// One output sample as the definition states it.
std::uint16_t modelFixed(const PIColorCorrectParams &p, int o, std::size_t lane, const std::uint32_t (&entries)[3]) {
  // Only the low 16 bits of an entry count here, read as a signed number. Weight and entry are
  // both at most 32768 in size, so a product after the division lies within -16384..16384 and
  // needs no saturation itself.
  std::int64_t product[3];
  for (int i = 0; i < 3; ++i)
    product[i] = floorDiv65536(std::int64_t{p.coefficients[o][i][lane]} *
                               static_cast<std::int16_t>(static_cast<std::uint16_t>(entries[i])));
  // The sum is saturated after each addition, so the order is part of the result: the first two
  // products, then the third, then the offset. Adding everything first and saturating once would
  // differ whenever a partial sum leaves the 16-bit range.
  const std::int64_t t = saturate16(saturate16(saturate16(product[0] + product[1]) + product[2]) + p.offsets[o][lane]);
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>(t, 0, 4092));
}

// The tail adds the products before dividing, so their fractions count together: three products of
// 0.5 give 1 here and 0 in the fixed-point part, which rounds each one down. It takes the whole
// unsigned entry and the weights of lane 0. A product needs at most 48 bits, so a double holds
// every step exactly.
std::uint16_t modelTail(const PIColorCorrectParams &p, int o, const std::uint32_t (&entries)[3]) {
  double v = 0;
  for (int i = 0; i < 3; ++i) v += static_cast<double>(p.coefficients[o][i][0]) * entries[i];
  v = v / 65536.0 + p.offsets[o][0];
  // The clamp comes before the cast, because converting a negative or too large double to a 16-bit
  // integer is undefined. The cast then drops the fraction.
  return static_cast<std::uint16_t>(std::clamp(v, 0.0, 4095.0));
}

Planes model(const Planes &in, std::int32_t width, std::int32_t height, const PIColorCorrectParams &p,
             const Table &table) {
  // Results go to a copy, since all three outputs of a position need the three input samples as
  // they were before any of them was replaced.
  Planes out = in;
  const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The split is a count of samples over the whole plane and not a limit within each row. For 13 x
  // 3 it is 12 x 3 = 36, so the tail is the last three samples of the plane and not the last
  // column.
  const std::size_t fixed = static_cast<std::size_t>(width / 4 * 4) * static_cast<std::size_t>(height);
  for (std::size_t s = 0; s < n; ++s) {
    const std::uint32_t entries[3] = {table[in[s] & 0x3FFF], table[in[n + s] & 0x3FFF], table[in[2 * n + s] & 0x3FFF]};
    for (int o = 0; o < 3; ++o) out[o * n + s] = s < fixed ? modelFixed(p, o, s % 4, entries) : modelTail(p, o, entries);
  }
  return out;
}

// Planes and record are taken by value because the kernel overwrites both. The caller's originals
// stay as they were and can be used again for the other mode.
Planes run(Planes planes, std::int32_t width, std::int32_t height, PIColorCorrectParams p, const Table &table,
           ColNegKernelMode mode) {
  colNegKernel(planes.data(), width, height, p, table.data(), mode);
  return planes;
}

Planes filled(std::size_t count, std::uint16_t value) { return Planes(count, value); }

const ColNegKernelMode kModes[] = {ColNegKernelMode::Portable, ColNegKernelMode::Simd};

TEST(ColNegKernel, GroupsOfFourUseFixedPointAndTheRestOfEachPlaneTheFloatingTail) {
  // An offset of 5000 with zero weights: 4092 where the fixed point clamps,
  // 4095 where the tail does.
  struct Case {
    std::int32_t width, height;
    std::size_t fixedPerPlane;
  };
  // With all weights zero, the samples and the table have no influence, and only the upper limit
  // tells which part wrote a sample.
  const PIColorCorrectParams p = uniform({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {5000, 5000, 5000});
  for (const ColNegKernelMode mode : kModes)
    for (const Case &c : {Case{8, 2, 16}, Case{9, 2, 16}, Case{1, 3, 0}, Case{2, 5, 0}, Case{3, 1, 0},
                          Case{13, 3, 36}, Case{4, 1, 4}}) {
      const std::size_t n = static_cast<std::size_t>(c.width * c.height);
      const Planes out = run(filled(3 * n, 7), c.width, c.height, p, identityTable(), mode);
      for (std::size_t b = 0; b < 3; ++b)
        for (std::size_t s = 0; s < n; ++s)
          ASSERT_EQ(out[b * n + s], s < c.fixedPerPlane ? 4092 : 4095)
              << c.width << "x" << c.height << " plane " << b << " sample " << s;
    }
}

TEST(ColNegKernel, EmptyPicturesAreNotTouched) {
  for (const ColNegKernelMode mode : kModes)
    for (const std::int32_t w : {0, -3, 5}) {
      // The width 5 is paired with height 0; the widths 0 and -3 go with height 4. The weight
      // would turn 123 into 61, so any sample that was processed would show.
      const std::int32_t h = w == 5 ? 0 : 4;
      const Planes before = filled(12, 123);
      EXPECT_EQ(run(before, w, h, diagonal(32767), identityTable(), mode), before) << w;
    }
}

TEST(ColNegKernel, HalfWeightDiagonalHalvesEverySampleInBothParts) {
  // Width 6: four columns' worth of groups, two-per-row tail at the end.
  const std::int32_t width = 6, height = 4;
  const std::size_t n = width * height;
  Planes in(3 * n);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<std::uint16_t>((i * 173 + 4000) % 4096);
  // The largest 12-bit value is put at both ends of the first plane, once in the fixed-point part
  // and once in the tail. 32767 x 4095 / 65536 is 2047.44, and both parts must give 2047.
  in[0] = 4095;
  in[n - 1] = 4095;
  for (const ColNegKernelMode mode : kModes) {
    const Planes out = run(in, width, height, diagonal(32767), identityTable(), mode);
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i], 32767 * in[i] / 65536) << i;
    EXPECT_EQ(out[0], 2047);
    EXPECT_EQ(out[n - 1], 2047) << "the tail truncates to the same value";
  }
}

TEST(ColNegKernel, NegativeResultsBecomeZeroInBothParts) {
  for (const ColNegKernelMode mode : kModes) {
    // 100 / 4 - 500 is -475, which stored without the clamp would wrap to 65061. Of the 10 samples
    // in a plane, 8 take the fixed-point part and 2 the tail.
    const Planes out = run(filled(3 * 10, 100), 5, 2, diagonal(16384, -500), identityTable(), mode);
    EXPECT_EQ(out, filled(3 * 10, 0));
  }
}

TEST(ColNegKernel, TheLowFourteenBitsOfASampleSelectTheEntry) {
  Table table = identityTable();
  table[0] = 2000;
  table[5] = 3000;
  for (const ColNegKernelMode mode : kModes) {
    // 16384 and 0 select entry 0; 16389 and 49157 select entry 5.
    const Planes in = {16384, 0, 16389, 49157, 16384, 0, 16389, 49157, 16384, 0, 16389, 49157};
    const Planes out = run(in, 4, 1, diagonal(32767), table, mode);
    // Integer division gives 999 and 1499, just below half of 2000 and 3000, as the weight is one
    // step short of a half.
    const std::uint16_t zero = 32767 * 2000 / 65536, five = 32767 * 3000 / 65536;
    EXPECT_EQ(out, Planes({zero, zero, five, five, zero, zero, five, five, zero, zero, five, five}));
  }
}

TEST(ColNegKernel, FixedPointReadsTheEntrysSignedLowWordAndTheTailTheWholeUnsignedEntry) {
  Table table = identityTable();
  table[1] = 0x00010000u + 1000;  // low word 1000
  table[2] = 0x0000FFFFu;         // low word -1
  const PIColorCorrectParams p = diagonal(16384, 10);
  for (const ColNegKernelMode mode : kModes) {
    // Width 5: samples 0..3 fixed, sample 4 the tail.
    const Planes in = {1, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1};
    const Planes out = run(in, 5, 1, p, table, mode);
    // The low word gives 250 + 10 = 260. The tail works out 66536 / 4 + 10 = 16644 from the same
    // entry and clamps it to 4095.
    EXPECT_EQ(out[0], 1000 / 4 + 10);
    EXPECT_EQ(out[1], 10 - 1) << "floor(16384 x -1 / 65536) is -1";
    EXPECT_EQ(out[4], 4095) << "the tail sees 65536 + 1000";
    EXPECT_EQ(out[9], 4095) << "the tail sees 65535, not -1";
  }
}

TEST(ColNegKernel, SumsSaturateInTheirFixedOrder) {
  // Each product is 16383; the two first sum to 32766, the third saturates
  // the sum at 32767, and the offset then takes it down to 2767 (without
  // the saturation it would be 19149, clamped to 4092).
  Table table = identityTable();
  table[7] = 0x7FFF;
  // Only output plane 0 has weights and an offset; the other two must come out as zero, which the
  // comparison with the model covers. Width 4 with one row leaves no tail, where the sum would not
  // saturate.
  const PIColorCorrectParams p = uniform({{32767, 32767, 32767}, {0, 0, 0}, {0, 0, 0}}, {-30000, 0, 0});
  for (const ColNegKernelMode mode : kModes) {
    const Planes out = run(filled(12, 7), 4, 1, p, table, mode);
    EXPECT_EQ(out[0], 2767);
    EXPECT_EQ(out, model(filled(12, 7), 4, 1, p, table));
  }
}

TEST(ColNegKernel, LanesFollowThePositionInTheWholePlaneNotInTheRow) {
  PIColorCorrectParams p = diagonal(0);
  // The weights are zero, so each output is its lane's offset and tells both the lane and the
  // output plane: 302 is lane 2 of plane 2.
  for (int o = 0; o < 3; ++o)
    for (int j = 0; j < 4; ++j) p.offsets[o][j] = static_cast<std::int16_t>(100 * (j + 1) + o);
  for (const ColNegKernelMode mode : kModes) {
    // Width 6, height 2: fixed positions 0..7 span both rows.
    const Planes out = run(filled(36, 0), 6, 2, p, identityTable(), mode);
    for (int o = 0; o < 3; ++o) {
      // Position 6 is the first sample of the second row and must show lane 2, which is 300 in
      // plane 0. Lanes that started again with each row would give 100 there.
      for (std::size_t s = 0; s < 8; ++s) EXPECT_EQ(out[o * 12 + s], 100 * (s % 4 + 1) + o) << o << " " << s;
      for (std::size_t s = 8; s < 12; ++s) EXPECT_EQ(out[o * 12 + s], 100 + o) << "the tail uses lane 0";
    }
  }
}

TEST(ColNegKernel, BothFormsEqualTheModelOnRandomPlanesAndRecords) {
  // The seed is fixed, so a trial that fails comes back on the next run with the same library.
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> word(-32768, 32767);
  Table table(kTableEntries);
  // Entries use all 32 bits, so the signed low word read by the fixed-point part and the whole
  // entry read by the tail usually differ. The samples below use all 16 bits, which also exercises
  // the masking of the index.
  for (std::uint32_t &entry : table) entry = static_cast<std::uint32_t>(random());
  for (int trial = 0; trial < 40; ++trial) {
    const std::int32_t width = 1 + static_cast<std::int32_t>(random() % 41);
    const std::int32_t height = 1 + static_cast<std::int32_t>(random() % 7);
    PIColorCorrectParams p{};
    for (auto &row : p.coefficients)
      for (auto &lanes : row)
        for (std::int16_t &c : lanes) c = static_cast<std::int16_t>(word(random));
    // Offsets are cut to -4096..4095, about the size of the output range. Offsets over the full 16
    // bits would push far more results onto the clamp limits, where differences do not show.
    for (auto &lanes : p.offsets)
      for (std::int16_t &o : lanes) o = static_cast<std::int16_t>(word(random) / 8);
    Planes in(static_cast<std::size_t>(3 * width * height));
    for (std::uint16_t &s : in) s = static_cast<std::uint16_t>(random());
    const Planes expected = model(in, width, height, p, table);
    EXPECT_EQ(run(in, width, height, p, table, ColNegKernelMode::Portable), expected) << width << "x" << height;
    EXPECT_EQ(run(in, width, height, p, table, ColNegKernelMode::Simd), expected) << width << "x" << height;
  }
}

TEST(ColNegKernel, WritesItsConstantsIntoTheRecordAndLeavesTheRestAlone) {
  PIColorCorrectParams p = diagonal(1234, 56);
  const PIColorCorrectParams before = p;
  Planes planes = filled(12, 1);
  // Called directly and not through `run`, which would hand the kernel a copy of the record and
  // lose what is written to it. No mode is given, so the default applies. Width 2 has no group of
  // four, so the constants are written even when only the tail has work.
  colNegKernel(planes.data(), 2, 2, p, identityTable().data());
  const std::uint16_t expected[3] = {0x8000, 0x7003, 0xF003};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(static_cast<std::uint16_t>(p.kernelConstants[k][j]), expected[k]);
  for (int o = 0; o < 3; ++o)
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(p.offsets[o][j], before.offsets[o][j]);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(p.coefficients[o][i][j], before.coefficients[o][i][j]);
    }
}

TEST(ColNegKernel, CallsOnDifferentPlanesMayRunAtTheSameTime) {
  // Each call keeps its own working values: two threads with different
  // sizes and records give what each gives alone.
  const Table table = identityTable();
  const PIColorCorrectParams p1 = diagonal(30000, 3), p2 = diagonal(-20000, 4000);
  Planes a(3 * 301 * 203), b(3 * 97 * 411);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::uint16_t>(i % 4096);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint16_t>((i * 7) % 4096);
  // The expected planes must be worked out before the threads start, because the kernel overwrites
  // its input.
  const Planes expectedA = model(a, 301, 203, p1, table), expectedB = model(b, 97, 411, p2, table);
  // Each thread needs a record of its own, as the kernel writes its constants into it. The table
  // is shared by both threads and is only read.
  PIColorCorrectParams r1 = p1, r2 = p2;
  std::thread first([&] { colNegKernel(a.data(), 301, 203, r1, table.data()); });
  std::thread second([&] { colNegKernel(b.data(), 97, 411, r2, table.data()); });
  // Both threads must have ended before the planes are compared, and before the locals they hold
  // by reference go out of scope.
  first.join();
  second.join();
  EXPECT_EQ(a, expectedA);
  EXPECT_EQ(b, expectedB);
}

}  // namespace col_neg_kernel_test
