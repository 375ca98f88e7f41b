// What the render graph sees of the pyramid noise reduction: the image
// points "in" and "out", the value input "noiseTablePtr" through which the
// noise table (a float table, one channel per band) may arrive, and the
// settings as attributes: "noiseTablePtr", "scaleFactor", "windowSize",
// "pyrLevels", "NFactor", "skipLevels", "mode", "LumFac", "ChrFac",
// "3DNodes", "ScrubbingScaleFactor", "ProfileString" and "FUGCLut".
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaPnrSettings.h"
#include "Tsc1DLut.h"

class ImaPnrOperationBase : public ImaOperation {
 public:
  // The attributes in this order, each defaulting to its argument; with a
  // source its output feeds "in".
  ImaPnrOperationBase(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
                      const ImaPnrSettings &settings);
  ImaPnrOperationBase(const ImaPnrOperationBase &other);
  ~ImaPnrOperationBase() override;

  // The operation's set-up and the noise table present at "noiseTablePtr";
  // then the settings' check, a signed 16-bit primary input and a noise
  // table that serves it. The first failure is the status (600).
  void setupTransform() override;

  // The settings as the attributes hold them.
  ImaPnrSettings getSettings() const;
  ConstDroskSmartPtr<Tsc1DLut> getNoiseTablePtrAttribute() const;
  std::string getProfileStringAttribute() const;
  ConstDroskSmartPtr<Tsc1DLut> getFugcLutAttribute() const;
};
