// The defect-removal operation of settings record S and kernel K: one
// attribute per tagged word of the record, the kernel made for each
// request, and the detection published on "outparams".
#pragma once

#include <cstddef>
#include <cstdint>

#include "ImaDROp.h"
#include "ImaDROperation.h"
#include "ImaImageInputCP.h"
#include "TscKernel.h"
#include "ImaDRsettingsTraits.h"
#include "ImaImageOutputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaSimpleValueOp.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

// Binds a settings record to attributes and a kernel type to requests. The constructor declares
// one attribute per field of the trait's table, and getSettings gathers them into a record again
// when a kernel is made. Image requests go through determineOp, which returns a kernel that
// detects and repairs when it is run; requests for the detection go through computeData, which
// runs it at once or passes on the connected list. Both use makeKernel, which relies on the
// bitDepth found by setupTransform.
template <class S, class K>
class ImaDROperationT : public ImaDROperation {
 public:
  using Traits = ImaDRsettingsTraits<S>;

  ImaDROperationT(const DroskSmartPtr<ImaTransform> &source, const S &initial) : ImaDROperation(source) {
    declareSettings(initial);
  }
  ImaDROperationT(const ImaDROperationT &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaDROperation(other) {}

  // The tagged words into their attributes.
  void setSettings(const S &record) {
    // The attribute type asked for has to match the one declareSettings chose from the same flag,
    // so the two loops must change together.
    for (const ImaDRfield &field : fields()) {
      if (field.real)
        findSimpleAttribute<float>(this, field.name)->setValue(imaDRwordReal(record, field.word));
      else
        findSimpleAttribute<std::int32_t>(this, field.name)->setValue(imaDRwordInt(record, field.word));
    }
  }
  // A record of the attributes; words without a tag are 0.
  S getSettings() const {
    S record{};
    for (const ImaDRfield &field : fields()) {
      if (field.real) {
        const float value = getAttributeValue<float>(this, field.name);
        imaDRsetWord(record, field.word, &value);
      } else {
        const std::int32_t value = getAttributeValue<std::int32_t>(this, field.name);
        imaDRsetWord(record, field.word, &value);
      }
    }
    return record;
  }

  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t) override {
    DroskSmartPtr<Ima2DImage> image(getMatchingPixelInput(id, 0, 0));
    // The regions are scaled to the image matched to this request, not to the full input.
    DroskSmartPtr<K> kernel = makeKernel(image, image->imageRect());
    // The existence of "blur" is tested first because it is not declared here; operations without
    // it skip the smoothing kernel.
    if (!findAttribute("blur").isNull() && getAttributeValue<bool>(this, "blur"))
      kernel->setKernel(getAttributeValue<ConstDroskSmartPtr<TscKernel>>(this, "kernel"));
    // The new pointer takes its own reference before the local one goes, which needs the count to
    // live in the kernel itself.
    return DroskSmartPtr<ImaImageOp>(kernel.get());
  }

  void computeData(ImaRenderedItem *item, ImaRenderedItem *) override {
    auto *typed = dynamic_cast<ImaSimpleRenderedItem<ImaDRparamsList> *>(item);
    if (typed == nullptr) throw ImaError(3, "A DR library operation gives only its detection", className(), __LINE__);
    if (paramsConnected()) {
      // The connected detection is handed on as it is; "rects" and the settings play no part.
      typed->value = paramsInput()->getValue(nullptr);
    } else {
      DroskSmartPtr<Ima2DImage> image(getPrimaryImageInput()->get2DImage());
      DroskSmartPtr<K> kernel = makeKernel(image, image->imageRect());
      // The list shares its contexts by counted reference, so they survive the kernel, which ends
      // with this block.
      typed->value = kernel->runDetection();
    }
    // Set last, so an item whose detection threw is not marked valid here.
    typed->setValid(true);
  }

 protected:
  static const ImaDRfieldList fields() {
    std::size_t count = 0;
    const ImaDRfield *first = Traits::fields(count);
    return ImaDRfieldList{first, first + count};
  }

  void declareSettings(const S &record) {
    for (const ImaDRfield &field : fields()) {
      if (field.real)
        declareAttribute<float>(field.name, imaDRwordReal(record, field.word), this);
      else
        declareAttribute<std::int32_t>(field.name, imaDRwordInt(record, field.word), this);
    }
  }

  // With "inparams" connected the kernel takes that list and no regions;
  // otherwise the regions of "rects" at the image's size.
  DroskSmartPtr<K> makeKernel(const DroskSmartPtr<Ima2DImage> &image, const ImaRect &size) {
    DroskSmartPtr<K> kernel;
    if (paramsConnected()) {
      // The list is not fetched yet but at the kernel's first repair. The source is given pointers
      // into this operation, which therefore has to stay alive while they are used.
      kernel = DroskSmartPtr<K>(new K(image, ImaDROp::ParamsSource(
                                                 new ImaInputValueOp<ImaDRparamsList>(paramsInput(), &paramsLock))));
    } else {
      kernel = DroskSmartPtr<K>(new K(image));
      // Read once, so all regions of this kernel get the same settings.
      const S settings = getSettings();
      for (const ImaRect &rect :
           pixelRects(static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height)))
        kernel->addRegion(rect, settings);
    }
    // Needed with an adopted list too, since the repair sets up each context with these values.
    // With a largest code value of 1023 in shorts this passes 10, where the kernel alone would
    // assume 12.
    kernel->bitDepth = bitDepth;
    kernel->colourEncoding = colourEncoding();
    return kernel;
  }
};
