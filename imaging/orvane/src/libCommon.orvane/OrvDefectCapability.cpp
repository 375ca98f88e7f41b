/*
 * Forwards rectangle calls to the implementation object once the facade's status and the object's
 * type have been checked. The add, remove and count calls, and through them the reset, depend on
 * that one check.
 */
#include "OrvDefectCapability.h"

#include "orvNoError.h"

OrvDefectCapability::OrvDefectCapability() {
  isAnalysisEnabled = false;
  isExportEnabled = false;
}

OrvDefectCapability::~OrvDefectCapability() = default;

OrvDefectCapabilityImpl *OrvDefectCapability::rectangles() {
  if (getError() != orvNoError) return nullptr;
  // The cast gives null when impl is null or of another type, so callers must test the result.
  return dynamic_cast<OrvDefectCapabilityImpl *>(impl);
}

OrvErrorPtr OrvDefectCapability::resetAdjustments() {
  // The count is taken once, so the loop ends even if a removal fails; with an unusable facade it
  // is 0 and nothing is removed.
  for (std::int32_t count = getRectangleCount(); count > 0; --count) removeRectangle(-1);
  isAnalysisComplete = false;
  return orvNoError;
}

bool OrvDefectCapability::getCapabilityFlag() { return true; }

OrvErrorPtr OrvDefectCapability::addRectangle(std::int32_t &id, double left, double top, double right,
                                              double bottom) {
  const double rectangle[4] = {left, top, right, bottom};
  return addRectangle(id, rectangle);
}

OrvErrorPtr OrvDefectCapability::addRectangle(std::int32_t &id, const double (&rectangle)[4]) {
  OrvDefectCapabilityImpl *list = rectangles();
  return list == nullptr ? getError() : list->addRectangle(id, rectangle);
}

OrvErrorPtr OrvDefectCapability::removeRectangle(std::int32_t id) {
  OrvDefectCapabilityImpl *list = rectangles();
  return list == nullptr ? getError() : list->removeRectangle(id);
}

std::int32_t OrvDefectCapability::getRectangleCount() {
  OrvDefectCapabilityImpl *list = rectangles();
  return list == nullptr ? 0 : list->getRectangleCount();
}
