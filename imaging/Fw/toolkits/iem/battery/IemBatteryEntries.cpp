// The battery's exports.
#include "IemBatteryEntries.h"

#include <cstring>

#include "EquivList.h"
#include "IemBattery.h"
#include "IemFormatBattery.h"
#include "iemInterpolate.h"

namespace iem_battery_entries {

// Copies all or nothing: too small a capacity leaves `out` untouched and still returns the full
// size. A caller can thus ask with capacity 0, allocate that many bytes and call again, at the
// cost of a second run.
std::uint32_t handOver(const std::vector<std::uint8_t> &bytes, std::uint8_t *out, std::uint32_t capacity) {
  if (bytes.size() <= capacity) std::memcpy(out, bytes.data(), bytes.size());
  return static_cast<std::uint32_t>(bytes.size());
}

}  // namespace iem_battery_entries

extern "C" {

std::uint32_t IMA_CDECL IemBatteryRun(std::uint32_t seed, std::uint8_t *out, std::uint32_t capacity) {
  return iem_battery_entries::handOver(iemRunBattery(seed), out, capacity);
}


std::uint32_t IMA_CDECL IemBatteryErrors(std::uint8_t *out, std::uint32_t capacity) {
  return iem_battery_entries::handOver(iemRunErrorBattery(), out, capacity);
}

std::uint32_t IMA_CDECL IemBatteryFleshStep(std::uint32_t step, std::int32_t rows, std::int32_t cols) {
  return iemRunFleshStep(step, rows, cols);
}

std::uint32_t IMA_CDECL IemBatteryInterpolateRamp(std::uint32_t cols, float *out) {
  // Checked before anything is written, so a refused count leaves `out` as it was.
  if (cols < 2 || cols > 64) return 0;
  IemTPlane<float> ramp(1, 2);
  ramp.getData()[0] = 0.0f, ramp.getData()[1] = 1.0f;
  const IemTPlane<float> result = iemInterpolate(ramp, 1, static_cast<std::int32_t>(cols));
  std::memcpy(out, result.getData(), cols * sizeof(float));
  return cols;
}

// `out` has no capacity argument. It needs one word per pair, one for the class count and one per
// label.
std::uint32_t IMA_CDECL IemEquivListReplay(std::uint32_t initial, const std::int32_t *pairs, std::uint32_t pairCount,
                                           std::int32_t *out) {
  EquivList list(initial);
  for (std::uint32_t i = 0; i < pairCount; ++i) {
    const std::int32_t a = pairs[2 * i], b = pairs[2 * i + 1];
    if (a == -1) {
      *out++ = list.newLabel();
      continue;
    }
    // Compared with the current label count, which newLabel can raise between pairs: with
    // `initial` 0, the first pair has to ask for a new label.
    if (a < 0 || a >= list.getLabelCount() || b < 0 || b >= list.getLabelCount()) return 0xFFFFFFFFu;
    *out++ = list.merge(a, b);
  }
  *out++ = list.classCount;
  for (std::int32_t label = 0; label < list.getLabelCount(); ++label) *out++ = list.getClass(label);
  return static_cast<std::uint32_t>(list.getLabelCount());
}

std::uint32_t IMA_CDECL IemBatteryFormats(std::uint8_t *out, std::uint32_t capacity) {
  return iem_battery_entries::handOver(iemRunFormatBattery(), out, capacity);
}

}  // extern "C"
