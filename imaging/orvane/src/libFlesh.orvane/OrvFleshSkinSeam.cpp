/*
 * Holds one atomic pointer for the whole process; installed loads it once and tests that copy, so
 * an install on another thread cannot turn its answer null.
 */
#include "OrvFleshSkinSeam.h"

#include <atomic>

#include "DroskProcessWide.h"
#include "OrvFleshSkinDetector.h"

namespace orv_flesh_skin_seam {

struct Slot {
  std::atomic<OrvFleshSkinSeam *> seam{nullptr};
};

DroskProcessWide<Slot> slot;

}  // namespace orv_flesh_skin_seam

OrvFleshSkinSeam::~OrvFleshSkinSeam() = default;

void OrvFleshSkinSeam::install(OrvFleshSkinSeam *seam) { orv_flesh_skin_seam::slot.get().seam.store(seam); }

OrvFleshSkinSeam *OrvFleshSkinSeam::installed() {
  OrvFleshSkinSeam *const seam = orv_flesh_skin_seam::slot.get().seam.load();
  return seam != nullptr ? seam : &OrvFleshSkinDetector::instance();
}
