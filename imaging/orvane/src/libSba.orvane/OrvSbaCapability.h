// The scene-balance facade that the processing paths acquire per scene
// (under "sba", or "afterSCPLutSba" when the frames are balanced after the
// scanner tables). Made, it also acquires the order's statistics; the path
// runs the first pass on every scene, has the order analyse its
// statistics, runs the second pass, then reads the shifts and exports them
// as three offset look-up tables.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvFosCapability.h"
#include "OrvFosFrameRecords.h"
#include "OrvImageData.h"
#include "OrvInitializedFlag.h"
#include "OrvSbaCapabilityImpl.h"
#include "OrvSbaDPI.h"
#include "OrvScene.h"
#include "OrvSceneCapability.h"

class OrvSbaCapability : public OrvSceneCapability {
 public:
  // Installs <install>\dataPathItems\sba\; a success is recorded
  // process-wide.
  static OrvErrorPtr initialize();
  static bool isInitialized();
  // Fills `dpi` with the parameter file the mapping selects for the scene.
  static OrvErrorPtr selectDpi(const OrvSceneContextPtr &context, OrvSbaDPI &dpi);
  // The order statistics' name in the order goes with the balance's name:
  // "afterSCPLutFos" with "afterSCPLutSba", else "fos".
  static std::string fosNameFor(const std::string &sbaName);
  // Code 102 when the name holds a capability of another class.
  static OrvErrorPtr acquire(OrvScenePtr scene, const std::string &name, DroskSmartPtr<OrvSbaCapability> &capability);
  // The records the order statistics read of a frame's capability; false
  // for a capability of another class.
  static bool frameRecordsOf(OrvCapability *capability, OrvFosFrameRecords &records);
  // The exported tables: red, green, blue, 4096 entries each,
  // table[i] = i + shift held to 0 … 4095.
  static constexpr std::int32_t kLutSize = 4096;
  static void offsetTables(const std::int16_t *shifts, std::int16_t *tables);

  OrvSbaCapability(OrvScenePtr scene, const std::string &sbaName, const std::string &fosName);
  ~OrvSbaCapability() override;

  std::ostream &print(std::ostream &stream) override;
  bool getCapabilityFlag() override;
  // The pack "sba": per channel table[i] = i + shift, held to 0 … 4095.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack) override;

  OrvErrorPtr analyzePass1(OrvScenePtr scene, const OrvImageData &analysisImage);
  OrvErrorPtr analyzePass2(OrvScenePtr scene, OrvFosCapability *fosCapability, bool isFastrayPath);
  // Red, green, blue.
  OrvErrorPtr getShifts(std::int16_t *shifts);
  OrvErrorPtr getSbaExposureRecord(SbaExposureRecord *record);
  OrvErrorPtr getExposureLevel(float &level);
  OrvErrorPtr isNormalExposure(bool &normal);

 private:
  OrvSbaCapabilityImpl *balance() const { return static_cast<OrvSbaCapabilityImpl *>(impl); }
  // The facade's status, or an error for a facade without implementation.
  OrvErrorPtr unusable() const;

  static OrvInitializedFlag initialized;
};

using OrvSbaCapabilityPtr = DroskSmartPtr<OrvSbaCapability>;
