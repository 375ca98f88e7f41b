/*
 * Keeps a narrow and a wide file name attribute in step through change registrations. Setting
 * either one runs the matching sync method, which converts the value into the other attribute and
 * then calls the virtual fileNameChanged. Readers go through the wide name, so getName converts
 * afresh instead of reading the narrow attribute.
 */
#include "ImaFilenameAttribute.h"

#include <sstream>

#include "DroskTextConversion.h"
#include "ImaAttributeChangedRegistration.h"
#include "declareAttribute.h"
#include "getTypedAttribute.h"

ImaFilenameAttribute::ImaFilenameAttribute(const std::string &name) {
  declareNames();
  // The registrations exist by now, so both values are written through mutableValue, which gives
  // no change notice during construction.
  fileName->mutableValue() = name;
  wideFileName->mutableValue() = wideFromNarrow(name);
}

ImaFilenameAttribute::ImaFilenameAttribute(const std::u16string &name) {
  declareNames();
  wideFileName->mutableValue() = name;
  fileName->mutableValue() = narrowFromWide(name, 0);
}

ImaFilenameAttribute::ImaFilenameAttribute(const ImaFilenameAttribute &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other) {
  // The pointers must refer to this object's own attributes, so they are looked up by name and not
  // copied from the other object.
  getStringAttribute(fileName, "file_name", this);
  getWideStringAttribute(wideFileName, "wfile_name", this);
}

ImaFilenameAttribute::~ImaFilenameAttribute() = default;

void ImaFilenameAttribute::declareNames() {
  fileName = declareAttribute<std::string>("file_name", "", this);
  fileName->addRegistration(new ImaAttributeChangedRegistration<ImaFilenameAttribute>(
      this, &ImaFilenameAttribute::syncWideFromNarrow));
  wideFileName = declareAttribute<std::u16string>("wfile_name", std::u16string(), this);
  wideFileName->addRegistration(new ImaAttributeChangedRegistration<ImaFilenameAttribute>(
      this, &ImaFilenameAttribute::syncNarrowFromWide));
}

void ImaFilenameAttribute::fileNameChanged() {}

std::u16string ImaFilenameAttribute::getWideName() const { return wideFileName->getValue(); }

std::string ImaFilenameAttribute::getName() const { return narrowFromWide(getWideName(), 0); }

void ImaFilenameAttribute::setWideName(const std::u16string &name) { wideFileName->setValue(name); }

void ImaFilenameAttribute::syncWideFromNarrow(const DroskSmartPtr<ImaAttribute> &) {
  // Writing with setValue here would trigger syncNarrowFromWide, which would write back, and the
  // two would call each other without end.
  wideFileName->mutableValue() = wideFromNarrow(fileName->getValue());
  fileNameChanged();
}

void ImaFilenameAttribute::syncNarrowFromWide(const DroskSmartPtr<ImaAttribute> &) {
  fileName->mutableValue() = narrowFromWide(wideFileName->getValue(), 0);
  fileNameChanged();
}

// An empty wide name always fails. A name that has no narrow form passes only when wideAllowed is
// true, and on success any old message is cleared.
bool ImaFilenameAttribute::checkFileName(bool wideAllowed, std::string &message) const {
  const std::u16string wide = getWideName();
  if (wide.empty()) {
    message = std::string("No filename given in ") + className();
    return false;
  }
  if (wideAllowed || !getName().empty()) {
    message.clear();
    return true;
  }
  std::ostringstream text;
  text << "Filename " << wide << " is not convertible to ascii in " << className();
  message = text.str();
  return false;
}
