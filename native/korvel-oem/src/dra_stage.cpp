#include "dra_stage.h"

#include <algorithm>
#include <cstring>

#include "stage_record_field.h"
#include "emu.h"
#include "guest_buffers.h"
#include "guest_bytes.h"
#include "failure.h"
#include "ima_layout.h"
#include "ima_session.h"

namespace korvel {
namespace fs = std::filesystem;

namespace {

constexpr const char *kDraWho = "OEM DRA";
constexpr std::uint32_t kBins = 4096;

using Kind = StageFieldKind;

// The fields the parameter file sets, in record order; everything else
// keeps what the library's constructor wrote.
constexpr StageRecordField kPatchKeys[] = {
    {"maxValue", 0, Kind::int16},
    {"lowFixedPoint", 2, Kind::int16},
    {"highFixedPoint", 4, Kind::int16},
    {"paperMin", 6, Kind::int16},
    {"paperMax", 8, Kind::int16},
    {"minSlope", 12, Kind::real},
    {"maxSlope", 16, Kind::real},
    {"binFactor", 20, Kind::int32},
    {"bDoAverage", 24, Kind::flag},
    {"lumWeighting", 28, Kind::real},
    {"edgeWeighting", 32, Kind::real},
    {"bIsBacklit", 36, Kind::flag},
    {"bIsFlash", 37, Kind::flag},
    {"flashFraction", 40, Kind::real},
    {"backlitFraction", 44, Kind::real},
    {"startingMinCumPoint", 48, Kind::real},
    {"cumPctBelowMin", 52, Kind::real},
    {"startingMaxCumPoint", 56, Kind::real},
    {"cumPctAboveMax", 60, Kind::real},
};
constexpr std::uint32_t kMaxValueOffset = 0, kBinFactorOffset = 20;

template <class T>
std::vector<std::uint8_t> words_of(std::span<const T> values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
  if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

}  // namespace

void drop_stage_context(DraContext *context) { delete context; }

std::string oem_dra_dpi_value(const DpiValues &values, const std::string &key) {
  const std::vector<std::string> *words = oem_dpi_words_of(values, oem_ascii_lower(key));
  if (words == nullptr) throw Failure(key + " missing from the DRA .dpi");
  return words->front();
}

double oem_dra_dpi_number(const DpiValues &values, const std::string &key) {
  const std::string word = oem_dra_dpi_value(values, key);
  if (const std::optional<double> number = oem_parse_float(word)) return *number;
  throw Failure(key + " = " + word + ": invalid float literal");
}

bool oem_dra_dpi_flag(const DpiValues &values, const std::string &key) {
  const std::string word = oem_ascii_lower(oem_dra_dpi_value(values, key));
  return word == "1" || word == "yes" || word == "true";
}

std::vector<DraParamPatch> oem_dra_param_patches(const DpiValues &values) {
  std::vector<DraParamPatch> patches;
  for (const StageRecordField &k : kPatchKeys) {
    const double number =
        k.kind == Kind::flag ? (oem_dra_dpi_flag(values, k.key) ? 1.0 : 0.0) : oem_dra_dpi_number(values, k.key);
    patches.push_back({k.offset, oem_field_bytes(k.kind, number)});
  }
  return patches;
}

DraStage oem_dra_load(const fs::path &dll, const fs::path &dpi) {
  DraStage stage(new DraContext);
  DraContext &c = *stage;
  c.session = ima_session_open(dll, kDraWho);
  EmuSession &session = *c.session;
  emu_install_teb(session);
  const ImaLayout layout = ImaLayout::read(session);
  const auto at = [&](const char *field) { return layout.at(std::string("OrvDraCapabilityImpl.") + field); };
  c.object = emu_heap_alloc(session, layout.at("OrvDraCapabilityImpl.size"));
  const std::uint32_t params = c.object + at("params");
  emu_write_reg(session, UC_X86_REG_ECX, params);
  emu_call(session, emu_export_address(session, "OrvDraParamsConstruct"), {});

  const DpiValues values = oem_dpi_read(dpi);
  for (const DraParamPatch &patch : oem_dra_param_patches(values))
    emu_write_bytes(session, params + patch.offset, patch.bytes);
  const std::uint32_t max_value = emu_read_u16s(session, params + kMaxValueOffset, 1)[0];
  const std::uint32_t bin_factor = emu_read_u32(session, params + kBinFactorOffset);
  if (bin_factor == 0 || max_value != kBins - 1 || bin_factor * (kBins / bin_factor) != kBins)
    throw Failure("DRA maxValue " + std::to_string(max_value) + " / binFactor " + std::to_string(bin_factor) +
                  " not supported");

  const std::uint32_t large = kBins / bin_factor;
  emu_write_bytes(session, c.object + at("nSmallBins"), guest_bytes_of(kBins));
  emu_write_bytes(session, c.object + at("nLargeBins"), guest_bytes_of(large));
  oem_lay_out_buffers(session, layout, "OrvDraCapabilityImpl", c.object,
                      {{"lumHist", 4 * kBins}, {"lumLargeHist", 4 * large}, {"lumCumHist", 4 * large},
                       {"edgeHist", 4 * kBins}, {"edgeLargeHist", 4 * large}, {"edgeCumHist", 4 * large},
                       {"workHist", 4 * kBins}, {"DraLut", 2 * kBins}});
  c.curve_buffer = emu_heap_alloc(session, 2 * kBins);
  c.error_slot = emu_heap_alloc(session, 4);
  c.lum_hist = at("lumHist");
  c.edge_hist = at("edgeHist");
  c.table = at("DraLut");
  c.range = at("effMin");
  c.no_error = layout.at("orvNoError.address");
  c.entry = emu_export_address(session, "OrvDraCapabilityImplGenerateLut");
  c.heap_mark = session.heap_top;
  return stage;
}

std::vector<std::uint16_t> oem_dra_generate_lut(DraContext &c, std::span<const std::uint32_t> luminance,
                                                std::span<const std::uint32_t> edges,
                                                std::span<const std::uint16_t> curve) {
  if (luminance.size() < kBins || edges.size() < kBins || curve.size() != kBins)
    throw Failure("DRA histograms need 4096 counts and the curve 4096 entries");
  EmuSession &session = *c.session;
  session.heap_top = c.heap_mark;
  emu_write_bytes(session, emu_read_u32(session, c.object + c.lum_hist), words_of(luminance.first(kBins)));
  emu_write_bytes(session, emu_read_u32(session, c.object + c.edge_hist), words_of(edges.first(kBins)));
  emu_write_bytes(session, c.curve_buffer, words_of(curve));
  emu_write_reg(session, UC_X86_REG_ECX, c.object);
  emu_call(session, c.entry, {c.error_slot, 0, c.curve_buffer});
  if (emu_read_u32(session, c.error_slot) != emu_read_u32(session, c.no_error))
    throw Failure("DRA generateLut returned an error");
  const std::vector<std::uint16_t> table = emu_read_u16s(session, emu_read_u32(session, c.object + c.table), kBins);
  std::vector<std::uint16_t> result(kBins);
  for (std::size_t i = 0; i < kBins; ++i) result[i] = table[std::min<std::uint32_t>(curve[i], kBins - 1)];
  return result;
}

std::array<std::uint16_t, 2> oem_dra_read_range(DraContext &c) {
  const std::vector<std::uint8_t> bytes = emu_read_bytes(*c.session, c.object + c.range, 4);
  return {static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8), static_cast<std::uint16_t>(bytes[2] | bytes[3] << 8)};
}

}  // namespace korvel
