// What the roll engine asks of the colour-engine stages.
//
// Some of these are plain host work (reading parameter files, reducing a frame
// to an analysis image, mapping through tables); the others run routines of
// the maker's imaging library in the emulated x86 process. Every operation
// reports a failure by throwing `korvel::Failure` with its sentence; callers
// decide whether that ends their work or only switches the stage off.
//
// Stage contexts are tied to the thread that created them: the emulator is
// not thread-safe, so a context is created, used and dropped on one thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "density.h"
#include "oem_paths.h"
#include "pixel_maps.h"

namespace korvel {

// ---- parameter files -------------------------------------------------------

// A parameter file: lower-cased key to its value words (case kept). A key
// that occurs on several lines keeps the words of its last line.
using DpiValues = std::map<std::string, std::vector<std::string>>;

// Reads "name = value" lines, byte by byte as Latin-1 (never fails on
// content). Throws "<path>: <system error text>" when the file cannot be read.
DpiValues oem_dpi_read(const std::filesystem::path &path);
// The same from text already in memory (Latin-1 bytes).
DpiValues oem_dpi_parse(std::string_view bytes);

// The first word of `key` lower-cased; "<key> missing from <path>" when the
// key is absent or has no words.
std::string oem_dpi_str(const DpiValues &values, const std::filesystem::path &path, const std::string &key);
// That word as a double; "<key>: not a number" when it does not read as one.
double oem_dpi_float(const DpiValues &values, const std::filesystem::path &path, const std::string &key);
// A signed 64-bit integer: an optional sign and at least one digit, nothing
// else. Throws "not an integer: <word>".
std::int64_t oem_parse_int(std::string_view word);

// ---- scene balance inputs ----------------------------------------------------

// The SCP look-up-table options of the scene balance.
struct SbaOptions {
  double proportional_correction = 0.0;
  double slope_delta_threshold = 0.0;
  std::uint16_t offset_option = 0;  // 0 scp offset, 1 dmin pivot, 2 zero pivot
  bool use_scp_lut = false;
  bool visual_weighting = false;
  bool modify_dmin = false;
  bool operator==(const SbaOptions &) const = default;
};

// Reads the SCP parameter file (`oem_scp_dpi_path`).
SbaOptions oem_sba_load(const std::filesystem::path &path);

// The scene-balance parameter set of a roll: the name of the parameter file
// inside "<sba folder>/SbaDPI" that the folder's "sba.map" chooses. The roll
// keeps it unchanged (as bytes) and hands it back to the scene balance.
using SbaMap = std::string;

// Chooses the parameter file for a roll whose attributes are `first`,
// `second` (absent: unknown) and `source`; a folder of raws gives neither
// attribute and source 1. Throws when the folder, a parameter file or the map
// cannot be read.
SbaMap oem_sba_map_load(const std::filesystem::path &sba_dir, std::optional<std::int32_t> first = std::nullopt,
                        std::optional<std::int32_t> second = std::nullopt, std::int32_t source = 1);

inline constexpr std::string_view kSbaDefaultDpi = "sba-CN-default.dpi";

// The roll's four scene-balance options: whether film-base working values
// were computed, and those values (0..4095). Handed unchanged to the scene
// balance as its supplied minimum density.
struct SbaRollOptions {
  bool has_dmin = false;
  std::array<std::int64_t, 3> dmin{};
  bool operator==(const SbaRollOptions &) const = default;
};

// The film-base counts (red, green, blue) as working values: each count
// rounded (halves to even) and limited to 0..65535, read through the density
// table and the polynomial, then rounded (halves to even) and limited to
// 0..4095. Never fails.
std::array<std::int64_t, 3> oem_sba_dmin(const std::array<double, 3> &counts, const ColourPolynomial &polynomial,
                                         std::span<const float> density_table);

// A frame reduced for the colour-engine stages: rows × columns × 3 samples on
// the working scale.
using AnalysisImage = Array3<std::uint16_t>;

inline constexpr std::size_t kSbaImageRows = 128;
inline constexpr std::size_t kSbaImageColumns = 192;
inline constexpr std::size_t kTcdfsImageRows = 250;
inline constexpr std::size_t kTcdfsImageColumns = 375;

// One frame of the ribbon (along × across × at least 3 channels) reduced to
// `rows` × `columns`: a frame longer than wide is turned a quarter turn first,
// then blocks of samples are averaged (32-bit float sums, halves to even) and
// converted to working values with the density table and the polynomial.
// Throws for a frame smaller than the grid or with fewer than three channels.
AnalysisImage oem_sba_frame_image(ArrayView3<const std::uint16_t> frame, const ColourPolynomial &polynomial,
                                  std::span<const float> density_table, std::size_t rows, std::size_t columns);

// Three SCP tables of 4096 entries, red, green and blue one after the other.
using ScpTables = std::vector<std::uint16_t>;
inline constexpr std::size_t kScpTableLength = 4096;

// A new image whose channel k went through table k (the sample, limited to
// 0..4095, is the index).
AnalysisImage oem_scp_apply(const AnalysisImage &image, std::span<const std::uint16_t> tables);

// ---- emulated stages ---------------------------------------------------------

// Per frame three balance values, and the SCP tables when options were given
// and the library built them.
struct SbaRollResult {
  std::vector<std::array<float, 3>> balance;
  std::optional<ScpTables> scp_tables;
};

SbaRollResult oem_sba_analyze_roll(const std::filesystem::path &dll, const std::filesystem::path &sba_dir,
                                   std::span<const AnalysisImage> frames, const SbaMap &map,
                                   std::span<const AnalysisImage> prescans, const SbaRollOptions &options,
                                   const std::optional<SbaOptions> &scp);

// A frame's balance packed for the flesh and CNA stages.
using PackedBalance = std::array<std::int16_t, 3>;

struct FleshContext;  // an emulated flesh session
struct FleshContextDeleter {
  void operator()(FleshContext *context) const;
};
using FleshStage = std::unique_ptr<FleshContext, FleshContextDeleter>;

FleshStage oem_flesh_load(const std::filesystem::path &dll, const std::filesystem::path &flesh_dir,
                          std::size_t largest_image);
std::array<std::int16_t, 3> oem_flesh_analyze(FleshContext &context, const AnalysisImage &image,
                                              const PackedBalance &balance);

// What the CNA stage gives for one frame.
struct CnaRecord {
  std::vector<std::uint16_t> curve;       // 4096 entries
  std::vector<std::uint32_t> histogram;   // 4096 counts
  std::vector<std::uint8_t> analysis;     // the values the DRA stage takes, as the library wrote them
};

struct CnaContext;
struct CnaContextDeleter {
  void operator()(CnaContext *context) const;
};
using CnaStage = std::unique_ptr<CnaContext, CnaContextDeleter>;

CnaStage oem_cna_load(const std::filesystem::path &dll, const std::filesystem::path &dpi, std::size_t largest_image);
void oem_cna_analyze(CnaContext &context, const AnalysisImage &image, const PackedBalance &balance);
CnaRecord oem_cna_result(CnaContext &context);
bool oem_cna_read_flag(CnaContext &context);

struct DraContext;
struct DraContextDeleter {
  void operator()(DraContext *context) const;
};
using DraStage = std::unique_ptr<DraContext, DraContextDeleter>;

DraStage oem_dra_load(const std::filesystem::path &dll, const std::filesystem::path &dpi);
std::vector<std::uint16_t> oem_dra_generate_lut(DraContext &context, std::span<const std::uint8_t> analysis,
                                                std::span<const std::uint16_t> curve);
std::array<std::uint16_t, 2> oem_dra_read_range(DraContext &context);

struct ContrastContext;
struct ContrastContextDeleter {
  void operator()(ContrastContext *context) const;
};
using ContrastStage = std::unique_ptr<ContrastContext, ContrastContextDeleter>;

ContrastStage oem_contrast_load(const std::filesystem::path &dll, const std::filesystem::path &dpi);
std::vector<std::uint16_t> oem_contrast_constrain_slope(ContrastContext &context, std::span<const std::uint16_t> curve,
                                                        std::int32_t zero, std::int32_t aggressiveness);
// Slope below the minimum or above the maximum, in the lower and upper part.
std::array<bool, 4> oem_contrast_read_flags(ContrastContext &context);

// The Quorix 2.4 scene balance in the older library build. `roll` is opaque
// here: the engine passes its roll input through unchanged.
struct TcdfsResult {
  std::vector<std::array<float, 3>> balance;
  std::optional<ScpTables> channel_tables;
};
TcdfsResult oem_tcdfs_run(const std::filesystem::path &dll, const std::filesystem::path &data_dir,
                          std::span<const AnalysisImage> frames, std::span<const AnalysisImage> prescans,
                          const SbaRollOptions &options, std::int32_t lut_switch);

}  // namespace korvel
