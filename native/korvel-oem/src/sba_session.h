// The scene balance's emulated process: the imaging library opened for one
// roll with the chosen parameter file's pcode, SFS table and parameters in
// guest memory, and every call the stage makes into it. Guest memory comes
// from the session's bump heap and is never given back; the session (and
// with it all guest memory) is dropped after the roll.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dpi_file.h"
#include "emu.h"
#include "oem_stages.h"
#include "sba_param_block.h"
#include "scp_tables.h"

namespace korvel {

struct SbaSession {
  std::unique_ptr<EmuSession> process;
  DpiValues values;
  SbaParamBlock block;
  // Guest addresses: the decoded pcode, the 32 KB area whose SFS table
  // starts 44 bytes in, and the order parameters.
  std::uint32_t pcode = 0;
  std::uint32_t sfs_area = 0;
  std::uint32_t order_params = 0;
  // The preference record, made at the first frame's preference.
  std::uint32_t prefs_record = 0;
};

// A frame's balance: red, green, blue.
using SbaBalance = std::array<std::int16_t, 3>;
// The first thirteen words of a roll's film-order statistics.
using SbaFosWords = std::array<std::int16_t, 13>;

// One row of `oem_sba_pack`: `count` 16-bit slots from `source` in the
// parameter block to `destination` in the record.
struct SbaPackRow {
  std::size_t destination, source, count;
};
// A zeroed record of `size` bytes with the rows copied in order; a row that
// reaches past the block or the record is a programming error (logic_error).
std::vector<std::uint8_t> oem_sba_pack(const SbaParamBlock &block, std::span<const SbaPackRow> rows, std::size_t size);

// The order parameters (56 bytes) and the preference record (72 bytes, with
// the table address of an SFS area) packed from the parameter block.
std::vector<std::uint8_t> oem_sba_order_params(const SbaParamBlock &block);
std::vector<std::uint8_t> oem_sba_prefs_record(const SbaParamBlock &block, std::uint32_t sfs_area);

// Opens the imaging library and lays the parameter file `dpi_name` of
// "<sba folder>/SbaDPI", its pcode and its SFS table into guest memory.
SbaSession oem_sba_run(const std::filesystem::path &library, const std::filesystem::path &sba_dir,
                       const std::string &dpi_name);

// Samples a frame (rows × columns × 3, red, green, blue) and runs its first
// balance call (mode 0 single, 1 first of two); the supplied dmin caps the
// frame's minima. Returns the guest address of the frame's alg data.
std::uint32_t oem_sba_alg_data(SbaSession &session, const AnalysisImage &frame, std::int32_t mode,
                               const std::optional<std::array<std::int64_t, 3>> &dmin);
// The second balance call with the roll's FOS results, then the preference.
SbaBalance oem_sba_pass2(SbaSession &session, std::uint32_t alg_data, std::uint32_t fos_results);
// The preference of a balanced frame; `fos_results` may be 0.
SbaBalance oem_sba_preference(SbaSession &session, std::uint32_t alg_data, std::uint32_t fos_results);
// The roll's film-order statistics over the frames' alg data; their guest
// address.
std::uint32_t oem_sba_fos_results(SbaSession &session, std::span<const std::uint32_t> alg_data);
// The first thirteen words of FOS results.
SbaFosWords oem_sba_fos_words(SbaSession &session, std::uint32_t fos_results);
// The three SCP tables (red, green, blue) of a roll.
ScpTables oem_sba_build_scp_luts(SbaSession &session, const SbaFosWords &fos, const SbaOptions &options);

}  // namespace korvel
