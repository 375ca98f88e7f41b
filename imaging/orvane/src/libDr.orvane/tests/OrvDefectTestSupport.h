// What the defect suites share: settings files written for a test, a
// record field's value, and the fields in which two records differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "OrvDefectField.h"

namespace orv_defect_test_support {

// A file of the test's temporary folder holding `text`; its path.
inline std::string writeSettingsFile(const std::string &name, const std::string &text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The value of a field of the record at `record`, widened to double.
inline double fieldValue(const void *record, const OrvDefectField &field) {
  const unsigned char *at = static_cast<const unsigned char *>(record) + field.offset;
  switch (field.kind) {
    case OrvDefectFieldKind::i32: {
      std::int32_t value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    case OrvDefectFieldKind::f32: {
      float value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    case OrvDefectFieldKind::f64: {
      double value;
      std::memcpy(&value, at, sizeof value);
      return value;
    }
  }
  return 0;
}

// The field of a kind's table with that name, or null.
template <class Kind>
const OrvDefectField *fieldNamed(const std::string &name) {
  for (const OrvDefectField &field : Kind::fields)
    if (name == field.name) return &field;
  return nullptr;
}

// The names of the fields whose bytes differ, in record order.
template <class Kind>
std::vector<std::string> differingFields(const typename Kind::Record &a, const typename Kind::Record &b) {
  std::vector<std::string> names;
  for (const OrvDefectField &field : Kind::fields) {
    const std::size_t size = field.kind == OrvDefectFieldKind::f64 ? 8 : 4;
    if (std::memcmp(reinterpret_cast<const unsigned char *>(&a) + field.offset,
                    reinterpret_cast<const unsigned char *>(&b) + field.offset, size) != 0)
      names.push_back(field.name);
  }
  return names;
}

// The part of an error's message after its first line: "Function: <f>:
// <message>".
inline std::string errorText(const OrvErrorPtr &error) {
  const std::string message = error->getMessage();
  return message.substr(message.find('\n') + 1);
}

}  // namespace orv_defect_test_support
