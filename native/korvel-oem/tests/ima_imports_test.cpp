// The imaging library's emulated process: every import of both library
// builds has an answer, and the answers reached through a cross-built test
// library give what the host and a Windows "C" locale process give.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "emu.h"
#include "ima_guest_imports.h"
#include "ima_session.h"
#include "pe.h"
#include "tcdfs_imports.h"

namespace korvel {
namespace {

// The build-time check: an import of the library build that its emulated
// process does not answer fails here, not when a guest call reaches it.
TEST(ImaImports, EveryImportOfTheLibraryHasAnAnswer) {
  const PeImage image = pe_load_dll(KORVEL_IMAU_TEST_DLL);
  // Without this an image whose imports were not parsed would give an empty list below and pass.
  ASSERT_FALSE(image.imports.empty());
  EXPECT_EQ(unanswered_imports(ima_import_tables(), image), std::vector<std::string>{})
      << KORVEL_IMAU_TEST_DLL << " imports names its emulated process does not answer";
}

// A call that reaches an import without an answer ends with the session's
// message, naming it. Every import of the library has one, so the session
// is made to forget one.
TEST(ImaImports, AnImportWithoutAnAnswerEndsTheCall) {
  const auto session = ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu");
  std::uint32_t stub = 0;
  // The table is keyed by stub address, so finding an import by name takes a scan. Zero is left
  // when the name is absent.
  for (const auto &[address, name] : emu_stub_table(*session))
    if (name == "_ZN14JpegDecompressC1E8JpegImpl") stub = address;
  ASSERT_NE(stub, 0u);
  // Rows are looked up by stub address. A null row keeps the stub in place but takes its answer
  // away, which is the state the call below has to meet.
  session->data<ImaSessionData>().rows[stub] = nullptr;
  try {
    // The call has to leave by throwing Failure. If it returns, the next line records the failure,
    // since the catch block would not run.
    emu_call(*session, stub, {0, 0, 0});
    ADD_FAILURE() << "the call went on";
  } catch (const Failure &failure) {
    EXPECT_STREQ(failure.what(), "KorvelIMAu called an unhandled import: _ZN14JpegDecompressC1E8JpegImpl");
  }
}

TEST(ImaImports, EveryImportOfTheOlderLibraryHasAnAnswer) {
  const PeImage image = pe_load_dll(KORVEL_IMAU_QUORIX24_TEST_DLL);
  // This build is checked by function name alone. The library name appears in the message but
  // takes no part in the match, unlike in the check of the other build.
  const std::set<std::string> answered = tcdfs_import_names();
  ASSERT_FALSE(image.imports.empty());
  for (const PeImport &import : image.imports)
    EXPECT_TRUE(answered.count(import.name)) << KORVEL_IMAU_QUORIX24_TEST_DLL << " imports " << import.library
                                             << "!" << import.name << ", which its emulated process does not answer";
}

// A library that imports a name no table answers: found by the check, and
// ended with the unhandled-import message when a call reaches it.
TEST(ImaImports, TheCheckNamesLibraryAndFunction) {
  // The image is filled in by hand, so no DLL is loaded. "kernel32.DLL" has to match its table
  // whatever the case, while acos is answered for MSVCRT.dll and not for other.dll.
  PeImage image;
  image.imports = {{"TlsAlloc", 0, "kernel32.DLL"}, {"NoSuchFunction", 0, "KERNEL32.dll"}, {"acos", 0, "MSVCRT.dll"},
                   {"acos", 0, "other.dll"}};
  // Each entry is the library as the image spells it, "!" and the function, in import order.
  EXPECT_EQ(unanswered_imports(ima_import_tables(), image),
            (std::vector<std::string>{"KERNEL32.dll!NoSuchFunction", "other.dll!acos"}));
}

// ---- answers through the test library ----

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

TEST_F(GuestImports, MathsGivesTheHostBits) {
  struct Case {
    ImaImportsGuestSlot slot;
    // A lambda without captures converts to this pointer, and its double parameter picks the right
    // overload of the overloaded std function.
    double (*host)(double);
    double x;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Besides ordinary values there are domain errors (acos of 1.5, log of -1), a pole (log10 of 0),
  // overflow (exp of 710, above the limit near 709.78) and an angle of 1e22 that needs exact
  // reduction.
  const Case cases[] = {
      {IMA_GUEST_ACOS, [](double x) { return std::acos(x); }, 0.3},
      {IMA_GUEST_ACOS, [](double x) { return std::acos(x); }, -0.999999},
      {IMA_GUEST_ACOS, [](double x) { return std::acos(x); }, 1.5},
      {IMA_GUEST_ASIN, [](double x) { return std::asin(x); }, -0.7},
      {IMA_GUEST_ATAN, [](double x) { return std::atan(x); }, 1e300},
      {IMA_GUEST_ATAN, [](double x) { return std::atan(x); }, -0.25},
      {IMA_GUEST_LOG10, [](double x) { return std::log10(x); }, 2.5},
      {IMA_GUEST_LOG10, [](double x) { return std::log10(x); }, 0.0},
      {IMA_GUEST_LOG10, [](double x) { return std::log10(x); }, -1.0},
      {IMA_GUEST_TANH, [](double x) { return std::tanh(x); }, 0.5},
      {IMA_GUEST_TANH, [](double x) { return std::tanh(x); }, -inf},
      {IMA_GUEST_FLOOR, [](double x) { return std::floor(x); }, -2.5},
      {IMA_GUEST_EXP, [](double x) { return std::exp(x); }, 0.693},
      {IMA_GUEST_EXP, [](double x) { return std::exp(x); }, 710.0},
      {IMA_GUEST_LOG, [](double x) { return std::log(x); }, 1.0000001},
      {IMA_GUEST_LOG, [](double x) { return std::log(x); }, -1.0},
      {IMA_GUEST_SIN, [](double x) { return std::sin(x); }, 1e22},
      {IMA_GUEST_COS, [](double x) { return std::cos(x); }, 0.7853981633974483},
  };
  for (const Case &c : cases) {
    std::vector<std::uint32_t> words;
    double_words(c.x, words);
    const Result result = call(c.slot, words, true);
    // Bits are compared instead of values because a NaN never equals itself and 0.0 equals -0.0,
    // so a plain comparison would fail on the first and miss the second.
    EXPECT_EQ(bits(result.st0), bits(c.host(c.x))) << "slot " << c.slot << " of " << c.x;
    // C runtime functions leave their arguments for the caller to remove, so nothing is popped.
    // The Windows functions further down pop four bytes for each word.
    EXPECT_EQ(result.popped, 0u);
  }
  // The second pair has squares that overflow although the result, about 1.414e308, fits. The
  // third is subnormal, and in the last infinity wins over NaN.
  const std::pair<double, double> pairs[] = {{3, 4}, {1e308, 1e308}, {-1e-310, 2e-310}, {inf, std::nan("")}};
  for (const auto &[x, y] : pairs) {
    std::vector<std::uint32_t> words;
    double_words(x, words);
    double_words(y, words);
    EXPECT_EQ(bits(call(IMA_GUEST_HYPOT, words, true).st0), bits(std::hypot(x, y))) << x << ", " << y;
  }
  // Two doubles, in the order the C functions take them.
  const std::pair<double, double> powers[] = {{1.0001, 12345.6}, {-8, 1.0 / 3}, {0.45, 2.4}, {0, -1}};
  // Swapped arguments would show here: pow(0, -1) is infinite while pow(-1, 0) is 1. A negative
  // base with a fractional exponent, as in -8 to 1/3, gives NaN.
  for (const auto &[x, y] : powers) {
    std::vector<std::uint32_t> words;
    double_words(x, words);
    double_words(y, words);
    EXPECT_EQ(bits(call(IMA_GUEST_POW, words, true).st0), bits(std::pow(x, y))) << "pow " << x << ", " << y;
    EXPECT_EQ(bits(call(IMA_GUEST_ATAN2, words, true).st0), bits(std::atan2(x, y))) << "atan2 " << x << ", " << y;
  }
}

// The float functions, the long double ones and the compiler's sincos,
// which the library takes from the runtime too: the host's bits, NaNs and
// infinities, overflow, underflow and huge angles among them.
TEST_F(GuestImports, FloatAndExtendedMathsGiveTheHostBits) {
  const auto float_bits = [](float x) { return std::bit_cast<std::uint32_t>(x); };
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Unary {
    ImaImportsGuestSlot slot;
    float (*host)(float);
    float x;
  };
  // The inputs sit at the edges of float: exp of 88.8 and sinh of 90 pass its largest value, about
  // 3.4e38, and give infinity. exp of -100.5 has a subnormal result and 3e-39 is a subnormal
  // argument.
  const Unary unary[] = {
      {IMA_GUEST_EXPF, [](float x) { return std::exp(x); }, 0.1f},
      {IMA_GUEST_EXPF, [](float x) { return std::exp(x); }, 88.8f},
      {IMA_GUEST_EXPF, [](float x) { return std::exp(x); }, -100.5f},
      {IMA_GUEST_EXPF, [](float x) { return std::exp(x); }, -1.7f},
      {IMA_GUEST_LOGF, [](float x) { return std::log(x); }, 1.0000001f},
      {IMA_GUEST_LOGF, [](float x) { return std::log(x); }, 0.0f},
      {IMA_GUEST_LOGF, [](float x) { return std::log(x); }, -1.0f},
      {IMA_GUEST_LOG10F, [](float x) { return std::log10(x); }, 3e-39f},
      {IMA_GUEST_SINF, [](float x) { return std::sin(x); }, 1e30f},
      {IMA_GUEST_COSF, [](float x) { return std::cos(x); }, 0.7853982f},
      {IMA_GUEST_TANF, [](float x) { return std::tan(x); }, 1.5707963f},
      {IMA_GUEST_ATANF, [](float x) { return std::atan(x); }, -inf},
      {IMA_GUEST_ASINF, [](float x) { return std::asin(x); }, 2.0f},
      {IMA_GUEST_ACOSF, [](float x) { return std::acos(x); }, -0.3f},
      {IMA_GUEST_SINHF, [](float x) { return std::sinh(x); }, 90.0f},
      {IMA_GUEST_COSHF, [](float x) { return std::cosh(x); }, 1.3f},
      {IMA_GUEST_TANHF, [](float x) { return std::tanh(x); }, -0.2f},
  };
  for (const Unary &c : unary) {
    const Result result = call(c.slot, {float_bits(c.x)}, true);
    // The result comes back through the double at ST(0). Each float is exact as a double, so
    // narrowing it again restores the same bits, provided the answer was already rounded to float.
    EXPECT_EQ(float_bits(static_cast<float>(result.st0)), float_bits(c.host(c.x))) << "slot " << c.slot << " of " << c.x;
    EXPECT_EQ(result.popped, 0u);
  }
  // Two negative zeros give atan2f the result -pi, and 3e38 twice makes hypotf overflow to
  // infinity.
  const std::pair<float, float> pairs[] = {{1.0001f, 12345.6f}, {-8, 1.0f / 3}, {0, -1}, {0.45f, 2.4f},
                                           {-0.0f, -0.0f},     {inf, nan},      {3e38f, 3e38f}};
  for (const auto &[x, y] : pairs) {
    const std::vector<std::uint32_t> words = {float_bits(x), float_bits(y)};
    EXPECT_EQ(float_bits(static_cast<float>(call(IMA_GUEST_POWF, words, true).st0)), float_bits(std::pow(x, y)))
        << "powf " << x << ", " << y;
    EXPECT_EQ(float_bits(static_cast<float>(call(IMA_GUEST_ATAN2F, words, true).st0)), float_bits(std::atan2(x, y)))
        << "atan2f " << x << ", " << y;
    EXPECT_EQ(float_bits(static_cast<float>(call(IMA_GUEST_HYPOTF, words, true).st0)), float_bits(std::hypot(x, y)))
        << "hypotf " << x << ", " << y;
  }

  // One buffer serves both loops: sine at 0 and cosine at 8 for doubles, then 0 and 4 for floats.
  const std::uint32_t out = emu_heap_alloc(*session_, 16);
  for (const double x : {0.5, -0.0, 1e22, 3.141592653589793}) {
    std::vector<std::uint32_t> words;
    double_words(x, words);
    // The angle takes two words, then come the sine and cosine pointers, in that order. Swapping
    // them would exchange the two results read below.
    words.insert(words.end(), {out, out + 8});
    EXPECT_EQ(call(IMA_GUEST_SINCOS, words).popped, 0u);
    EXPECT_EQ(bits(emu_read_f64(*session_, out)), bits(std::sin(x))) << "sincos " << x;
    EXPECT_EQ(bits(emu_read_f64(*session_, out + 8)), bits(std::cos(x))) << "sincos " << x;
  }
  // The results are written through the pointers as four-byte floats, so they can be compared as
  // raw words without passing through ST(0).
  for (const float x : {0.5f, 1e30f, -2.0f}) {
    call(IMA_GUEST_SINCOSF, {float_bits(x), out, out + 4});
    EXPECT_EQ(emu_read_u32(*session_, out), float_bits(std::sin(x))) << "sincosf " << x;
    EXPECT_EQ(emu_read_u32(*session_, out + 4), float_bits(std::cos(x))) << "sincosf " << x;
  }

  // Long doubles: three argument words (ten bytes used), ST(0) whole.
  const auto same_extended = [](long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; };
  struct Extended {
    ImaImportsGuestSlot slot;
    long double (*host)(long double);
    long double x;
  };
  // exp of 11357 passes the extended format's largest value, whose logarithm is about 11356.5, and
  // gives infinity. 1e-4940 is below the smallest normal value, about 3.4e-4932, so it is a
  // subnormal argument.
  const Extended extended[] = {
      {IMA_GUEST_EXPL, [](long double x) { return std::exp(x); }, -0.5L},
      {IMA_GUEST_EXPL, [](long double x) { return std::exp(x); }, -1234.5678L},
      {IMA_GUEST_EXPL, [](long double x) { return std::exp(x); }, 11357.0L},
      {IMA_GUEST_LOG10L, [](long double x) { return std::log10(x); }, 400.0L},
      {IMA_GUEST_LOG10L, [](long double x) { return std::log10(x); }, 1e-4940L},
      {IMA_GUEST_LOG10L, [](long double x) { return std::log10(x); }, -1.0L},
  };
  for (const Extended &c : extended) {
    // Zeroed first because only ten bytes are copied: the upper half of the third word would
    // otherwise be indeterminate.
    std::uint32_t words[4] = {};
    std::memcpy(words, &c.x, 10);
    // The fourth word of the array is not passed, as an extended argument takes twelve bytes of
    // stack.
    const Result result = call_extended(c.slot, {words[0], words[1], words[2]});
    EXPECT_TRUE(same_extended(result.extended, c.host(c.x))) << "slot " << c.slot << " of " << c.x << ": "
                                                             << result.extended << " against " << c.host(c.x);
    EXPECT_EQ(result.popped, 0u);
  }
}

// The session's processor starts its floating-point units as a reset
// leaves them: x87 sums on the full significand (as the host build's long
// double arithmetic), SSE exceptions masked.
TEST_F(GuestImports, FloatingPointUnitsAsAfterAReset) {
  EXPECT_EQ(entry("ima_imports_guest_extended_sum", {}), 1u);
  // 0x1F80 is the reset value of MXCSR: the six exception masks are set, rounding is to nearest
  // and no exception flag is raised.
  EXPECT_EQ(entry("ima_imports_guest_sse_control", {}), 0x1F80u);
}

TEST_F(GuestImports, WideAndMultibyteTextAsTheCLocale) {
  const std::uint32_t out = emu_heap_alloc(*session_, 64);
  // In this locale a wide character up to 0xFF becomes the byte of the same value, so 0xE9 takes
  // one byte. 0x263A does not fit and fails with -1 and errno set.
  EXPECT_EQ(call(IMA_GUEST_WCTOMB, {out, 0xE9}).eax, 1u);
  EXPECT_EQ(emu_read_bytes(*session_, out, 1)[0], 0xE9);
  EXPECT_EQ(call(IMA_GUEST_WCTOMB, {out, 0x263A}).eax, 0xFFFFFFFFu);
  EXPECT_EQ(errno_value(), 42u);  // EILSEQ
  EXPECT_EQ(call(IMA_GUEST_WCTOMB, {0, 0x41}).eax, 0u);  // no shift states

  // The count of 3 leaves out the terminator, which is still written because there is room for it
  // in 8 units, as the next check shows.
  EXPECT_EQ(call(IMA_GUEST_MBSTOWCS, {out, text("a\xE9z"), 8}).eax, 3u);
  EXPECT_EQ(emu_read_u16s(*session_, out, 4), (std::vector<std::uint16_t>{'a', 0xE9, 'z', 0}));
  // With a null destination the length is just counted, and the size of 0 does not limit it.
  EXPECT_EQ(call(IMA_GUEST_MBSTOWCS, {0, text("abcd"), 0}).eax, 4u);
  EXPECT_EQ(call(IMA_GUEST_WCSTOMBS, {out, wide(u"x\u00FF"), 8}).eax, 2u);
  EXPECT_EQ(emu_read_bytes(*session_, out, 3), (std::vector<std::uint8_t>{'x', 0xFF, 0}));
  // One unit above 0xFF makes the whole conversion fail, even though the 'x' before it converts.
  EXPECT_EQ(call(IMA_GUEST_WCSTOMBS, {out, wide(u"x\u0100"), 8}).eax, 0xFFFFFFFFu);

  // The Windows conversions: the process's code page is Latin-1; UTF-8 is
  // decoded and made whole.
  EXPECT_EQ(call(IMA_GUEST_MULTI_BYTE_TO_WIDE_CHAR, {65001, 0, text("\xC3\xA9\xE2\x82\xAC"), 0xFFFFFFFF, out, 8}).eax, 3u);
  // The length 0xFFFFFFFF means the text ends at its zero, and that zero is converted and counted:
  // two characters from five bytes, plus the terminator, make 3.
  EXPECT_EQ(emu_read_u16s(*session_, out, 3), (std::vector<std::uint16_t>{0xE9, 0x20AC, 0}));
  // An output size of 0 asks for the needed length. With the explicit input length of 2 no
  // terminator is counted.
  EXPECT_EQ(call(IMA_GUEST_MULTI_BYTE_TO_WIDE_CHAR, {0, 0, text("\x80\xFF"), 2, 0, 0}).eax, 2u);
  // With flag 8 malformed input is an error: C3 opens a two-byte sequence but '(' cannot continue
  // it. The result is 0 and the reason is in the last error.
  EXPECT_EQ(call(IMA_GUEST_MULTI_BYTE_TO_WIDE_CHAR, {65001, 8, text("\xC3("), 2, out, 8}).eax, 0u);
  EXPECT_EQ(last_error(), 1113u);
  // "abc" with its terminator needs 4 units and there is room for 2, so the call fails instead of
  // cutting the text short.
  EXPECT_EQ(call(IMA_GUEST_MULTI_BYTE_TO_WIDE_CHAR, {0, 0, text("abc"), 0xFFFFFFFF, out, 2}).eax, 0u);
  EXPECT_EQ(last_error(), 122u);
  const std::uint32_t used = emu_heap_alloc(*session_, 4);
  // The euro sign has no Latin-1 byte, so '?' replaces it and the cell passed last is set to 1.
  // Eight argument words make the 32 bytes popped.
  const Result latin = call(IMA_GUEST_WIDE_CHAR_TO_MULTI_BYTE, {0, 0, wide(u"\u00E9\u20AC"), 0xFFFFFFFF, out, 8, 0, used});
  EXPECT_EQ(latin.eax, 3u);
  EXPECT_EQ(latin.popped, 32u);
  EXPECT_EQ(emu_read_bytes(*session_, out, 3), (std::vector<std::uint8_t>{0xE9, '?', 0}));
  EXPECT_EQ(emu_read_u32(*session_, used), 1u);
  // An input length of 1 converts just the euro sign: three UTF-8 bytes, with no terminator
  // counted. The last two pointers are null, so no replacement is reported.
  EXPECT_EQ(call(IMA_GUEST_WIDE_CHAR_TO_MULTI_BYTE, {65001, 0, wide(u"\u20AC"), 1, out, 8, 0, 0}).eax, 3u);
  EXPECT_EQ(emu_read_bytes(*session_, out, 3), (std::vector<std::uint8_t>{0xE2, 0x82, 0xAC}));
}

TEST_F(GuestImports, NumbersAndTextsAsTheRuntime) {
  const std::uint32_t end = emu_heap_alloc(*session_, 4);
  struct Case {
    ImaImportsGuestSlot slot;
    std::string text;
    std::uint32_t base;
    std::uint32_t value;
    // Characters passed over by the parse, found as the end pointer minus the start of the text.
    std::uint32_t consumed;
    std::uint32_t error;
  };
  // "  -123abc" consumes two blanks, the sign and three digits, hence 6. Out of range, the value
  // is clamped and errno is 34, but the digits are still consumed. "zz" has no digits, so the end
  // pointer stays at the start. For strtoul "-1" wraps to 0xFFFFFFFF without an error.
  const Case cases[] = {
      {IMA_GUEST_STRTOL, "  -123abc", 10, static_cast<std::uint32_t>(-123), 6, 0},
      {IMA_GUEST_STRTOL, "0x1F", 16, 31, 4, 0},
      {IMA_GUEST_STRTOL, "0x1F", 0, 31, 4, 0},
      {IMA_GUEST_STRTOL, "99999999999", 10, 0x7FFFFFFF, 11, 34},
      {IMA_GUEST_STRTOL, "-99999999999", 10, 0x80000000, 12, 34},
      {IMA_GUEST_STRTOL, "zz", 10, 0, 0, 0},
      {IMA_GUEST_STRTOUL, "-1", 10, 0xFFFFFFFF, 2, 0},
      {IMA_GUEST_STRTOUL, "4294967296", 10, 0xFFFFFFFF, 10, 34},
      {IMA_GUEST_STRTOUL, "ff", 16, 255, 2, 0},
  };
  for (const Case &c : cases) {
    // A successful conversion does not reset errno, so the 34 of an earlier row would otherwise
    // show up in the next one.
    emu_write_u32(*session_, call0(IMA_GUEST_ERRNO).eax, 0);
    const std::uint32_t at = text(c.text);
    EXPECT_EQ(call(c.slot, {at, end, c.base}).eax, c.value) << c.text;
    EXPECT_EQ(emu_read_u32(*session_, end) - at, c.consumed) << c.text;
    EXPECT_EQ(errno_value(), c.error) << c.text;
  }
  EXPECT_EQ(call(IMA_GUEST_ATOI, {text("  42x")}).eax, 42u);
  const std::uint32_t hay = text("a,b");
  EXPECT_EQ(call(IMA_GUEST_STRCHR, {hay, ','}).eax, hay + 1);
  // The terminator counts as part of the text, so searching for 0 returns its address, 3 bytes in.
  // A character that is absent gives null.
  EXPECT_EQ(call(IMA_GUEST_STRCHR, {hay, 0}).eax, hay + 3);
  EXPECT_EQ(call(IMA_GUEST_STRCHR, {hay, 'q'}).eax, 0u);
  // The 0xAA filling makes untouched bytes visible: strncpy with 5 writes two letters and three
  // zeros and must leave the sixth byte alone.
  const std::uint32_t copy = emu_heap_alloc(*session_, 8, std::vector<std::uint8_t>(8, 0xAA));
  call(IMA_GUEST_STRNCPY, {copy, text("ab"), 5});
  EXPECT_EQ(emu_read_bytes(*session_, copy, 6), (std::vector<std::uint8_t>{'a', 'b', 0, 0, 0, 0xAA}));
  // Character classes of the "C" locale stop at ASCII.
  EXPECT_NE(call(IMA_GUEST_ISALPHA, {'q'}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_ISALPHA, {0xE9}).eax, 0u);
  // 0xFFFFFFFF is EOF, which the character functions must accept as belonging to no class instead
  // of using it as a table index.
  EXPECT_EQ(call(IMA_GUEST_ISALPHA, {0xFFFFFFFF}).eax, 0u);
  EXPECT_NE(call(IMA_GUEST_ISXDIGIT, {'F'}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_TOUPPER, {'q'}).eax, static_cast<std::uint32_t>('Q'));
  EXPECT_EQ(call(IMA_GUEST_TOUPPER, {0xE9}).eax, 0xE9u);
  // The result is the part of the mask that applies, not just a true value: '7' keeps 0x4 of
  // 0x104.
  EXPECT_EQ(call(IMA_GUEST_ISWCTYPE, {'7', 0x4 | 0x100}).eax, 0x4u);
}

TEST_F(GuestImports, LocaleIsTheCLocale) {
  // The record starts with ten pointers of four bytes, so its one-byte fields begin at 40. The
  // value 127 there, the largest signed char, means that the locale does not specify the field.
  const std::uint32_t conventions = call0(IMA_GUEST_LOCALECONV).eax;
  EXPECT_EQ(emu_read_text(*session_, emu_read_u32(*session_, conventions)), ".");
  EXPECT_EQ(emu_read_text(*session_, emu_read_u32(*session_, conventions + 4)), "");
  EXPECT_EQ(emu_read_bytes(*session_, conventions + 40, 1)[0], 127);
  // A null name asks for the current locale without changing it. A name the process does not have
  // is refused with a null result.
  EXPECT_EQ(emu_read_text(*session_, call(IMA_GUEST_SETLOCALE, {0, 0}).eax), "C");
  EXPECT_EQ(emu_read_text(*session_, call(IMA_GUEST_SETLOCALE, {0, text("")}).eax), "C");
  EXPECT_EQ(call(IMA_GUEST_SETLOCALE, {0, text("French_France.1252")}).eax, 0u);
  // The runtime's variables are guest cells behind their slots.
  EXPECT_EQ(emu_read_u32(*session_, entry("ima_imports_guest_slot", {IMA_GUEST_MB_CUR_MAX})), 1u);
  EXPECT_EQ(emu_read_bytes(*session_, entry("ima_imports_guest_slot", {IMA_GUEST_IOB}), 96),
            std::vector<std::uint8_t>(96, 0));
  // 1996-02-29 13:05:09: the "C" locale's date form.
  const std::uint32_t record = emu_heap_alloc(*session_, 36);
  // In the order of struct tm: the month counts from 0 and the year from 1900. 4 is Thursday, and
  // 59 is the day of the year from 0, 31 + 28.
  const std::uint32_t fields[] = {9, 5, 13, 29, 1, 96, 4, 59, 0};
  for (std::uint32_t i = 0; i < 9; ++i) emu_write_u32(*session_, record + 4 * i, fields[i]);
  const std::uint32_t out = emu_heap_alloc(*session_, 64);
  // 22 characters without the terminator: 8 for the date, a space, 8 for the time, the bar and 4
  // for the year.
  EXPECT_EQ(call(IMA_GUEST_STRFTIME, {out, 64, text("%c|%Y"), record}).eax, 22u);
  EXPECT_EQ(emu_read_text(*session_, out), "02/29/96 13:05:09|1996");
  // "1996" needs 5 bytes with its terminator, so a buffer of 4 gives 0.
  EXPECT_EQ(call(IMA_GUEST_STRFTIME, {out, 4, text("%Y"), record}).eax, 0u);
}

TEST_F(GuestImports, InitialisersRunInOrderSkippingNull) {
  EXPECT_EQ(entry("ima_imports_guest_initterm", {}), 123u);
}

TEST_F(GuestImports, ThreadLocalSlotsAndTheLastError) {
  // Declarators are evaluated from left to right, so a is the slot given first. The last line of
  // the test relies on a being free again while b is still taken.
  const std::uint32_t a = call0(IMA_GUEST_TLS_ALLOC).eax, b = call0(IMA_GUEST_TLS_ALLOC).eax;
  EXPECT_NE(a, b);
  EXPECT_EQ(call(IMA_GUEST_TLS_SET_VALUE, {b, 0x1234}).popped, 8u);
  // Sets an error beforehand, so that the zero read after the successful TlsGetValue proves that
  // it was cleared.
  call(IMA_GUEST_SET_LAST_ERROR, {5});
  EXPECT_EQ(call(IMA_GUEST_TLS_GET_VALUE, {b}).eax, 0x1234u);
  EXPECT_EQ(last_error(), 0u);  // a successful read clears it
  // A slot that was never set reads as 0, just as a freed one does further down. The last error
  // tells the two apart: 0 for a valid slot, 87 for a freed one.
  EXPECT_EQ(call(IMA_GUEST_TLS_GET_VALUE, {a}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_TLS_FREE, {a}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_TLS_GET_VALUE, {a}).eax, 0u);
  EXPECT_EQ(last_error(), 87u);
  // A second free of the same slot is refused, so it cannot enter the free slots twice.
  EXPECT_EQ(call(IMA_GUEST_TLS_FREE, {a}).eax, 0u);
  EXPECT_EQ(call0(IMA_GUEST_TLS_ALLOC).eax, a);  // a freed slot is given again
}

TEST_F(GuestImports, ModulesAndTheRoutinesTheyHandOut) {
  // Module names match whatever their case, and a name without an extension gets ".dll":
  // "MSVCRT.DLL" and "msvcrt" have to give one handle, from the wide and the narrow function
  // alike.
  const std::uint32_t runtime = call(IMA_GUEST_GET_MODULE_HANDLE_W, {wide(u"MSVCRT.DLL")}).eax;
  EXPECT_NE(runtime, 0u);
  EXPECT_EQ(call(IMA_GUEST_GET_MODULE_HANDLE_A, {text("msvcrt")}).eax, runtime);
  // A module that is not loaded gives a null handle and the error 126, which lets a caller go on
  // without it.
  EXPECT_EQ(call(IMA_GUEST_GET_MODULE_HANDLE_A, {text("libgcc_s_dw2-1.dll")}).eax, 0u);
  EXPECT_EQ(last_error(), 126u);
  // The library itself, also for a null name.
  const std::uint32_t self = call(IMA_GUEST_GET_MODULE_HANDLE_A, {0}).eax;
  EXPECT_EQ(self, session_->image()->image_base);

  const std::uint32_t codepage = call(IMA_GUEST_GET_PROC_ADDRESS, {runtime, text("___lc_codepage_func")}).eax;
  ASSERT_NE(codepage, 0u);
  EXPECT_EQ(entry("ima_imports_guest_call_address", {codepage}), 0u);
  // Asking again gives the same address, so a routine does not get a fresh stub at each lookup.
  EXPECT_EQ(call(IMA_GUEST_GET_PROC_ADDRESS, {runtime, text("___lc_codepage_func")}).eax, codepage);
  EXPECT_EQ(call(IMA_GUEST_GET_PROC_ADDRESS, {runtime, text("NoSuchRoutine")}).eax, 0u);
  EXPECT_EQ(last_error(), 127u);
  // A routine found by name has to share its state with the same function reached as an import.
  // The slot allocated through the pointer can be freed through the import only if both use one
  // table.
  const std::uint32_t kernel = call(IMA_GUEST_GET_MODULE_HANDLE_A, {text("KERNEL32.dll")}).eax;
  const std::uint32_t tls_alloc = call(IMA_GUEST_GET_PROC_ADDRESS, {kernel, text("TlsAlloc")}).eax;
  ASSERT_NE(tls_alloc, 0u);
  const std::uint32_t slot = entry("ima_imports_guest_call_address", {tls_alloc});
  EXPECT_EQ(call(IMA_GUEST_TLS_FREE, {slot}).eax, 1u);  // a slot of the same table
  // For the library's own handle the lookup goes to its export table and gives the real address of
  // the code.
  EXPECT_EQ(call(IMA_GUEST_GET_PROC_ADDRESS, {self, text("ima_imports_guest_initterm")}).eax,
            emu_export_address(*session_, "ima_imports_guest_initterm"));
}

TEST_F(GuestImports, OneProcessor) {
  // The semaphore starts at 1 of at most 1, so the wait below succeeds at once in spite of its
  // endless timeout. The release brings the count back to 1.
  const std::uint32_t semaphore = call(IMA_GUEST_CREATE_SEMAPHORE_W, {0, 1, 1, 0}).eax;
  EXPECT_NE(semaphore, 0u);
  EXPECT_EQ(call(IMA_GUEST_WAIT_FOR_SINGLE_OBJECT, {semaphore, 0xFFFFFFFF}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_RELEASE_SEMAPHORE, {semaphore, 1, 0}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_CLOSE_HANDLE, {semaphore}).eax, 1u);
  // The handle is gone after the first close, so a second close fails with error 6 and a wait on
  // it returns 0xFFFFFFFF.
  EXPECT_EQ(call(IMA_GUEST_CLOSE_HANDLE, {semaphore}).eax, 0u);
  EXPECT_EQ(last_error(), 6u);
  EXPECT_EQ(call(IMA_GUEST_WAIT_FOR_SINGLE_OBJECT, {semaphore, 0}).eax, 0xFFFFFFFFu);
  // A thread starts (it runs once the calling thread waits).
  const Result thread = call(IMA_GUEST_CREATE_THREAD, {0, 0, 0x1000, 0, 0, 0});
  EXPECT_NE(thread.eax, 0u);
  // Six argument words. The start address 0x1000 is just a number here, so the waits of this test
  // stand before the thread is made.
  EXPECT_EQ(thread.popped, 24u);
  const std::uint32_t info = emu_heap_alloc(*session_, 36);
  call(IMA_GUEST_GET_SYSTEM_INFO, {info});
  EXPECT_EQ(emu_read_u32(*session_, info + 20), 1u);  // processors
  EXPECT_EQ(emu_read_u32(*session_, info + 4), 4096u);  // page size
  const std::uint32_t region = emu_heap_alloc(*session_, 28);
  // The address is deliberately off a page boundary. The result is the number of bytes written to
  // the record, 28, and not a success flag.
  EXPECT_EQ(call(IMA_GUEST_VIRTUAL_QUERY, {info + 5, region, 28}).eax, 28u);
  // The base is the address rounded down to its page: 0x12345 would give 0x12000.
  EXPECT_EQ(emu_read_u32(*session_, region), (info + 5) / 4096 * 4096);
}

// What the library's XML parser adds: case-blind texts of the "C"
// locale, div's record in EAX and EDX, the calendar, and a process with no
// console, registry or shared handles.
TEST_F(GuestImports, TheXmlParsersRuntimeAndWindowsFunctions) {
  // The comparison functions promise just the sign of their result, so it is reduced to -1, 0 or 1
  // before checking.
  const auto sign = [](std::uint32_t v) { return static_cast<std::int32_t>(v) < 0 ? -1 : v == 0 ? 0 : 1; };
  EXPECT_EQ(call(IMA_GUEST_STRICMP, {text("Encoding"), text("ENCODING")}).eax, 0u);
  EXPECT_EQ(sign(call(IMA_GUEST_STRICMP, {text("abc"), text("ABD")}).eax), -1);
  // When one text is the beginning of the other, the longer one is greater.
  EXPECT_EQ(sign(call(IMA_GUEST_STRICMP, {text("abcd"), text("ABC")}).eax), 1);
  EXPECT_EQ(sign(call(IMA_GUEST_STRICMP, {text("\xC9"), text("\xE9")}).eax), -1);  // ASCII only
  // Five characters cover "UTF-8" and stop before x and y, which differ.
  EXPECT_EQ(call(IMA_GUEST_STRNICMP, {text("UTF-8x"), text("utf-8y"), 5}).eax, 0u);
  EXPECT_EQ(call(IMA_GUEST_WCSICMP, {wide(u"Utf-16LE"), wide(u"UTF-16le")}).eax, 0u);
  EXPECT_EQ(sign(call(IMA_GUEST_WCSICMP, {wide(u"a"), wide(u"ab")}).eax), -1);
  // The first nine characters, "ISO-8859-", are equal apart from case. The tenth, 1 against 2,
  // decides the next call.
  EXPECT_EQ(call(IMA_GUEST_WCSNICMP, {wide(u"ISO-8859-1"), wide(u"iso-8859-2"), 9}).eax, 0u);
  EXPECT_NE(call(IMA_GUEST_WCSNICMP, {wide(u"ISO-8859-1"), wide(u"iso-8859-2"), 10}).eax, 0u);
  // Converted in place, so the result is the same address. 0xC9 is a letter outside ASCII and has
  // to survive both directions unchanged.
  const std::uint32_t mixed = wide(u"Mixed\u00C9z");
  EXPECT_EQ(call(IMA_GUEST_WCSLWR, {mixed}).eax, mixed);
  EXPECT_EQ(emu_read_u16s(*session_, mixed, 8), (std::vector<std::uint16_t>{'m', 'i', 'x', 'e', 'd', 0xC9, 'z', 0}));
  call(IMA_GUEST_WCSUPR, {mixed});
  EXPECT_EQ(emu_read_u16s(*session_, mixed, 8), (std::vector<std::uint16_t>{'M', 'I', 'X', 'E', 'D', 0xC9, 'Z', 0}));
  const std::uint32_t joined = emu_heap_alloc(*session_, 16, std::vector<std::uint8_t>(16, 0xAA));
  // A count of 3 also copies the terminator, which strcat needs to find the end among the 0xAA
  // bytes. The sixth byte shows that nothing is written past the new terminator.
  call(IMA_GUEST_STRNCPY, {joined, text("ab"), 3});
  EXPECT_EQ(call(IMA_GUEST_STRCAT, {joined, text("cd")}).eax, joined);
  EXPECT_EQ(emu_read_bytes(*session_, joined, 6), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 0, 0xAA}));
  // Division truncates towards zero and the remainder takes the sign of the dividend: -3 * 5 - 2 =
  // -17.
  const Result divided = call(IMA_GUEST_DIV, {static_cast<std::uint32_t>(-17), 5});
  EXPECT_EQ(static_cast<std::int32_t>(divided.eax), -3);
  EXPECT_EQ(static_cast<std::int32_t>(divided.edx), -2);

  // 2001-09-09 01:46:40 UTC; the local record goes back to the same time.
  const std::uint32_t when = emu_heap_alloc(*session_, 4);
  emu_write_u32(*session_, when, 1000000000u);
  const std::uint32_t utc = call(IMA_GUEST_GMTIME, {when}).eax;
  ASSERT_NE(utc, 0u);
  // In struct tm order: month 8 is September, 101 is 2001 - 1900, 0 is Sunday, and 251 is the 243
  // days up to the end of August plus 9, less 1 as days count from 0.
  const std::vector<std::uint32_t> fields = {40, 46, 1, 9, 8, 101, 0, 251, 0};
  for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(emu_read_u32(*session_, utc + 4 * i), fields[i]) << i;
  const std::uint32_t local = call(IMA_GUEST_LOCALTIME, {when}).eax;
  // 40 + 61 makes 101 seconds. mktime has to carry a minute, return a time 61 seconds later and
  // write the normalised fields back into the record.
  emu_write_u32(*session_, local, emu_read_u32(*session_, local) + 61);  // seconds past the minute, normalised
  EXPECT_EQ(call(IMA_GUEST_MKTIME, {local}).eax, 1000000061u);
  EXPECT_LT(emu_read_u32(*session_, local), 60u);
  // As a signed 32-bit time this is -1, before 1970, and gmtime gives null for it.
  emu_write_u32(*session_, when, 0xFFFFFFFFu);
  EXPECT_EQ(call(IMA_GUEST_GMTIME, {when}).eax, 0u);
  EXPECT_EQ(emu_read_u32(*session_, entry("ima_imports_guest_slot", {IMA_GUEST_TIMEZONE})), 0u);
  // A file time is two words, low one first. One step of the high word is about 429 seconds, so
  // the check below can compare the high words alone.
  const std::uint32_t file_time = emu_heap_alloc(*session_, 8);
  EXPECT_EQ(call(IMA_GUEST_GET_SYSTEM_TIME_AS_FILE_TIME, {file_time}).popped, 4u);
  // After 2020-01-01 (132223104000000000 steps of 100 ns since 1601).
  EXPECT_GT(emu_read_u32(*session_, file_time + 4), 132223104000000000ull >> 32);
  // Filled with 0xAA so that the zeros found afterwards must have been written by the call over
  // the whole 172 bytes.
  const std::uint32_t zone = emu_heap_alloc(*session_, 172, std::vector<std::uint8_t>(172, 0xAA));
  EXPECT_EQ(call(IMA_GUEST_GET_TIME_ZONE_INFORMATION, {zone}).eax, 0u);
  EXPECT_EQ(emu_read_bytes(*session_, zone, 172), std::vector<std::uint8_t>(172, 0));
  // The UTF-8 and Latin-1 code pages, 65001 and 28591, are valid. A double-byte page such as 932
  // is not.
  EXPECT_EQ(call(IMA_GUEST_IS_VALID_CODE_PAGE, {65001}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_IS_VALID_CODE_PAGE, {28591}).eax, 1u);
  EXPECT_EQ(call(IMA_GUEST_IS_VALID_CODE_PAGE, {932}).eax, 0u);

  EXPECT_EQ(call(IMA_GUEST_GET_STD_HANDLE, {0xFFFFFFF6u}).eax, 0u);
  EXPECT_EQ(call0(IMA_GUEST_GET_CURRENT_PROCESS).eax, 0xFFFFFFFFu);
  // The zone buffer is reused as the cell for the new handle, its earlier contents having been
  // checked. Seven argument words make the 28 bytes popped.
  const Result duplicated = call(IMA_GUEST_DUPLICATE_HANDLE, {0xFFFFFFFFu, 4, 0xFFFFFFFFu, zone, 0, 0, 2});
  EXPECT_EQ(duplicated.eax, 0u);
  EXPECT_EQ(duplicated.popped, 28u);
  EXPECT_EQ(last_error(), 50u);
  const std::uint32_t full = emu_heap_alloc(*session_, 64);
  // The result 0 means failure here, so the reason has to be read from the last error.
  EXPECT_EQ(call(IMA_GUEST_GET_FULL_PATH_NAME_W, {wide(u"I:\\a.xml"), 32, full, 0}).eax, 0u);
  EXPECT_EQ(last_error(), 5u);
  // 0x1234 was never given out as a handle. As 0 is a possible file size, failure is 0xFFFFFFFF.
  EXPECT_EQ(call(IMA_GUEST_GET_FILE_SIZE, {0x1234, 0}).eax, 0xFFFFFFFFu);
  EXPECT_EQ(last_error(), 6u);

  // No registry: every key is missing, its error the result.
  const std::uint32_t key = emu_heap_alloc(*session_, 4, std::vector<std::uint8_t>{1, 2, 3, 4});
  const Result opened = call(IMA_GUEST_REG_OPEN_KEY_EX_A, {0x80000000u, text("MIME\\Database\\Charset"), 0, 1, key});
  // The registry functions return their error code directly, so 2 is checked in EAX and not
  // through the last error.
  EXPECT_EQ(opened.eax, 2u);
  EXPECT_EQ(opened.popped, 20u);
  // The cell held the bytes 1 to 4, so reading 0 shows that the failed call cleared it and left no
  // stale key behind.
  EXPECT_EQ(emu_read_u32(*session_, key), 0u);
  EXPECT_EQ(call(IMA_GUEST_REG_QUERY_VALUE_EX_A, {0, text("Codepage"), 0, 0, 0, 0}).eax, 2u);
  // 259 means that there are no more items. Given at index 0, it ends a caller's enumeration loop
  // before its first entry.
  EXPECT_EQ(call(IMA_GUEST_REG_ENUM_KEY_EX_A, {0, 0, 0, 0, 0, 0, 0, 0}).eax, 259u);
  EXPECT_EQ(call(IMA_GUEST_REG_CLOSE_KEY, {0}).eax, 6u);
}

// Checks the exact set, so each further import reached in this test would fail it, including those
// behind last_error() and errno_value(). Names are those of the imports, not of the slots.
TEST_F(GuestImports, ObserverSeesEveryImportReached) {
  call0(IMA_GUEST_TLS_ALLOC);
  call(IMA_GUEST_ISALPHA, {'a'});
  EXPECT_EQ(reached_, (std::set<std::string>{"TlsAlloc", "isalpha"}));
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// Loading runs the library's start-up: its constructors register the
// exception tables (asking for the runtime DLL that would hold them) and
// make their locks and the engine's fallback error, before any export is
// called. A library without an entry point runs nothing.
TEST(ImaStartup, LoadingTheLibraryRunsItsStartUp) {
  // Declared before both sessions because the observer holds a reference to it and so must not
  // outlive it.
  std::set<std::string> reached;
  const auto observe = [&reached](const std::string &name) { reached.insert(name); };
  // The observer is handed over on opening, since the start-up calls are made inside
  // ima_session_open. Attaching it afterwards would miss them.
  const auto library = ima_session_open(KORVEL_IMAU_TEST_DLL, "KorvelIMAu", {observe, {}});
  for (const char *name : {"GetModuleHandleA", "CreateSemaphoreW", "InitializeCriticalSection", "_time64", "_lock"})
    EXPECT_TRUE(reached.count(name)) << name;
  // Drops the first library's names, so that what is found next can come just from opening the
  // second.
  reached.clear();
  const auto plain = ima_session_open(KORVEL_IMA_IMPORTS_GUEST_DLL, "guest", {observe, {}});
  EXPECT_TRUE(reached.empty());
  // An entry address of 0 is how a DLL says that it has no start-up routine, which is why the set
  // above stays empty. The GuestImports tests rely on it to start with no import reached.
  EXPECT_EQ(plain->image()->entry_rva, 0u);
}

}  // namespace
}  // namespace korvel
