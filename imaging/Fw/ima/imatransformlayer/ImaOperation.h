// The transform most image operations derive from: one primary image input
// and one primary image output that cannot be removed, a default set-up
// that describes every image output like the image reaching the primary
// input, and checks of the element types its points carry.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaDataType.h"
#include "ImaRect.h"
#include "ImaTransform.h"

class ImaImageInputCP;
class ImaImageOutputCP;
class ImaXyRegion;

class ImaOperation : public virtual ImaTransform {
 public:
  // An image input and an image output of those names, made primary; a
  // null name leaves that primary null.
  ImaOperation(const char *inputName, const char *outputName);
  // The copy's primaries are its own points of the source's primaries'
  // names; ImaError 117 unless the transform part was copied too.
  ImaOperation(const ImaOperation &other);
  ~ImaOperation() override;

  // Describes the image outputs like the primary input's image.
  void setupTransform() override;
  // Refuses to remove a primary point (ImaError 69).
  void removeInputConnectionPoint(ImaInputConnectionPoint *cp) override;
  void removeOutputConnectionPoint(ImaOutputConnectionPoint *cp) override;
  using ImaTransform::removeInputConnectionPoint;

  // Other points of this operation become the primaries (null clears);
  // ImaError 50 or 68, and nothing changes, unless both fit.
  void setPrimaryIO(ImaInputConnectionPoint *in, ImaOutputConnectionPoint *out);
  ImaOutputConnectionPoint *connectPrimaryInput(ImaOutputConnectionPoint *source);
  ImaOutputConnectionPoint *setPrimaryInput(const DroskSmartPtr<ImaTransform> &source, std::int32_t outputIndex);
  ImaOutputConnectionPoint *setPrimaryInput(const DroskSmartPtr<ImaOperation> &source);
  using ImaTransform::connect;

  // Whether image input (output) index, -1 for the primary, carries the
  // element type, or one that operations dispatch on at run time. A
  // mismatch becomes the status (603) and answers false; a point that is
  // no image point raises ImaError 3.
  bool checkInputDataType(const ImaDataType &expected, std::int32_t index);
  bool checkInputTypeSwitchable(std::int32_t index);
  bool checkOutputDataType(const ImaDataType &expected, std::int32_t index);
  bool checkOutputTypeSwitchable(std::int32_t index);

  // A copy of the region in the input's space, at width by height pixels,
  // covering the box.
  DroskSmartPtr<ImaXyRegion> mapRegionToInput(const DroskSmartPtr<ImaXyRegion> &region, ImaImageInputCP *input,
                                              std::int32_t width, std::int32_t height, const ImaRect &box);

  // After a good set-up, the value present at the value input of the
  // name replaces the attribute of that name; nothing happens without a
  // value. Defined in refreshInputValue.h.
  template <class T>
  void refreshInputValue(const std::string &name);

  ImaInputConnectionPoint *getPrimaryInput() const { return primaryInput; }
  ImaOutputConnectionPoint *getPrimaryOutput() const { return primaryOutput; }
  ImaImageInputCP *getPrimaryImageInput() const { return primaryImageInput; }
  ImaImageOutputCP *getPrimaryImageOutput() const { return primaryImageOutput; }

 private:
  ImaImageInputCP &imageInput(std::int32_t index);
  ImaImageOutputCP &imageOutput(std::int32_t index);

  // Points of this operation's own lists; not counted.
  ImaInputConnectionPoint *primaryInput = nullptr;
  ImaOutputConnectionPoint *primaryOutput = nullptr;
  ImaImageInputCP *primaryImageInput = nullptr;
  ImaImageOutputCP *primaryImageOutput = nullptr;
};
