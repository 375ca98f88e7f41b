// A raw written and opened by the road on a team of threads of the
// caller's choosing, and the check that a raw opens as one picture on
// every team and whatever the heap held: the decoder's parallel loaders
// must not make the picture depend on either.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "decoder_team.h"
#include "dng.h"
#include "heap_fill.h"
#include "raw_ending.h"

namespace korvel::testing {

// What the road's open of `bytes`, written at `path`, ends with, its
// decoder's loops on a team of `threads` (as they stand when 0).
inline RawEnding opened(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes, int threads = 0) {
  const DecoderTeam team(threads);
  synthetic::write_file(path, bytes);
  return raw_ending(path);
}

// The raw `bytes` at `path` opens as `one` on teams of one, two and four
// threads, and with the heap filled with two bytes.
inline void expect_one_picture(const std::filesystem::path &path, const std::vector<std::uint8_t> &bytes,
                               const RawEnding &one) {
  for (int threads : {1, 2, 4}) EXPECT_EQ(opened(path, bytes, threads).samples, one.samples) << threads << " threads";
  for (int byte : {165, 90}) {
    const HeapFill fill(byte);
    EXPECT_EQ(opened(path, bytes).samples, one.samples) << "the heap filled with " << byte;
  }
}

}  // namespace korvel::testing
