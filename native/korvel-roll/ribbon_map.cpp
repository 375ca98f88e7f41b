/*
 * Turns the bytes of .npy files into views of 16-bit samples without copying them, and steers
 * which pages of such a view stay in memory. Both readers pass through one header check before any
 * pointer is formed. The paging calls are hints: their results are ignored, and the samples read
 * the same either way.
 */
#include "ribbon_map.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

#include "c_strings.h"
#include "failure.h"
#include "npy.h"

namespace korvel {

namespace {

// The whole pages inside the rows' bytes, as an address range; empty when
// there are none.
std::pair<std::uintptr_t, std::uintptr_t> pages_inside(const RibbonView &rows) {
  if (rows.empty() || rows.row_stride <= 0) return {0, 0};
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(rows.data);
  const std::uintptr_t end = first + rows.rows * static_cast<std::uintptr_t>(rows.row_stride) * sizeof(std::uint16_t);
  // The start rounds up and the end down, so neighbouring rows sharing an edge page are untouched.
  // With 4096-byte pages, bytes 5000 to 13000 give 8192 to 12288; 5000 to 6000 give 8192 to 4096,
  // hence the callers' `to > from` test.
  return {(first + page - 1) / page * page, end / page * page};
}

#ifndef MADV_POPULATE_READ
constexpr int MADV_POPULATE_READ = 22;
#endif

}  // namespace

void release_ribbon_rows(const RibbonView &rows) {
  const auto [from, to] = pages_inside(rows);
  // Only a file's pages come back when touched again.
  void *const first = reinterpret_cast<void *>(from);
  // Private anonymous memory would read back as zeros after this call.
  if (to > from && in_file_mapping(first, to - from)) madvise(first, to - from, MADV_DONTNEED);
}

void populate_ribbon_rows(const RibbonView &rows) {
  const auto [from, to] = pages_inside(rows);
  if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_READ);
}

namespace {

// The header and the checks that the samples it announces are all there.
NpyLayout checked_layout(std::span<const std::uint8_t> bytes, std::size_t axes) {
  NpyLayout layout = parse_npy_header(bytes);
  if (layout.shape.size() != axes)
    throw Failure(".npy array has " + std::to_string(layout.shape.size()) + " axes, want " + std::to_string(axes));
  if (layout.data_offset % alignof(std::uint16_t) != 0) throw Failure(".npy samples are not aligned");
  const std::uint64_t count = layout.sample_count();
  // Halving the bytes, not doubling the count, avoids an overflow here on a huge announced shape.
  if ((bytes.size() - layout.data_offset) / 2 < count) throw Failure(".npy samples are cut short");
  return layout;
}

}  // namespace

RibbonView read_ribbon(std::span<const std::uint8_t> bytes) {
  NpyLayout layout = checked_layout(bytes, 3);
  // `shape[2]` exists only because the axis count was checked first.
  if (layout.shape[2] < 3) throw Failure("the ribbon has " + std::to_string(layout.shape[2]) + " channels, want at least 3");
  const auto *samples = reinterpret_cast<const std::uint16_t *>(bytes.data() + layout.data_offset);
  return RibbonView::row_major(samples, layout.shape[0], layout.shape[1], layout.shape[2]);
}

ArrayView2<const std::uint16_t> read_ir_ribbon(std::span<const std::uint8_t> bytes) {
  NpyLayout layout = checked_layout(bytes, 2);
  const auto *samples = reinterpret_cast<const std::uint16_t *>(bytes.data() + layout.data_offset);
  return ArrayView2<const std::uint16_t>::row_major(samples, layout.shape[0], layout.shape[1]);
}

MappedRibbon map_ribbon(const std::filesystem::path &path) {
  MappedRibbon ribbon;
  auto file = map_file(path);
  // Shares ownership, so the view outlives the local `file`.
  ribbon.owner = file;
  try {
    ribbon.view = read_ribbon(file->bytes());
  } catch (const Failure &failure) {
    throw Failure(utf8_lossy(path.native()) + ": " + failure.what());
  }
  return ribbon;
}

}  // namespace korvel
