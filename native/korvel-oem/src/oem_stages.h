// What the colour-engine stages share, as the roll engine sees them.
//
// Some stages are plain host work (reading parameter files, reducing a frame
// to an analysis image, mapping through tables); the others run routines of
// the imaging library (KorvelIMAu) in the emulated x86 process. Each stage has its
// own adapter (`sba_stage.h`, `scp_tables.h`, `flesh_stage.h`, `cna_stage.h`,
// `dra_stage.h`, `contrast_stage.h`, `tcdfs_stage.h`; parameter files in
// `dpi_file.h`). Every operation reports a failure by throwing
// `korvel::Failure` with its sentence; callers decide whether that ends their
// work or only switches the stage off.
//
// Stage contexts are tied to the thread that created them: the emulator is
// not thread-safe, so a context is created, used and dropped on one thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "pixel_maps.h"

namespace korvel {

// A frame reduced for the colour-engine stages: rows × columns × 3 samples on
// the working scale.
using AnalysisImage = Array3<std::uint16_t>;

// A frame's balance packed for the flesh and CNA stages.
using PackedBalance = std::array<std::int16_t, 3>;

// An emulated stage's session, owned by the caller. Each stage declares its
// context type and `drop_stage_context` for it, which ends the session.
template <typename Context>
struct StageContextDeleter {
  void operator()(Context *context) const { drop_stage_context(context); }
};
template <typename Context>
using StageContext = std::unique_ptr<Context, StageContextDeleter<Context>>;

}  // namespace korvel
