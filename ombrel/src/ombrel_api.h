// The library's five operations, as the exported functions run them.
//
// The exports take the dynamic record by value with a 32-bit planes address;
// here the planes come as a pointer of their own beside the record (whose
// planes word is still checked), so the host build can be called with host
// memory. The DLL's exports turn the word into the pointer and call these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ombrel_records.h"

namespace ombrel {

class OmbrelEngine;

int32_t version();

// An engine for the version-101 interface and a valid static record, or null.
OmbrelEngine *begin(uint32_t interfaceVersion, const OmbrelInfoStaticTag &info);

// Corrects the frame (or its region) in place and writes the timing line.
int32_t process(OmbrelEngine *engine, const OmbrelInfoDynamicTag &info, uint16_t *planes);

// Counts the frame's defective samples. Both outputs are 0 unless it succeeds.
int32_t defect_count(OmbrelEngine *engine, const OmbrelInfoDynamicTag &info,
                     const uint16_t *planes, uint32_t *total, uint32_t *defects);

int32_t end(OmbrelEngine *engine);

// The line written after each corrected frame, from the engine's summed
// correction time; returns its length (at most `capacity` − 1, NUL-ended).
std::size_t format_timing_line(char *buffer, std::size_t capacity, uint32_t elapsedTicks,
                               int32_t width, int32_t height);

}  // namespace ombrel
