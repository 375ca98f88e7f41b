// Synthetic rolls as the suites and the benchmarks use them: the small mixed
// roll the call suites open, and the large roll a benchmark writes before it
// measures.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace korvel::synthetic {

// Writes the three raws the call suites open into `folder`: a landscape
// camera raw "a.dng" (600 × 400), a camera raw "b.dng" turned on its side
// (400 × 600, skewed 1°) and a linear raw "c.dng" (480 × 320). Returns their
// paths in that order.
std::vector<std::filesystem::path> write_mixed_roll(const std::filesystem::path &folder);

// Whether `folder` holds a raw (a ".dng" file) already.
bool has_raws(const std::filesystem::path &folder);

// Writes `count` camera raws of `width` × `height` into `folder` from a child
// process, so that the peak resident memory a benchmark reports is its own;
// ends the program with a message when the child fails.
void write_roll_in_child(const std::filesystem::path &folder, std::size_t count, unsigned width, unsigned height);

}  // namespace korvel::synthetic
