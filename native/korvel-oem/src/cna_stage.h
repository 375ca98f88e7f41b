// The CNA stage: per frame a tone table, the luminance histograms of the
// frame's interior and of its edge pixels, and the saturation flag,
// computed by the imaging library's CNA analysis core in the emulated
// process. The stage reads the parameter file on the host, lays out the
// analysis object with all its buffers once per roll (sized for the largest
// frame) and, per frame, copies the frame in, runs the routine and reads
// the results back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "dpi_file.h"
#include "emu.h"
#include "oem_stages.h"
#include "stage_record_field.h"

namespace korvel {

// The two 5000-bin histograms of a frame: its interior pixels' luminance,
// then its edge pixels' luminance.
struct CnaHistograms {
  std::vector<std::uint32_t> luminance;
  std::vector<std::uint32_t> edges;
};

// What the roll engine keeps of the CNA stage for one frame.
struct CnaRecord {
  std::vector<std::uint16_t> curve;      // the tone table, 4096 entries
  std::vector<std::uint32_t> histogram;  // the first 4096 luminance counts
  CnaHistograms analysis;                // both histograms whole, for the DRA stage
};

// A stage's session and where it laid out the analysis object. A context
// made without `oem_cna_load` holds no session (the roll engine's checks
// script the stage with such stand-ins).
struct CnaContext {
  std::unique_ptr<EmuSession> session;
  std::uint64_t capacity = 0;
  std::uint32_t object = 0, image_record = 0, pixels = 0, error_slot = 0, heap_mark = 0;
  // Places in the object, from the library's layout table.
  std::uint32_t params = 0, threshold = 0, edge_count = 0, luminance = 0, edges = 0, table = 0, flag = 0;
  std::uint32_t sigmas[5] = {};
  std::uint32_t entry = 0;
};
void drop_stage_context(CnaContext *context);
using CnaStage = StageContext<CnaContext>;

// The side, in frame samples, of the patch that each value of the CNA's
// analysis image averages (at the middle of its grid cell). The analysis
// takes as edges the pixels whose Laplacian stands out from the knee of the
// Laplacian histogram, and that knee is the grain and sensor noise of the
// image it reads. Grid cells that average whole blocks of the frame hold
// less of that noise the larger the frame (a 2400 × 1600 scan's frame has
// cells of some 8 × 8 samples, 16 times the 2 × 2 of a 600 × 400 scan's, a
// quarter of the noise), so the same scene's edges, their share below the
// pivot and the tone scale changed with the frame's pixel count (low-key
// greys spanned some .08 less at 2400 × 1600). The analysis's knee
// multiple, edge ratio and pivot share were set on the cells of 600 × 400
// scans; a patch of that size in every cell reads any frame with that much
// noise. The other stages keep whole cells: their statistics are means,
// which only gain from more samples.
inline constexpr std::size_t kCnaSampleWindow = 2;

// ---- the parameter file ----

// The number of `key` (looked up lower-cased, then as written): its first
// word with trailing dots removed, else the whole word. Throws "<key>
// missing from the CNA .dpi" or "<key> = <word>: invalid float literal".
double oem_cna_dpi_number(const DpiValues &values, const std::string &key);
// The 124-byte parameter record from the file's 31 keys, with the two
// carried spreads 0 and the aggressiveness 1. Throws the first key's error.
std::vector<std::uint8_t> oem_cna_params(const DpiValues &values);

// ---- the stage ----

// `capacity`: the largest pixel count of the frames to analyse. Throws
// "<path>: <error>", the key errors, "CNA histSize <h> / bucketSize <b> not
// supported", the session's errors and "emulated heap exhausted".
CnaStage oem_cna_load(const std::filesystem::path &dll, const std::filesystem::path &dpi, std::size_t capacity);
// The frame (rows × columns × at least 3 samples, red, green, blue) with
// the frame's shifts (red, green, blue) in place of the file's: the first
// 4096 entries of the tone table. Throws "CNA picture <columns>x<rows> out
// of range" (nothing changed), "CNA analysis returned an error" and the
// emulation's errors.
std::vector<std::uint16_t> oem_cna_analyze(CnaContext &context, const AnalysisImage &frame,
                                           const PackedBalance &shifts);
// The last frame's two histograms, 5000 counts each.
CnaHistograms oem_cna_read_histograms(CnaContext &context);
// Whether the last frame set the saturation flag; a frame whose analysis
// ends early leaves the flag of an earlier frame.
bool oem_cna_read_flag(CnaContext &context);
// The last frame as the roll engine keeps it.
CnaRecord oem_cna_result(CnaContext &context);

}  // namespace korvel
