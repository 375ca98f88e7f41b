// What the red-eye correction node holds: the image input "in", the
// corrected image "out", the value input "defects" (the red eyes a
// detection node found, input 1), and the attributes: the red eyes to use
// when that input is not connected, the engine's parameter set, one
// correction level per red eye and the picture's name.
#pragma once

#include <string>
#include <vector>

#include "ImaOperation.h"
#include "ImaRedEyeDefect.h"
#include "ImaRedEyeParametersOwner.h"
#include "ImaRedEyeParametersText.h"
#include "ImaSimpleInputCP.h"

class RE_Parameters;

class ImaAdvancedRedEyeCorrectionOperationBase : public ImaOperation {
 public:
  // Output 0 of `input` feeds "in" and output 0 of `defectSource`
  // "defects" when they are given. `parameters` is lent.
  ImaAdvancedRedEyeCorrectionOperationBase(const DroskSmartPtr<ImaTransform> &input,
                                           const DroskSmartPtr<ImaTransform> &defectSource,
                                           const ImaRedEyeDefectList &defects, RE_Parameters *parameters,
                                           const std::vector<double> &levels);
  // A copy owns a set of its own, loaded from the source set's names.
  ImaAdvancedRedEyeCorrectionOperationBase(const ImaAdvancedRedEyeCorrectionOperationBase &other);
  ~ImaAdvancedRedEyeCorrectionOperationBase() override;

  const char *className() const override { return "ImaAdvancedRedEyeCorrectionOperationBase"; }
  // The operation's set-up, then (600): a connected "defects" input with a
  // good status; a parameter set and levels from -1 to 1; bytes or shorts;
  // an RGB-like colour space. A good set-up forgets the last corrections.
  void setupTransform() override;
  void restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) override;
  // An output tile needs the whole picture at the tile's resolution and the
  // red eyes found at that resolution; ImaError 122 for an item that is
  // not a tile.
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;
  using ImaOperation::prepareInputsForItem;

  // "parameters must point to a valid ImaRedEyeParameters structure",
  // "levels must contain values between -1 and 1", or empty when both
  // are good. The defects are not looked at.
  static std::string checkCorrectionParameters(const ImaRedEyeDefectList &defects,
                                               const std::vector<double> &levels,
                                               const RE_Parameters *parameters);

  void setParameters(RE_Parameters *parameters);
  RE_Parameters *getParameters() const;
  bool ownsParameters() const;

  // The red eyes of the last correction, with what it measured.
  ImaRedEyeDefectList correctedDefects;

 protected:
  ImaSimpleInputCP<ImaRedEyeDefectList> *defectsInput() const;
  bool defectsConnected() const;

  ImaRedEyeParametersOwner owner;
};
