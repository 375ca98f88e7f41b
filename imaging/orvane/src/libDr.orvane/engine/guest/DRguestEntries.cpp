// The defect engine's entry for the check that holds the emulated DLL
// against the host build: one detection and one fix of the caller's
// pictures, tuned as the caller lists.
#include <cstring>
#include <memory>
#include <new>

#include "DRcontext.h"
#include "KorvelIMAuEntries.h"

extern "C" {

// Runs a whole session on one context. frame holds the detection size in 0 and 1, the region
// corners in 2 to 5 and the fix size in 6 and 7. The result is 1 only when the context cannot be
// allocated, with statuses untouched; a step's failure shows in its own slot of statuses.
std::uint32_t IMA_CDECL DRdetectAndFix(std::int32_t defectType, const std::int32_t *frame, const std::int32_t *tags,
                                       std::uint16_t *detectPixels, std::uint16_t *fixPixels, std::uint8_t *classMap,
                                       std::int32_t *statuses) {
  std::unique_ptr<DRcontext> context(new (std::nothrow) DRcontext());
  if (!context) return 1;
  DRcontext *c = context.get();
  for (int i = 0; i < kDRguestStatuses; ++i) statuses[i] = 0;
  statuses[0] = DRinitDetect(c, frame[0], frame[1], 2, 12, 0, 1, 2, 3, 0, defectType, 1, kDRencodingRgb);
  if (statuses[0] != 0) return 0;
  statuses[1] = DRsetRegion(c, frame[2], frame[3], frame[4], frame[5]);
  for (const std::int32_t *t = tags; t[0] != 0 && statuses[2] == 0; t += 2) {
    // A tag with bit 0x100 carries an integer: 0x1104 does, 0x1205 does not. A zero tag or the
    // first refused value ends the list.
    if (t[0] & 0x100) {
      statuses[2] = DRtune(c, t[0], t[1], 0);
    } else {
      // The slot holds a float's bit pattern, so it is copied, not converted. DRtune takes a
      // variable list, where reals travel as double.
      float value;
      std::memcpy(&value, &t[1], sizeof value);
      statuses[2] = DRtune(c, t[0], static_cast<double>(value), 0);
    }
  }
  statuses[3] = DRdetect(c, detectPixels);
  DRbitPlane *map = nullptr;
  statuses[4] = DRgetClassMap(c, &map);
  if (statuses[4] == 0 && map) {
    statuses[7] = map->width;
    statuses[8] = map->height;
    for (std::int32_t y = 0; y < map->height; ++y)
      for (std::int32_t x = 0; x < map->width; ++x)
        classMap[y * map->width + x] = static_cast<std::uint8_t>(DRplaneGetBitFast(map, x, y));
  }
  statuses[5] = DRinitFix(c, frame[6], frame[7], 2, 12, 0, 1, 2, 3, 0, defectType, 1, kDRencodingRgb);
  if (statuses[5] == 0) statuses[6] = DRfix(c, fixPixels);
  // Buffers the engine still holds go back while the context exists.
  DRrelease(c);
  return 0;
}

}  // extern "C"
