/*
 * Ties the file name and the "keep_open" attribute to the open file, and answers questions about
 * the image. Attribute changes arrive through registrations, which close the file where needed and
 * then notify the graph. The queries first call requireGoodStatus and only then read the primary
 * output's coordinate space or data organisation.
 */
#include "ImaImageFileSource.h"

#include "ImaAttributeChangedRegistration.h"
#include "ImaDataOrg.h"
#include "getAttributeValue.h"
#include "ImaImageOutputCP.h"
#include "ImaSimpleDataOrg.h"
#include "ImaXyCoordSpace.h"

ImaImageFileSource::ImaImageFileSource(const std::string &fileName, bool keepOpen) : ImaFilenameAttribute(fileName) {
  declareKeepOpen(keepOpen);
}

ImaImageFileSource::ImaImageFileSource(const std::u16string &fileName, bool keepOpen)
    : ImaFilenameAttribute(fileName) {
  declareKeepOpen(keepOpen);
}

ImaImageFileSource::ImaImageFileSource(const ImaImageFileSource &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaImageSource(other), ImaFilenameAttribute(other),
      keepOpenAttribute(findSimpleAttribute<bool>(this, "keep_open")) {}

// The smart pointer holds a reference while the attribute is handed over. Afterwards the attribute
// map keeps it alive, and the member is a plain pointer into that map.
void ImaImageFileSource::declareKeepOpen(bool keepOpen) {
  keepOpenAttribute = new ImaSimpleAttribute<bool>("keep_open", keepOpen);
  const DroskSmartPtr<ImaAttribute> held(keepOpenAttribute);
  addAttribute(held);
  keepOpenAttribute->addRegistration(
      new ImaAttributeChangedRegistration<ImaImageFileSource>(this, &ImaImageFileSource::keepOpenChanged));
}

void ImaImageFileSource::keepOpenChanged(const DroskSmartPtr<ImaAttribute> &attribute) {
  // The file is closed before the notice goes out, so whatever reacts to the notice no longer
  // finds the old file open.
  if (!keepOpenAttribute->getValue()) closeFile();
  notifyChanged(attribute);
}

ImaImageFileSource::~ImaImageFileSource() = default;

void ImaImageFileSource::fileNameChanged() {
  // closeFile is pure virtual here, so this may run only on a fully constructed source. The base
  // constructors keep to that by setting the names without a notice.
  closeFile();
  notifyChanged(DroskSmartPtr<ImaAttribute>());
}

void ImaImageFileSource::requireGoodStatus() {
  if (isStatusGood()) return;
  DroskError status;
  // The error is copied as it is thrown, since getStatusError returns a reference that may be to
  // the local variable.
  throw DroskError(getStatusError(status));
}

void ImaImageFileSource::pixelSize(std::int32_t &w, std::int32_t &h) {
  requireGoodStatus();
  ConstDroskSmartPtr<ImaXyCoordSpace> space = primaryOutput()->getCoordSpace();
  const ImaXyCoordSpace::Resolution &selected = space->getSelectedResolution();
  std::uint32_t x = selected.x.samples;
  std::uint32_t y = selected.y.samples;
  // One arbitrary axis is enough to ask the space for both sizes, so a fixed width of 512 with an
  // arbitrary height also goes through getMaxResolution.
  if (selected.x.isArbitrary() || selected.y.isArbitrary()) space->getMaxResolution(x, y);
  w = static_cast<std::int32_t>(x);
  h = static_cast<std::int32_t>(y);
}

std::int32_t ImaImageFileSource::width() {
  std::int32_t w = 0;
  std::int32_t h = 0;
  pixelSize(w, h);
  return w;
}

std::int32_t ImaImageFileSource::height() {
  std::int32_t w = 0;
  std::int32_t h = 0;
  pixelSize(w, h);
  return h;
}

std::int32_t ImaImageFileSource::numBands() {
  requireGoodStatus();
  return primaryOutput()->getDefaultDataOrg()->numBands;
}

ImaDataType ImaImageFileSource::dataType() {
  requireGoodStatus();
  return primaryOutput()->getDefaultDataOrg()->getDataType();
}

std::int32_t ImaImageFileSource::layout() {
  requireGoodStatus();
  // The smart pointer must outlive the cast pointer below, which holds no reference of its own.
  ConstDroskSmartPtr<ImaDataOrg> org = primaryOutput()->getDefaultDataOrg();
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(org.get());
  return simple == nullptr ? -1 : static_cast<std::int32_t>(simple->layout);
}
