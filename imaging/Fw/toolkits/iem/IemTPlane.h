// The typed handle of a plane: its body is absent or of element type T
// (unsigned char for byte, short, float), and it gives typed access to the
// elements.
#pragma once

#include <cstdint>

#include "IemError.h"
#include "IemPlane.h"
#include "IemTPlaneData.h"
#include "iemFormat.h"

template <class T>
class IemTPlane : public IemPlane {
 public:
  IemTPlane() = default;
  IemTPlane(std::int32_t rows, std::int32_t cols, T *block = nullptr, bool owns = false)
      : IemPlane(IemElement<T>::type, rows, cols, block, owns) {}
  IemTPlane(const IemTPlane &other) = default;
  // Throws "Type mismatch" for a plane of another type.
  IemTPlane(const IemPlane &other) : IemPlane(other) {
    if (body && body->getType() != IemElement<T>::type) {
      const char *theirs = body->getType().getName();
      body.release();
      throw IemError(IemErrTypeMismatch,
                     iemFormat("Can't construct an %s IemTPlane from an %s IemPlane", IemElement<T>::type.getName(),
                               theirs),
                     "IemTPlane", __LINE__);
    }
  }
  IemTPlane &operator=(const IemTPlane &other) {
    IemPlane::operator=(other);
    return *this;
  }
  // Throws "Type mismatch" for a plane of another type; the handle then
  // keeps its old body.
  IemTPlane &operator=(const IemPlane &other) {
    IemPlane::operator=(other);
    return *this;
  }
  ~IemTPlane() override = default;

  virtual IemTPlane clone() const { return IemTPlane(typedBody()->duplicate()); }

  T *getRow(std::int32_t row) const { return typedBody()->getRow(row); }
  T *getData() const { return typedBody()->getData(); }

 protected:
  void checkAssignable(const IemPlane &other) const override {
    if (other.dataType() != IemElement<T>::type)
      throw IemError(IemErrTypeMismatch,
                     iemFormat("Can't assign an %s IemPlane to an %s IemTPlane", other.dataType().getName(),
                               IemElement<T>::type.getName()),
                     "IemTPlane", __LINE__);
  }

 private:
  explicit IemTPlane(IemTPlaneData<T> *data) : IemPlane(data) {}
  IemTPlaneData<T> *typedBody() const { return static_cast<IemTPlaneData<T> *>(body.get()); }
};
