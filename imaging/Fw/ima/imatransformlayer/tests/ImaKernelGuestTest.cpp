// The buffer-pair state and a kernel's whole output give the same bytes in
// the host build and in the emulated DLL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"

namespace ima_kernel_guest_test {

using ima_guest_testing::ImaGuestSession;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::int32_t>;

const std::int32_t kSizes[] = {1, 2, 4, 4, 8, 2, 1, 4};

Bytes noise(std::size_t n, unsigned seed) {
  std::srand(seed);
  Bytes bytes(n);
  for (std::uint8_t &b : bytes) b = static_cast<std::uint8_t>(std::rand());
  return bytes;
}

Bytes bytesOf(const Words &words) {
  const auto *p = reinterpret_cast<const std::uint8_t *>(words.data());
  return Bytes(p, p + words.size() * 4);
}

class KernelGuest : public ::testing::Test {
 protected:
  std::uint32_t putWords(const Words &words) { return guest.put(words.data(), words.size() * 4); }
  ImaGuestSession guest;
};

// width, height, type code, source bands, source layout, destination bands,
// destination layout, flags.
const Words kPairCases[] = {
    {7, 5, 1, 2, 0, 3, 2, 0}, {7, 5, 0, 3, 1, 3, 0, 1}, {4, 9, 3, 1, 2, 1, 0, 2}, {6, 6, 4, 6, 0, 4, 1, 7},
    {3, 2, 5, 4, 3, 2, 3, 5}, {1, 1, 6, 1, 0, 1, 0, 3}, {0, 5, 1, 1, 0, 1, 0, 0}, {5, 5, 9, 1, 0, 1, 0, 0},
    {5, 5, 1, 7, 0, 1, 0, 0}, {5, 5, 1, 1, 4, 1, 0, 0},
};

TEST_F(KernelGuest, BufferPairState) {
  int taken = 0;
  for (const Words &geometry : kPairCases) {
    const std::size_t bytes = static_cast<std::size_t>(64 * 64 * 8 * 6);
    Bytes source(bytes), destination(bytes);
    Words host(27, -1);
    const std::uint32_t words = ImaBufferPairIterState(geometry.data(), source.data(), destination.data(), host.data());
    taken += words == 27 ? 1 : 0;
    const std::uint32_t out = putWords(Words(27, -1));
    EXPECT_EQ(guest.call("ImaBufferPairIterState",
                         {putWords(geometry), guest.reserve(bytes), guest.reserve(bytes), out}),
              words)
        << geometry[0] << "x" << geometry[1] << " type " << geometry[2] << " flags " << geometry[7];
    EXPECT_EQ(guest.bytes(out, 27 * 4), bytesOf(host))
        << geometry[0] << "x" << geometry[1] << " type " << geometry[2] << " flags " << geometry[7];
  }
  EXPECT_EQ(taken, 6);  // the last four are refused
}

// width, height, type code, bands, source layout, output layout, flags, tile
// width, tile height.
const Words kComputeCases[] = {
    {9, 7, 0, 3, 0, 0, 0, 4, 4},    {9, 7, 0, 3, 1, 2, 1, 16, 16}, {9, 7, 1, 2, 2, 0, 2, 0, 0},
    {13, 5, 3, 1, 0, 1, 4, 3, 20}, {5, 13, 4, 4, 0, 0, 5, 5, 13},  {6, 6, 5, 6, 3, 1, 7, 2, 2},
    {8, 3, 7, 2, 2, 2, 6, 8, 1},    {1, 1, 6, 1, 0, 0, 3, 1, 1},   {0, 3, 0, 1, 0, 0, 0, 4, 4},
    {4, 4, 0, 1, 0, 5, 0, 4, 4},
};

TEST_F(KernelGuest, PairCopyKernelWholeOutput) {
  unsigned seed = 3;
  int computed = 0;
  for (Words geometry : kComputeCases) {
    const std::size_t elementSize =
        static_cast<std::uint32_t>(geometry[2]) < 8 ? static_cast<std::size_t>(kSizes[geometry[2]]) : 1;
    const Bytes source = noise(static_cast<std::size_t>(std::abs(geometry[0] * geometry[1] * geometry[3])) *
                                   elementSize + 1,
                               ++seed);
    const std::int32_t capacity = 128 * 128 * 8 * 6;
    geometry.push_back(capacity);
    Bytes host(static_cast<std::size_t>(capacity), 0xA5);
    Words shape(10, -1);
    Bytes copy = source;
    const std::uint32_t written = ImaPairCopyComputeOutput(geometry.data(), copy.data(), host.data(), shape.data());
    computed += written != 0 ? 1 : 0;
    const std::uint32_t out = guest.put(Bytes(static_cast<std::size_t>(capacity), 0xA5).data(), host.size());
    const std::uint32_t guestShape = putWords(Words(10, -1));
    EXPECT_EQ(guest.call("ImaPairCopyComputeOutput",
                         {putWords(geometry), guest.put(source.data(), source.size()), out, guestShape}),
              written)
        << geometry[0] << "x" << geometry[1] << " type " << geometry[2] << " flags " << geometry[6];
    EXPECT_EQ(guest.bytes(guestShape, 40), bytesOf(shape)) << geometry[0] << "x" << geometry[1];
    EXPECT_EQ(guest.bytes(out, written), Bytes(host.begin(), host.begin() + written))
        << geometry[0] << "x" << geometry[1] << " type " << geometry[2] << " flags " << geometry[6];
  }
  EXPECT_EQ(computed, 8);  // the last two are refused
}

}  // namespace ima_kernel_guest_test
