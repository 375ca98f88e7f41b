// A light reference-counted plane of labels: a handle holding one reference
// to its body; copies share the body and the last handle deletes it. Users
// read the body's rows, columns and row pointers directly.
#pragma once

#include <cstdint>

#include "iuPlaneLiteData.h"

template <class T>
class iuPlaneLite {
 public:
  iuPlaneLite(std::int32_t rows, std::int32_t cols) : body(new iuPlaneLiteData<T>(rows, cols)) { body->incRef(); }
  iuPlaneLite(const iuPlaneLite &other) : body(other.body) { body->incRef(); }
  iuPlaneLite &operator=(const iuPlaneLite &other) {
    other.body->incRef();
    release();
    body = other.body;
    return *this;
  }
  ~iuPlaneLite() { release(); }

  iuPlaneLiteData<T> *getBody() const { return body; }
  std::int32_t rows() const { return body->rows; }
  std::int32_t cols() const { return body->cols; }
  T *operator[](std::int32_t row) const { return body->rowTable[row]; }

 private:
  void release() {
    if (body->decRef()) delete body;
  }

  iuPlaneLiteData<T> *body;
};
