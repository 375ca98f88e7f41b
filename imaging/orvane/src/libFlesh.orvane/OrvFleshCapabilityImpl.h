// The flesh capability of one scene: its model (settings from the flesh
// parameter file of the scene's source type and metric, and the three
// probability tables), the analysis of a balanced frame into one neutral
// shift, and the export of the balance after it as a three-band table.
//
// The native library builds this object's memory itself in the emulated
// heap and runs `analyze` on it through the DLL's entry, so the layout is
// fixed in the 32-bit build and `analyze` calls no virtual operation of the
// object or its records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "FleshModel.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvImageData.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvFleshCapabilityImpl : public OrvObject {
 public:
  // The model of the scene's parameter file and its tables; a failure is
  // the status, and the object stays printable.
  explicit OrvFleshCapabilityImpl(OrvScenePtr scene);
  ~OrvFleshCapabilityImpl() override;

  // The model and a line end.
  std::ostream &print(std::ostream &stream) const;

  // Analyses the balanced frame (`shifts` red, green, blue in code values)
  // and on success keeps the shift and the total balance.
  OrvErrorPtr analyze(OrvScenePtr scene, OrvImageData *detection, OrvImageData *measurement,
                      const std::int16_t *shifts, float exposure, bool clipDetectionImage, bool wantBeliefMap);
  // A pack "flesh" holding the table "flesh": each band the identity moved
  // by its total shift, limited to 0 to 4095.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  OrvErrorPtr getMaxProb(double &value) const;
  OrvErrorPtr getFleshAdj(float &value) const;
  OrvErrorPtr getFleshAdjMagnitude(float &value) const;

  std::int16_t fleshShift[3] = {0, 0, 0};
  std::int16_t spare = 0;
  std::uint32_t reserved = 0;
  FleshModel model;
};

#if defined(__i386__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(OrvFleshCapabilityImpl, fleshShift) == 12 && offsetof(OrvFleshCapabilityImpl, reserved) == 20 &&
                  offsetof(OrvFleshCapabilityImpl, model) == 24,
              "the native library's offsets");
static_assert(sizeof(OrvFleshCapabilityImpl) == 25008, "the flesh object is 25,008 bytes");
#pragma GCC diagnostic pop
#endif
