// The battery's exports. Nothing on their paths throws for the inputs they
// accept, so they run without the DLL's start-up code.
#include "IemBatteryEntries.h"

#include <cstring>

#include "EquivList.h"
#include "IemBattery.h"

extern "C" {

std::uint32_t IMA_CDECL IemBatteryRun(std::uint32_t seed, std::uint8_t *out, std::uint32_t capacity) {
  const std::vector<std::uint8_t> bytes = iemRunBattery(seed);
  if (bytes.size() <= capacity) std::memcpy(out, bytes.data(), bytes.size());
  return static_cast<std::uint32_t>(bytes.size());
}

std::uint32_t IMA_CDECL IemEquivListReplay(std::uint32_t initial, const std::int32_t *pairs, std::uint32_t pairCount,
                                           std::int32_t *out) {
  EquivList list(initial);
  for (std::uint32_t i = 0; i < pairCount; ++i) {
    const std::int32_t a = pairs[2 * i], b = pairs[2 * i + 1];
    if (a == -1) {
      *out++ = list.newLabel();
      continue;
    }
    if (a < 0 || a >= list.getLabelCount() || b < 0 || b >= list.getLabelCount()) return 0xFFFFFFFFu;
    *out++ = list.merge(a, b);
  }
  *out++ = list.classCount;
  for (std::int32_t label = 0; label < list.getLabelCount(); ++label) *out++ = list.getClass(label);
  return static_cast<std::uint32_t>(list.getLabelCount());
}

}  // extern "C"
