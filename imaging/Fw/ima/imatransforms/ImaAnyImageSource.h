// Opens whatever recognised image file its name names: at each set-up it
// asks file recognition for a source, holds it as its only member and shows
// the member's image as its own output "out".
#pragma once

#include <string>

#include "DroskSmartPtr.h"
#include "ImaFilenameAttribute.h"
#include "ImaImageFileSource.h"
#include "ImaOperation.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransformAggregate.h"

class ImaAnyImageSource : public ImaOperation, public ImaTransformAggregate, public ImaFilenameAttribute {
 public:
  ImaAnyImageSource();
  ImaAnyImageSource(const std::u16string &fileName, bool keepOpen);
  ImaAnyImageSource(const ImaAnyImageSource &other);
  ~ImaAnyImageSource() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // ImaError 153 without a name or a recognised file; else the member's
  // status.
  void setupTransform() override;
  // The recognised source after a good set-up; null otherwise.
  DroskSmartPtr<ImaImageFileSource> getFileSource();

  // The aggregate's answers where the operation and the aggregate differ.
  void inputChanged(ImaInputConnectionPoint *input, bool resetSetup) override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
  DroskSmartPtr<ImaXyRegion> backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                     std::int32_t outputIndex, std::int32_t inputIndex) override;
  DroskSmartPtr<ImaXyRegion> forwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                    std::int32_t inputIndex, std::int32_t outputIndex) override;
  void prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                            ImaSmartRenderedItemVector &dependencies) override;
  void computeData(ImaRenderedItem *item, ImaRenderedItem *requester) override;

 private:
  void makeOutput(bool keepOpen);

  // Owned by the attribute map.
  ImaSimpleAttribute<bool> *keepOpenAttribute = nullptr;
};
