// The smart pointer of the imaging library's counted objects. One template
// serves every way a class carries its count: a DroskRefCount base wherever
// it sits (after the virtual table pointer, after further fields, after an
// embedded error, or as a virtual base shared by several inheritance paths),
// found by the compiler's own base conversion; or a VDroskRefCount base,
// counted only through its virtual incRef and decRef.
//
// A pointer owns exactly one reference while it holds an object; the release
// that brings the count to zero deletes the object through its virtual
// destructor. ConstDroskSmartPtr<T> is the same template over const T.
#pragma once

#include <cstddef>
#include <ostream>
#include <type_traits>

#include "DroskRefCount.h"
#include "VDroskRefCount.h"

// Finds the count of an object by the base it was counted through.
struct DroskCountAccess {
  template <class M>
  static void incRef(const DroskRefCount<M> &counted) noexcept {
    counted.DroskRefCount<M>::incRef();
  }
  template <class M>
  static bool decRef(const DroskRefCount<M> &counted) noexcept {
    return counted.DroskRefCount<M>::decRef();
  }
  template <class M>
  static void incRef(const VDroskRefCount<M> &counted) noexcept {
    counted.incRef();
  }
  template <class M>
  static bool decRef(const VDroskRefCount<M> &counted) noexcept {
    return counted.decRef();
  }
};

template <class T>
class DroskSmartPtr {
 public:
  using element_type = T;

  DroskSmartPtr() noexcept = default;
  DroskSmartPtr(std::nullptr_t) noexcept {}
  DroskSmartPtr(T *object) noexcept : object_(object) { addRef(object_); }
  DroskSmartPtr(const DroskSmartPtr &other) noexcept : object_(other.object_) { addRef(object_); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
  DroskSmartPtr(const DroskSmartPtr<U> &other) noexcept : object_(other.get()) {
    addRef(object_);
  }
  ~DroskSmartPtr() { release(); }

  DroskSmartPtr &operator=(const DroskSmartPtr &other) noexcept { return assign(other.object_); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U *, T *>>>
  DroskSmartPtr &operator=(const DroskSmartPtr<U> &other) noexcept {
    return assign(other.get());
  }
  DroskSmartPtr &operator=(T *object) noexcept { return assign(object); }

  // Drops the reference (deleting the object when it was the last) and
  // leaves the pointer empty.
  void release() noexcept {
    T *object = object_;
    object_ = nullptr;
    if (object != nullptr && DroskCountAccess::decRef(*object)) delete object;
  }

  T *get() const noexcept { return object_; }
  T *operator->() const noexcept { return object_; }
  T &operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  bool isNull() const noexcept { return object_ == nullptr; }

  template <class U>
  bool operator==(const DroskSmartPtr<U> &other) const noexcept {
    return object_ == other.get();
  }
  template <class U>
  bool operator!=(const DroskSmartPtr<U> &other) const noexcept {
    return !(*this == other);
  }

 private:
  static void addRef(T *object) noexcept {
    if (object != nullptr) DroskCountAccess::incRef(*object);
  }

  // The incoming object gains its reference before the outgoing one loses
  // its own, so assigning an object to a pointer that holds it is harmless.
  DroskSmartPtr &assign(T *object) noexcept {
    if (object == object_) return *this;
    addRef(object);
    release();
    object_ = object;
    return *this;
  }

  T *object_ = nullptr;
};

template <class T>
using ConstDroskSmartPtr = DroskSmartPtr<const T>;

// "NULL" for an empty pointer, otherwise what the object's own print writes.
template <class T>
std::ostream &operator<<(std::ostream &stream, const DroskSmartPtr<T> &pointer) {
  if (pointer.isNull()) return stream << "NULL";
  pointer->print(stream);
  return stream;
}
