// One frame's slope constraint with the default record on a film-like
// curve: the host build, and the emulated DLL as the contrast stage calls
// it (object in ECX, tables written and read back around the call).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "ContrastSlopeCases.h"
#include "ImaGuestSession.h"
#include "KorvelIMAuEntries.h"
#include "OrvContrastAdjustCapabilityImpl.h"
#include "emu.h"
#include "ima_layout.h"

namespace orv_contrast_adjust_benchmark {

using namespace contrast_slope_cases;

void constrainSlopeHost(benchmark::State &state) {
  // Braces make this an object; with parentheses around OrvContrastAdjustParams() the line would
  // declare a function.
  OrvContrastAdjustCapabilityImpl impl{OrvContrastAdjustParams()};
  const std::vector<std::int16_t> in = tableOf(wavy);
  std::vector<std::int16_t> out(kEntries);
  OrvErrorPtr error;
  for (auto _ : state) {
    // Column choice 0 and aggressiveness 2 must match the emulated call's second and third words,
    // or the two timings compare different work.
    impl.constrainSlope(error, 0, 2, in.data(), out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(constrainSlopeHost)->Unit(benchmark::kMicrosecond);

void constrainSlopeEmulated(benchmark::State &state) {
  ima_guest_testing::ImaGuestSession guest;
  korvel::EmuSession &session = guest.session();
  const korvel::ImaLayout layout = korvel::ImaLayout::read(session);
  const OrvContrastAdjustParams params;
  const std::string prefix = "OrvContrastAdjustCapabilityImpl.";
  const std::uint32_t object = guest.reserve(layout.at(prefix + "size"));
  // Copies a field's raw bytes to its offset in the guest object. The offsets come from the
  // guest's layout by name, so the host's own struct layout need not agree; the byte counts given
  // below must fit the guest's fields.
  const auto put = [&](const char *field, const void *bytes, std::size_t n) {
    std::vector<std::uint8_t> copy(n);
    std::memcpy(copy.data(), bytes, n);
    korvel::emu_write_bytes(session, object + layout.at(prefix + field), copy);
  };
  put("maxValue", &params.maxValue, 2);
  put("lutSize", &params.lutSize, 4);
  put("aLowerMinSlope", params.aLowerMinSlope, 64);
  put("aLowerMaxSlope", params.aLowerMaxSlope, 64);
  put("aUpperMinSlope", params.aUpperMinSlope, 64);
  put("aUpperMaxSlope", params.aUpperMaxSlope, 64);
  put("csGranularity", &params.csGranularity, 4);
  put("csNSamples", &params.csNSamples, 4);
  put("csLowerIndex", &params.csLowerIndex, 2);
  put("csFixedIndex", &params.csFixedIndex, 2);
  put("csUpperIndex", &params.csUpperIndex, 2);
  const std::vector<std::int16_t> in = tableOf(wavy);
  std::vector<std::uint8_t> inBytes(2 * kEntries);
  std::memcpy(inBytes.data(), in.data(), inBytes.size());
  const std::uint32_t slot = guest.reserve(4), inLut = guest.reserve(2 * kEntries), outLut = guest.reserve(2 * kEntries);
  const std::uint32_t entry = korvel::emu_export_address(session, "OrvContrastAdjustConstrainSlope");
  for (auto _ : state) {
    // The table's 8192 bytes are written on every pass, so the time measured includes this copy as
    // well as the read after the call.
    korvel::emu_write_bytes(session, inLut, inBytes);
    // ECX is set again before each call because the callee is free to change it.
    korvel::emu_write_reg(session, UC_X86_REG_ECX, object);
    // The five stack words in the entry's order: error slot, column choice, aggressiveness, input
    // table, output table.
    korvel::emu_call(session, entry, {slot, 0, 2, inLut, outLut});
    benchmark::DoNotOptimize(korvel::emu_read_u16s(session, outLut, kEntries));
  }
}
BENCHMARK(constrainSlopeEmulated)->Unit(benchmark::kMicrosecond);

}  // namespace orv_contrast_adjust_benchmark

BENCHMARK_MAIN();
