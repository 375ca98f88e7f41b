// "ICC Effect": converts an image through one ICC transform, given as a
// ready transform ("xform"), made from a named profile with a rendering
// style and transform type, or delivered by another transform through the
// "xform" input. Set-up checks the transform against the input's bands and
// the output colour space and shapes the output; the kernel hands tiles to
// the transform. The operation holds one use of the colour-management
// library for its life.
#pragma once

#include <cstdint>
#include <string>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaDataType.h"
#include "ImaICCProfile.h"
#include "ImaICCXForm.h"
#include "ImaPointOperation.h"
#include "ImaSimpleAttribute.h"
#include "ImaSimpleInputCP.h"
#include "ImaTypeCodeText.h"
#include "declareColorSpaceAttribute.h"

class ImaICCEffectOperation : public ImaPointOperation {
 public:
  using XformValue = ConstDroskSmartPtr<ImaICCXForm>;

  explicit ImaICCEffectOperation(const DroskSmartPtr<ImaTransform> &source = DroskSmartPtr<ImaTransform>());
  // "xform" connected to output 0 of `xformSource`, when given.
  ImaICCEffectOperation(const DroskSmartPtr<ImaTransform> &source, const DroskSmartPtr<ImaTransform> &xformSource);
  ImaICCEffectOperation(const DroskSmartPtr<ImaTransform> &source, const XformValue &xform);
  // Shares the transform in use; the profile is opened again at set-up.
  ImaICCEffectOperation(const ImaICCEffectOperation &other);
  ~ImaICCEffectOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override;
  // The framework's reading; a profile named by the text must lie inside
  // the install folder.
  void restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) override;
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

  // Converts one pixel in caller memory; failures are thrown (ImaError 600
  // from "ImaICCEffectOperation"), except a transform type of 0, which
  // becomes the status and converts nothing.
  void applyToPixel(void *inputPixel, ImaDataType::ImaType inputType, void *outputPixel,
                    ImaDataType::ImaType outputType, double inputMaximum, double outputMaximum);

  ImaSimpleAttribute<std::string> *name = nullptr;
  ImaSimpleAttribute<std::u16string> *unicodeName = nullptr;
  ImaSimpleAttribute<XformValue> *xform = nullptr;
  ImaSimpleAttribute<ImaDataType::ImaType> *outPrecision = nullptr;
  ImaColorSpaceAttribute *colorSpace = nullptr;
  ImaSimpleAttribute<std::int32_t> *transType = nullptr;
  ImaSimpleAttribute<std::int32_t> *transRender = nullptr;
  ImaSimpleInputCP<XformValue> *xformInput = nullptr;

  ConstDroskSmartPtr<ImaICCProfile> profile;
  XformValue currentXform;
  std::int32_t numOutputBands = -1;

 private:
  // How finding the transform ended, when it did not throw.
  enum class Found { FromInput, Held, TypeUnknown };

  void declarePoints(const XformValue &initial);
  void findPoints();
  // The transform from the attribute, the input or the profile name into
  // currentXform; `fetchNow` takes a connected input's value at once.
  Found findTransform(bool fetchNow);
  // The output's colour space, type and bands for the transform.
  void shapeOutput();
  bool xformConnected();

  // Serialises the kernels' fetches of the transform from "xform".
  DroskMutex xformFetchLock;
};
