// The DLL's start-up and its five exports.
//
// Each export is cdecl: its arguments are 32-bit words on the stack, a record
// by value as its 8 or 12 words, and the caller removes them. The dynamic
// record's planes word is the frame's address in this 32-bit process.
#include <cstdint>

#include "ombrel_api.h"
#include "ombrel_engine.h"
#include "ombrel_records.h"
#include "platform/ombrel_platform_win32.h"

using ombrel::OmbrelEngine;
using ombrel::OmbrelInfoDynamicTag;
using ombrel::OmbrelInfoStaticTag;

namespace {

uint16_t *planes_of(const OmbrelInfoDynamicTag &info) {
  return reinterpret_cast<uint16_t *>(static_cast<uintptr_t>(static_cast<uint32_t>(info.planes)));
}

constexpr uint32_t kProcessAttach = 1;
constexpr uint32_t kProcessDetach = 0;

}  // namespace

extern "C" {

// The entry the loader calls. Our runtime needs its heap and the console for
// the process; nothing else runs before PelluxOmbrelBegin.
__attribute__((stdcall)) int32_t DllMainCRTStartup(void *module, uint32_t reason, void *reserved) {
  (void)module;
  (void)reserved;
  if (reason == kProcessAttach) return ombrel::platform::start_runtime() ? 1 : 0;
  if (reason == kProcessDetach) ombrel::platform::stop_runtime();
  return 1;
}

int32_t OmbrelVersion() { return ombrel::version(); }

OmbrelEngine *PelluxOmbrelBegin(uint32_t version, OmbrelInfoStaticTag info) {
  return ombrel::begin(version, info);
}

int32_t PelluxOmbrelProcess(OmbrelEngine *engine, OmbrelInfoDynamicTag info) {
  return ombrel::process(engine, info, planes_of(info));
}

int32_t PelluxOmbrelDefectCount(OmbrelEngine *engine, OmbrelInfoDynamicTag info, uint32_t *total,
                                uint32_t *defects) {
  return ombrel::defect_count(engine, info, planes_of(info), total, defects);
}

int32_t PelluxOmbrelEnd(OmbrelEngine *engine) { return ombrel::end(engine); }

}  // extern "C"
