// Choosing and running sample conversions between hardware descriptors:
// byte swaps and VAX F/G against IEEE, bit for bit.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "ImaHardwareDesc.h"
#include "ImaLayoutText.h"
#include "ImaSampleConversion.h"
#include "vaxFloat.h"

namespace ima_sample_conversion_test {

using Bytes4 = std::array<std::uint8_t, 4>;
using Bytes8 = std::array<std::uint8_t, 8>;

// Takes the array by value, so the caller's bytes stay as they were. The tests use it to turn the
// little-endian form of a value into the big-endian form expected from the big-endian routines.
template <class A>
A reversed(A bytes) {
  std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

// The routine rewrites the bytes in place, but on this function's own copy, so one test vector can
// be the input of one check and the expected result of the next. The void pointer carries no
// length: the array must be as wide as the routine expects, 4 bytes for VAX F and 8 for VAX G.
template <class A>
A converted(A bytes, void (*routine)(void *)) {
  routine(bytes.data());
  return bytes;
}

// Copies the float's bytes as the host stores them, so the result is little-endian on a
// little-endian host, which the checks on native() in the conversionIndex test also require.
Bytes4 ieeeLittle(float v) {
  Bytes4 b;
  std::memcpy(b.data(), &v, 4);
  return b;
}

Bytes8 ieeeLittle(double v) {
  Bytes8 b;
  std::memcpy(b.data(), &v, 8);
  return b;
}

TEST(conversionIndex, PicksTheRoutineForEachPairAndKind) {
  const ImaHardwareDesc vax = ImaHardwareDesc::vax(), intel = ImaHardwareDesc::intel(),
                        sparc = ImaHardwareDesc::sparc(), ppc = ImaHardwareDesc::ppc(),
                        alpha = ImaHardwareDesc::alpha(), native = ImaHardwareDesc::native();
  // byKind is indexed by the kind that conversionKind returns: 0 for single bytes, 1 for 16-bit, 2
  // for 32-bit integers, 3 for float and 4 for double.
  struct Case {
    ImaHardwareDesc source, destination;
    std::array<std::int32_t, 5> byKind;
  };
  // Between IEEE machines of different byte order a float shares index 2 with the 32-bit integers,
  // since both need the same 4-byte swap. VAX integers are little-endian already, so vax to native
  // converts only kinds 3 and 4. The float and double indexes are 4 and 6 from VAX to big-endian,
  // 5 and 7 to little-endian, 8 and 10 from big-endian to VAX, 9 and 11 from little-endian.
  const std::vector<Case> cases = {
      {intel, native, {0, 0, 0, 0, 0}},       {native, native, {0, 0, 0, 0, 0}},
      {alpha, intel, {0, 0, 0, 0, 0}},        {sparc, native, {0, 1, 2, 2, 3}},
      {ppc, intel, {0, 1, 2, 2, 3}},          {native, sparc, {0, 1, 2, 2, 3}},
      {vax, native, {0, 0, 0, 5, 7}},         {native, vax, {0, 0, 0, 9, 11}},
      {vax, sparc, {0, 1, 2, 4, 6}},          {sparc, vax, {0, 1, 2, 8, 10}},
  };
  for (const Case &c : cases)
    for (std::int32_t kind = 0; kind < 5; ++kind)
      EXPECT_EQ(conversionIndex(c.source, c.destination, kind), c.byKind[static_cast<std::size_t>(kind)])
          << c.source << " to " << c.destination << " kind " << kind;
  EXPECT_EQ(conversionIndex(vax, native, 9), 0) << "an unknown kind converts nothing";
  // The table above rests on these values: native must be little-endian IEEE for its rows to match
  // those of intel. Its machine code 5 differs from intel's, yet the pair converts nothing, so the
  // choice follows the two flags and not the machine code.
  EXPECT_EQ(native.littleEndian, 1);
  EXPECT_EQ(native.ieeeFloat, 1);
  EXPECT_EQ(native.machine, 5);
}

TEST(conversionKind, FollowsTheElementSize) {
  // Mixed has no single element width to swap by and gives kind 0, the same as the byte types, so
  // such data passes through unconverted.
  const std::vector<std::pair<std::int32_t, std::int32_t>> kinds = {
      {ImaDataType::UnsignedChar, 0}, {ImaDataType::Char, 0}, {ImaDataType::Short, 1},
      {ImaDataType::UnsignedShort, 1}, {ImaDataType::Long, 2}, {ImaDataType::UnsignedLong, 2},
      {ImaDataType::Float, 3},        {ImaDataType::Double, 4}, {ImaDataType::Mixed, 0}};
  for (const auto &k : kinds) EXPECT_EQ(conversionKind(ImaDataType(k.first)), k.second) << k.first;
}

// VAX F keeps the IEEE fraction but stores an exponent greater by 2. 1.0f is 0x3F800000 with
// exponent 127; with 129 it becomes 0x40800000, whose words 0x4080 and 0x0000 are stored low byte
// first as 80 40 00 00. The vector 1.5e-38f has VAX exponent 3 and so IEEE exponent 1, the lowest
// of a normal number.
TEST(vaxFloat, SinglesConvertBitExactInBothByteOrders) {
  // VAX F bytes of each value, word by word least significant byte first.
  const std::vector<std::pair<float, Bytes4>> vectors = {
      {1.0f, {0x80, 0x40, 0x00, 0x00}},
      {-2.5f, {0x20, 0xC1, 0x00, 0x00}},
      {3.14159274f, {0x49, 0x41, 0xDB, 0x0F}},
      {1.5e-38f, {0xA3, 0x01, 0xE6, 0x55}},
  };
  for (const auto &v : vectors) {
    const Bytes4 little = ieeeLittle(v.first);
    EXPECT_EQ(converted(v.second, vaxFToIeeeLittle), little) << v.first;
    EXPECT_EQ(converted(v.second, vaxFToIeeeBig), reversed(little)) << v.first;
    EXPECT_EQ(converted(little, ieeeLittleToVaxF), v.second) << v.first;
    EXPECT_EQ(converted(reversed(little), ieeeBigToVaxF), v.second) << v.first;
  }
}

// The first word holds sign, exponent and top fraction bits. 00 80 is 0x8000, a set sign with
// exponent 0; FF 00 is 0x00FF, exponent 1; 7F 81 is 0x817F, a set sign with exponent 2. The sign
// is dropped as well, so no -0 comes out.
TEST(vaxFloat, SingleEdgesFollowTheirRules) {
  // VAX exponents 0, 1 and 2 have no IEEE counterpart: +0.
  for (const Bytes4 &tiny : {Bytes4{0x00, 0x80, 0x12, 0x34}, Bytes4{0xFF, 0x00, 0xFF, 0xFF},
                             Bytes4{0x7F, 0x81, 0x01, 0x02}})
    for (auto routine : {vaxFToIeeeLittle, vaxFToIeeeBig}) EXPECT_EQ(converted(tiny, routine), (Bytes4{0, 0, 0, 0}));
  // IEEE exponents 254 and 255 become the largest VAX F with the sign kept.
  const float inf = std::numeric_limits<float>::infinity();
  // Adding 2 to exponent 254 gives 256, which does not fit the 8-bit field, hence the clamp. A NaN
  // also ends as a plain large number and cannot be told from an overflow afterwards. At the other
  // end the smallest denormal becomes zero.
  const std::vector<std::pair<float, Bytes4>> large = {
      {std::numeric_limits<float>::max(), {0xFF, 0x7F, 0xFF, 0xFF}},
      {-std::numeric_limits<float>::max(), {0xFF, 0xFF, 0xFF, 0xFF}},
      {inf, {0xFF, 0x7F, 0xFF, 0xFF}},
      {-inf, {0xFF, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<float>::quiet_NaN(), {0xFF, 0x7F, 0xFF, 0xFF}},
      {0.0f, {0, 0, 0, 0}},
      {std::numeric_limits<float>::denorm_min(), {0, 0, 0, 0}},
  };
  for (const auto &v : large) {
    EXPECT_EQ(converted(ieeeLittle(v.first), ieeeLittleToVaxF), v.second) << v.first;
    EXPECT_EQ(converted(reversed(ieeeLittle(v.first)), ieeeBigToVaxF), v.second) << v.first;
  }
}

TEST(vaxFloat, DoublesConvertBitExactAndZeroStaysZero) {
  // VAX G has the field widths of an IEEE double, again with an exponent greater by 2. Pi is
  // 0x400921FB54442D18, which becomes 0x402921FB54442D18, and its words 4029, 21FB, 5444 and 2D18
  // are each stored low byte first.
  const std::vector<std::pair<double, Bytes8>> vectors = {
      {1.0, {0x10, 0x40, 0, 0, 0, 0, 0, 0}},
      {3.141592653589793, {0x29, 0x40, 0xFB, 0x21, 0x44, 0x54, 0x18, 0x2D}},
      {-0.375, {0xF8, 0xBF, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto &v : vectors) {
    const Bytes8 little = ieeeLittle(v.first);
    EXPECT_EQ(converted(v.second, vaxGToIeeeLittle), little) << v.first;
    EXPECT_EQ(converted(v.second, vaxGToIeeeBig), reversed(little)) << v.first;
    EXPECT_EQ(converted(little, ieeeLittleToVaxG), v.second) << v.first;
    EXPECT_EQ(converted(reversed(little), ieeeBigToVaxG), v.second) << v.first;
  }
  // Zero needs its own case in the VAX routines: adding 2 to its exponent field would turn it into
  // a tiny nonzero number.
  const Bytes8 zero{};
  for (auto routine : {vaxGToIeeeLittle, vaxGToIeeeBig, ieeeLittleToVaxG, ieeeBigToVaxG, swapBytes8})
    EXPECT_EQ(converted(zero, routine), zero);
}

TEST(ImaSampleConversion, BufferRoutinesWalkEveryOrganisationSample) {
  // Two bands of 16-bit samples, 3 x 2, band-interleaved: 12 samples.
  const ImaSimpleDataOrg org(3, 2, ImaDataType(ImaDataType::UnsignedShort), 2, BandInterleaved);
  std::vector<std::uint16_t> samples(12);
  // The high byte holds the index and the low byte is 1, so the twelve values differ and a
  // misplaced sample shows up. Sample 5 is 0x0501 and must read 0x0105 after the swap.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint16_t>(0x0100 * i + 1);
  std::vector<std::uint16_t> swapped = samples;
  selectInPlaceConverter(ImaHardwareDesc::sparc(), ImaHardwareDesc::native(), 1)(
      reinterpret_cast<std::uint8_t *>(swapped.data()), org);
  for (std::size_t i = 0; i < samples.size(); ++i)
    EXPECT_EQ(swapped[i], static_cast<std::uint16_t>((samples[i] >> 8) | (samples[i] << 8))) << i;
  // Copying into a pixel-interleaved twin converts each sample there.
  const ImaSimpleDataOrg pixel(3, 2, ImaDataType(ImaDataType::UnsignedShort), 2, PixelInterleaved);
  std::vector<std::uint16_t> copy(12, 0);
  selectCopyConverter(ImaHardwareDesc::native(), ImaHardwareDesc::ppc(), 1)(
      reinterpret_cast<const std::uint8_t *>(samples.data()), org, reinterpret_cast<std::uint8_t *>(copy.data()),
      pixel);
  // offsetOf counts bytes, so it is halved to index 16-bit samples. The expected values come from
  // the in-place result checked above, looked up at the same x, y and band in the other
  // organisation.
  for (std::int32_t y = 0; y < 2; ++y)
    for (std::int32_t x = 0; x < 3; ++x)
      for (std::int32_t b = 0; b < 2; ++b)
        EXPECT_EQ(copy[static_cast<std::size_t>(pixel.offsetOf(x, y, b) / 2)],
                  swapped[static_cast<std::size_t>(org.offsetOf(x, y, b) / 2)]);
  // Organisations of another size leave the destination untouched.
  const ImaSimpleDataOrg larger(4, 2, ImaDataType(ImaDataType::UnsignedShort), 2, PixelInterleaved);
  // Sixteen samples, 4 x 2 x 2, make the buffer large enough for the bigger organisation, and the
  // fill value 7 would reveal a partial copy.
  std::vector<std::uint16_t> untouched(16, 7);
  selectCopyConverter(ImaHardwareDesc::native(), ImaHardwareDesc::ppc(), 1)(
      reinterpret_cast<const std::uint8_t *>(samples.data()), org, reinterpret_cast<std::uint8_t *>(untouched.data()),
      larger);
  EXPECT_EQ(untouched, std::vector<std::uint16_t>(16, 7));
  // A pair that needs no conversion gives a converter equal to the named "no conversion" one, so
  // callers can compare against it to detect the case.
  EXPECT_EQ(selectCopyConverter(ImaHardwareDesc::intel(), ImaHardwareDesc::native(), 4), noCopyConversion());
  EXPECT_EQ(selectInPlaceConverter(ImaHardwareDesc::intel(), ImaHardwareDesc::native(), 4), noInPlaceConversion());
  EXPECT_EQ(selectElementConverter(ImaHardwareDesc::vax(), ImaHardwareDesc::native(), 3), &vaxFToIeeeLittle);
}

TEST(ImaHardwareDesc, TextForms) {
  struct Case {
    const char *word;
    ImaHardwareDesc desc;
  };
  for (const Case &c : {Case{"vaxHWD", {1, 0, 0}}, Case{"alphaHWD", {1, 1, 1}}, Case{"intelHWD", {1, 1, 2}},
                        Case{"sparcHWD", {0, 1, 3}}, Case{"ppcHWD", {0, 1, 4}},
                        Case{"nativeHWD", ImaHardwareDesc::native()}}) {
    std::istringstream in(c.word);
    // The fields start at 9, which none of the expected descriptors uses, so a field the reader
    // failed to set would be noticed.
    ImaHardwareDesc read{9, 9, 9};
    in >> read;
    EXPECT_FALSE(in.bad()) << c.word;
    EXPECT_EQ(std::vector<int>({read.littleEndian, read.ieeeFloat, read.machine}),
              std::vector<int>({c.desc.littleEndian, c.desc.ieeeFloat, c.desc.machine}));
    std::ostringstream out;
    out << read;
    EXPECT_EQ(out.str(), c.word);
  }
  // An unknown word sets badbit and also overwrites the descriptor with the native one: the value
  // starts as vax and ends with machine 5. The layout reader below differs, as it keeps the old
  // value.
  std::istringstream unknown("crayHWD");
  ImaHardwareDesc read = ImaHardwareDesc::vax();
  unknown >> read;
  EXPECT_TRUE(unknown.bad());
  EXPECT_EQ(read.machine, 5);
  std::ostringstream out;
  out << ImaHardwareDesc{0, 0, 7};
  EXPECT_EQ(out.str(), "nativeHWD");
}

TEST(ImaLayout, TextForms) {
  std::ostringstream out;
  // Code 4 lies past the four named layouts and prints as UNKNOWN instead of failing.
  for (std::int32_t code : {0, 1, 2, 3, 4}) out << static_cast<ImaLayout>(code) << ' ';
  EXPECT_EQ(out.str(), "PIXEL_INTERLEAVED LINE_INTERLEAVED BAND_INTERLEAVED SPELLED_OUT UNKNOWN ");
  std::istringstream in("BAND_INTERLEAVED planar");
  ImaLayout layout = PixelInterleaved;
  in >> layout;
  EXPECT_EQ(layout, BandInterleaved);
  in >> layout;
  EXPECT_TRUE(in.bad());
  EXPECT_EQ(layout, BandInterleaved) << "an unknown word keeps the value";
}

}  // namespace ima_sample_conversion_test
