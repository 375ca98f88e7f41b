// The untyped handle of a plane: copies share the body (writes through one
// handle are seen through all), clone copies the elements.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "IemPlaneData.h"

class IemPlane {
 public:
  IemPlane() = default;
  explicit IemPlane(IemPlaneData *body_) : body(body_) {}
  // A new body of the type; with no block it allocates and owns its own,
  // whatever `owns` says.
  IemPlane(const IemType &type, std::int32_t rows, std::int32_t cols, void *block = nullptr, bool owns = false);
  IemPlane(const IemPlane &other) = default;
  // Shares the other's body. A typed handle (held here by its base, as
  // images hand out their planes) takes only a body of its own type and
  // throws "Type mismatch" otherwise, keeping its old body.
  IemPlane &operator=(const IemPlane &other);
  virtual ~IemPlane();

  std::int32_t getRows() const { return body->getRows(); }
  std::int32_t getCols() const { return body->getCols(); }
  std::int32_t getNumPixels() const { return getRows() * getCols(); }
  const IemType &dataType() const { return body->getType(); }
  double getValue(std::int32_t row, std::int32_t col) const { return body->getValue(row, col); }
  void setValue(std::int32_t row, std::int32_t col, double value) { body->setValue(row, col, value); }
  bool isValid() const { return body && body->isValid(); }
  // Throws "Invalid object" (empty user text) unless valid; the context
  // text names the caller for a reader of the code only.
  void checkValid(const char *context = "") const;
  IemPlane clone() const;

  IemPlaneData *getBody() const { return body.get(); }

 protected:
  // Called before this handle takes another's (non-empty) body.
  virtual void checkAssignable(const IemPlane &) const {}

  DroskSmartPtr<IemPlaneData> body;
};
