// The mutation harness's guard on memory: what a run holds at once is
// counted exactly under AddressSanitizer, however briefly it holds it, and a
// run past the bound is reported; the tally names the run that held the
// most. Without the sanitizer the guard samples resident memory, which a
// brief allocation escapes, so these checks need the sanitizer's figures.
// A confined guard fails a run that opens a file outside its folders,
// however the path leads there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "mutation_harness.h"
#include "temp_dir.h"

namespace korvel {
namespace {

using namespace korvel::testing;

// `bytes` allocated, written and released again, as a reader that clears a
// buffer it was told to make before it refuses its input.
void holdBriefly(std::size_t bytes) {
  const std::unique_ptr<char[]> buffer(new char[bytes]);
  std::memset(buffer.get(), 1, bytes);
  EXPECT_EQ(buffer[bytes - 1], 1);
}

TEST(MutationGuard, ABriefAllocationPastTheBoundFailsTheRun) {
  if (!MutationHeap::exact()) GTEST_SKIP() << "resident memory does not show brief allocations";
  MutationGuard guard(std::chrono::seconds(10), std::chrono::seconds(1), std::int64_t{8} << 20);
  EXPECT_TRUE(guard.run("within", 0, [] { holdBriefly(std::size_t{4} << 20); }));
  EXPECT_GE(guard.last().heapBytes, std::int64_t{4} << 20);
  EXPECT_LT(guard.last().heapBytes, std::int64_t{8} << 20);
  // Twice the bound: past it, short of what the watchdog ends the program
  // for.
  EXPECT_FALSE(guard.run("past", 0, [] { holdBriefly(std::size_t{16} << 20); }));
  EXPECT_GE(guard.last().heapBytes, std::int64_t{16} << 20);
}

TEST(MutationGuard, TheTallyNamesTheRunThatHeldTheMost) {
  if (!MutationHeap::exact()) GTEST_SKIP() << "resident memory does not show brief allocations";
  MutationGuard guard;
  MutationTally tally("sizes");
  const std::vector<Mutant> mutants = {{"small", std::string(1, '\1')}, {"large", std::string(1, '\6')},
                                       {"middle", std::string(1, '\3')}};
  readMutants(guard, tally, mutants, [](const Mutant &mutant) {
    holdBriefly(std::size_t(mutant.bytes[0]) << 20);
    return mutant.name != "middle";
  });
  EXPECT_EQ(tally.largestName, "large");
  EXPECT_GE(tally.largest.heapBytes, std::int64_t{6} << 20);
  EXPECT_EQ(tally.successes, 2u);
  EXPECT_EQ(tally.cleanErrors, 1u);
}

// The first byte of `path` read through the C++ library's streams, as the
// readers read their files (0 when it cannot be read).
char firstByte(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  char c = 0;
  in.get(c);
  return c;
}

TEST(MutationGuard, AConfinedRunFailsForAFileOutsideItsFolders) {
  TempDir dir;
  const std::filesystem::path own = dir.write("own/mutant.bin", "k");
  dir.write("beside.txt", "b");
  std::filesystem::create_directory_symlink("/etc", dir / "own" / "etc");
  MutationGuard guard;
  guard.confineTo({dir / "own"});
  EXPECT_TRUE(guard.run("own file", 1, [&] { EXPECT_EQ(firstByte(own), 'k'); }));
  EXPECT_TRUE(guard.last().outside.empty());
  // Any way out: by name, through `..` from the folder, through a link in
  // it, by the C library's own calls and by a mere look-up.
  struct Case {
    const char *name;
    std::function<void()> open;
    std::string outside;
  };
  const std::vector<Case> cases = {
      {"/etc/hostname", [] { firstByte("/etc/hostname"); }, "/etc/hostname"},
      {"dot-dot", [&] { EXPECT_EQ(firstByte(dir / "own" / ".." / "beside.txt"), 'b'); },
       (dir / "own" / ".." / "beside.txt").string()},
      {"link", [&] { firstByte(dir / "own" / "etc" / "hostname"); }, (dir / "own" / "etc" / "hostname").string()},
      {"fopen",
       [] {
         if (FILE *f = std::fopen("/etc/hostname", "rb")) std::fclose(f);
       },
       "/etc/hostname"},
      {"stat",
       [] {
         struct stat seen {};
         (void)::stat("/etc/passwd", &seen);
       },
       "/etc/passwd"},
  };
  for (const Case &c : cases) {
    EXPECT_FALSE(guard.run(c.name, 1, c.open)) << c.name;
    EXPECT_EQ(guard.last().outside, std::vector<std::string>{c.outside}) << c.name;
  }
  // A path seen outside a run is not the next run's.
  firstByte("/etc/hostname");
  EXPECT_TRUE(guard.run("own file again", 1, [&] { firstByte(own); }));
}

TEST(MutationGuard, AnUnconfinedGuardDoesNotRecord) {
  MutationGuard guard;
  EXPECT_TRUE(guard.run("hostname", 1, [] { firstByte("/etc/hostname"); }));
  EXPECT_TRUE(guard.last().outside.empty());
}

}  // namespace
}  // namespace korvel
