#include "emu_crt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "float_kernel.h"
#include "guest_session.h"

namespace korvel {
namespace {

using namespace emu_layout;
using testing::bits_of;
using testing::GuestSession;

// ---- heap ----

using CrtHeap = GuestSession;

TEST_F(CrtHeap, MallocOfZeroGivesDistinctAlignedBlocks) {
  const std::uint32_t first = call("guest_malloc", {0});
  const std::uint32_t second = call("guest_malloc", {0});
  EXPECT_EQ(first, kHeapBase);
  EXPECT_EQ(second, first + 16);
}

TEST_F(CrtHeap, OperatorNewIsMallocAndDeleteReleasesNothing) {
  const std::uint32_t block = call("guest_new", {24});
  EXPECT_EQ(block, kHeapBase);
  const std::uint32_t top = session->heap_top;
  EXPECT_EQ(call("guest_delete", {block}), 0u);
  EXPECT_EQ(call("guest_delete", {0x12345678}), 0u);  // never allocated: answered all the same
  EXPECT_EQ(session->heap_top, top);
  EXPECT_EQ(call("guest_new", {1}), block + 32);  // a freed block is never handed out again
}

TEST_F(CrtHeap, FreeChangesNothing) {
  const std::uint32_t block = call("guest_malloc", {16});
  emu_write_bytes(*session, block, std::vector<std::uint8_t>(16, 7));
  const std::uint32_t top = session->heap_top;
  EXPECT_EQ(call("guest_free", {block}), 5u);
  EXPECT_EQ(call("guest_free", {0xDEADBEEF}), 5u);
  EXPECT_EQ(session->heap_top, top);
  EXPECT_EQ(emu_read_bytes(*session, block, 16), std::vector<std::uint8_t>(16, 7));
}

TEST_F(CrtHeap, CallocZeroFillsEvenOverUsedMemory) {
  // Memory above a heap mark may hold an earlier frame's bytes.
  emu_write_bytes(*session, kHeapBase, std::vector<std::uint8_t>(32, 0xAA));
  const std::uint32_t block = call("guest_calloc", {3, 5});
  EXPECT_EQ(block, kHeapBase);
  EXPECT_EQ(emu_read_bytes(*session, block, 15), std::vector<std::uint8_t>(15, 0));
  EXPECT_EQ(session->heap_top, kHeapBase + 15);
}

TEST_F(CrtHeap, CallocProductPast32BitsIsExhaustionNotASmallBlock) {
  EXPECT_EQ(call_error("guest_calloc", {0x10000, 0x10000}), "emulated heap exhausted");
  EXPECT_EQ(call_error("guest_malloc", {1}), "emulated heap exhausted");
}

TEST_F(CrtHeap, MallocExhaustionEndsTheCallAndSticks) {
  EXPECT_EQ(call("guest_malloc", {0x0ff00000}), kHeapBase);
  EXPECT_EQ(call_error("guest_malloc", {0x00100000}), "emulated heap exhausted");
  EXPECT_EQ(call_error("guest_new", {1}), "emulated heap exhausted");
  // The session itself goes on.
  EXPECT_EQ(call("guest_add", {1, 1}), 2u);
}

// ---- memory ----

using CrtMemory = GuestSession;

TEST_F(CrtMemory, MemsetWritesTheLowByteOfTheFill) {
  const std::uint32_t block = emu_heap_alloc(*session, 8);
  EXPECT_EQ(call("guest_memset", {block, 0x141, 4}), block);
  EXPECT_EQ(emu_read_bytes(*session, block, 8), (std::vector<std::uint8_t>{0x41, 0x41, 0x41, 0x41, 0, 0, 0, 0}));
}

TEST_F(CrtMemory, DestinationNotWhollyMappedStaysUnchanged) {
  const std::uint32_t near_end = kHeapBase + kHeapSize - 2;
  emu_write_bytes(*session, near_end, std::vector<std::uint8_t>{1, 2});
  const std::uint32_t src = emu_heap_alloc(*session, std::vector<std::uint8_t>{9, 9, 9, 9});
  EXPECT_EQ(call("guest_memset", {near_end, 0x55, 4}), near_end);
  EXPECT_EQ(call("guest_memcpy", {near_end, src, 4}), near_end);
  EXPECT_EQ(call("guest_memmove", {near_end, src, 4}), near_end);
  EXPECT_EQ(emu_read_bytes(*session, near_end, 2), (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(CrtMemory, UnreadableSourceCopiesZeros) {
  const std::uint32_t dest = emu_heap_alloc(*session, std::vector<std::uint8_t>{1, 2, 3, 4});
  EXPECT_EQ(call("guest_memcpy", {dest, 0x20000000, 4}), dest);
  EXPECT_EQ(emu_read_bytes(*session, dest, 4), std::vector<std::uint8_t>(4, 0));
  // A length of 0 reads and writes nothing.
  emu_write_bytes(*session, dest, std::vector<std::uint8_t>{5, 6, 7, 8});
  EXPECT_EQ(call("guest_memcpy", {dest, 0x20000000, 0}), dest);
  EXPECT_EQ(emu_read_bytes(*session, dest, 4), (std::vector<std::uint8_t>{5, 6, 7, 8}));
}

TEST_F(CrtMemory, OverlappingCopiesMoveAsMemmoveForBothNames) {
  for (const char *routine : {"guest_memmove", "guest_memcpy"}) {
    SCOPED_TRACE(routine);
    const std::vector<std::uint8_t> start{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Down by one.
    std::uint32_t block = emu_heap_alloc(*session, start);
    EXPECT_EQ(call(routine, {block, block + 1, 8}), block);
    EXPECT_EQ(emu_read_bytes(*session, block, 10), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 8, 9}));
    // Up by one.
    block = emu_heap_alloc(*session, start);
    EXPECT_EQ(call(routine, {block + 1, block, 8}), block + 1);
    EXPECT_EQ(emu_read_bytes(*session, block, 10), (std::vector<std::uint8_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 9}));
  }
}

// ---- texts and comparisons ----

using CrtText = GuestSession;

std::uint32_t put_text(EmuSession &session, const std::string &text) {
  return emu_heap_alloc(session, std::vector<std::uint8_t>(text.c_str(), text.c_str() + text.size() + 1));
}

TEST_F(CrtText, ComparisonsAndLengths) {
  struct Case {
    const char *routine;
    std::string a, b;
    std::uint32_t n;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"guest_strcmp", "abc", "abc", 0, 0},     {"guest_strcmp", "abc", "abd", 0, -1},
      {"guest_strcmp", "b", "abc", 0, 1},       {"guest_strcmp", "ab", "abc", 0, -1},
      {"guest_strcmp", "\xff", "a", 0, 1},      {"guest_strncmp", "abcX", "abcY", 3, 0},
      {"guest_strncmp", "abcX", "abcY", 4, -1}, {"guest_strncmp", "a", "b", 0, 0},
      {"guest_memcmp", std::string("ab\0x", 4), std::string("ab\0y", 4), 4, -1}, {"guest_memcmp", "same", "same", 4, 0},
  };
  for (const Case &c : cases) {
    const std::uint32_t a = put_text(*session, c.a), b = put_text(*session, c.b);
    // strcmp ignores the third word (the caller pops it).
    const auto result = static_cast<std::int32_t>(call(c.routine, {a, b, c.n}));
    EXPECT_EQ(result, c.expected) << c.routine << "(" << c.a << ", " << c.b << ", " << c.n << ")";
  }
  EXPECT_EQ(call("guest_strlen", {put_text(*session, "seven..")}), 7u);
  EXPECT_EQ(call("guest_strlen", {put_text(*session, "")}), 0u);
}

TEST_F(CrtText, MemchrFindsTheFirstByteWithinTheCount) {
  const std::uint32_t block = put_text(*session, "abcabc");
  EXPECT_EQ(call("guest_memchr", {block, 'c', 6}), block + 2);
  EXPECT_EQ(call("guest_memchr", {block, 0x100 + 'b', 6}), block + 1);  // the low byte counts
  EXPECT_EQ(call("guest_memchr", {block, 'c', 2}), 0u);
  EXPECT_EQ(call("guest_memchr", {block, 'z', 7}), 0u);
}

TEST_F(CrtText, ReallocKeepsTheBlocksBytes) {
  const std::uint32_t block = emu_heap_alloc(*session, std::vector<std::uint8_t>{1, 2, 3, 4});
  const std::uint32_t grown = call("guest_realloc", {block, 64});
  EXPECT_NE(grown, block);
  EXPECT_EQ(emu_read_bytes(*session, grown, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  const std::uint32_t fresh = call("guest_realloc", {0, 8});
  EXPECT_EQ(emu_read_bytes(*session, fresh, 8), std::vector<std::uint8_t>(8, 0));
}

TEST_F(CrtMemory, LargeOverlappingCopiesKeepEveryByte) {
  // Longer than the host's copy piece, in both directions.
  constexpr std::uint32_t n = 3 << 20;
  std::vector<std::uint8_t> pattern(n + 64);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  for (const int shift : {5, -5}) {
    SCOPED_TRACE(shift);
    const std::uint32_t block = emu_heap_alloc(*session, pattern);
    const std::uint32_t src = block + 32, dest = block + 32 + shift;
    call("guest_memmove", {dest, src, n});
    const auto after = emu_read_bytes(*session, dest, n);
    ASSERT_TRUE(std::equal(after.begin(), after.end(), pattern.begin() + 32));
  }
}

// ---- floor and ceil ----

using CrtMath = GuestSession;

TEST_F(CrtMath, FloorAndCeilGoThroughTheDoubleCell) {
  const double cases[][3] = {{-2.5, -3.0, -2.0}, {2.5, 2.0, 3.0}, {-0.0, -0.0, -0.0}, {-0.5, -1.0, -0.0},
                             {1e300, 1e300, 1e300}, {INFINITY, INFINITY, INFINITY}, {7.0, 7.0, 7.0}};
  const std::uint32_t out = emu_heap_alloc(*session, 16);
  for (const auto &c : cases) {
    SCOPED_TRACE(c[0]);
    call("guest_floor_ceil", {put_double(c[0]), out});
    EXPECT_EQ(bits_of(doubles_at(out, 2)[0]), bits_of(c[1]));
    EXPECT_EQ(bits_of(doubles_at(out, 2)[1]), bits_of(c[2]));
    EXPECT_EQ(bits_of(emu_read_f64(*session, kDoubleCell)), bits_of(c[2]));
  }
  call("guest_floor_ceil", {put_double(NAN), out});
  EXPECT_TRUE(std::isnan(doubles_at(out, 2)[0]));
}

// ---- x87 helpers ----

TEST_F(CrtMath, FtolTruncatesToSixtyFourBitsInEdxEax) {
  const struct {
    double x;
    std::uint32_t eax, edx;
  } cases[] = {
      {-1.9, 0xFFFFFFFF, 0xFFFFFFFF},
      {4294967296.5, 0, 1},
      {NAN, 0, 0},
      {1.9, 1, 0},
      {-0.5, 0, 0},
      {1e30, 0xFFFFFFFF, 0x7FFFFFFF},
      {-1e30, 0, 0x80000000},
      {-0x1p63, 0, 0x80000000},
      {INFINITY, 0xFFFFFFFF, 0x7FFFFFFF},
  };
  const std::uint32_t out = emu_heap_alloc(*session, 8);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    call("guest_ftol", {put_double(c.x), out});
    EXPECT_EQ(emu_read_u32(*session, out), c.eax);
    EXPECT_EQ(emu_read_u32(*session, out + 4), c.edx);
  }
}

TEST_F(CrtMath, PowLeavesItsResultOneRegisterLower) {
  const std::uint32_t out = emu_heap_alloc(*session, 8), tops = emu_heap_alloc(*session, 8);
  call("guest_cipow", {put(std::vector<double>{2.0, 10.0}), out, tops});
  EXPECT_EQ(emu_read_f64(*session, out), 1024.0);
  // Popping one register moves the top of the x87 stack up by one.
  EXPECT_EQ(emu_read_u32(*session, tops + 4), (emu_read_u32(*session, tops) + 1) % 8);

  call("guest_cipow", {put(std::vector<double>{0.5, 0.3}), out, tops});
  EXPECT_EQ(bits_of(emu_read_f64(*session, out)), bits_of(std::pow(0.5, 0.3)));
}

TEST_F(CrtMath, InverseAndHyperbolicFunctionsOnStZero) {
  const std::uint32_t out = emu_heap_alloc(*session, 8);
  const struct {
    const char *routine;
    double x;
    double (*expected)(double);
  } cases[] = {{"guest_ciacos", 0.25, [](double x) { return std::acos(x); }},
               {"guest_ciasin", -0.75, [](double x) { return std::asin(x); }},
               {"guest_citanh", 0.6, [](double x) { return std::tanh(x); }}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.routine);
    call(c.routine, {put_double(c.x), out});
    EXPECT_EQ(bits_of(emu_read_f64(*session, out)), bits_of(c.expected(c.x)));
  }
  call("guest_ciacos", {put_double(2.0), out});
  EXPECT_TRUE(std::isnan(emu_read_f64(*session, out)));
}

// ---- setjmp and longjmp ----

using CrtJump = GuestSession;

TEST_F(CrtJump, SetjmpAlwaysReportsTheFirstReturn) {
  EXPECT_EQ(call("guest_setjmp_sum"), 100u);
  EXPECT_EQ(call("guest_setjmp_path", {0}), 7u);
}

TEST_F(CrtJump, LongjmpEndsTheCallWithTheAdaptersText) {
  EXPECT_EQ(call_error("guest_setjmp_path", {1}), "OEM code took its longjmp error path");
  open("OEM CNA");
  EXPECT_EQ(call_error("guest_setjmp_path", {1}), "OEM CNA took its longjmp error path");
  EXPECT_EQ(call_error("guest_unhandled"), "OEM CNA called an unhandled import: rand");
}

// ---- a routine that uses several answers ----

TEST_F(CrtMemory, FillCopyReleaseRoutine) {
  const std::uint32_t block = call("guest_fill_copy", {40, 0x1C3});
  EXPECT_EQ(block, kHeapBase + 48);  // the second of two 40-byte blocks
  EXPECT_EQ(emu_read_bytes(*session, block, 40), std::vector<std::uint8_t>(40, 0xC3));
}

// ---- the same floating-point source, emulated and on the host ----

TEST_F(CrtMath, EmulatedFloatRoutineMatchesItsHostTwinBitForBit) {
  std::vector<double> inputs;
  for (int i = -200; i <= 200; ++i) inputs.push_back(i * 0.37 + 1.0 / (i + 0.5));
  for (double special : {0.0, -0.0, 1e-310, 1e150, -3.5e-5, 1.0 / 3.0}) inputs.push_back(special);
  std::vector<double> host(inputs.size());
  korvel_float_kernel(inputs.data(), static_cast<unsigned>(inputs.size()), host.data());

  const std::uint32_t in = put(inputs);
  const std::uint32_t out = emu_heap_alloc(*session, static_cast<std::uint32_t>(8 * inputs.size()));
  call("guest_float_kernel", {in, static_cast<std::uint32_t>(inputs.size()), out});
  const std::vector<double> guest = doubles_at(out, inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i)
    ASSERT_EQ(bits_of(guest[i]), bits_of(host[i])) << "input " << inputs[i];
}

}  // namespace
}  // namespace korvel
