// One field of a defect settings record as the operands' tag form and the
// two print forms see it. The records are fixed binary blocks, so a field
// is its offset and its kind; its tag is 10 plus its place in the table.
#pragma once

#include <cstdint>
#include <ostream>

enum class OrvDefectFieldKind { i32, f32, f64 };

struct OrvDefectField {
  const char *name;
  std::int32_t offset;
  OrvDefectFieldKind kind;
  // Enumerated fields: the names of the values firstValue, firstValue + 1,
  // ...; any other value prints as unknownText, the number and ")".
  const char *const *valueNames = nullptr;
  std::int32_t firstValue = 0;
  std::int32_t valueCount = 0;
  const char *unknownText = nullptr;
  // The parameter file's print label where it is not the name.
  const char *fileLabel = nullptr;
};

// The first tag of every record; the tags run on in record order.
constexpr std::int32_t kOrvDefectFirstFieldTag = 10;

// The value of a field of the record at `record`, in the stream's default
// format.
void orvPrintDefectValue(std::ostream &stream, const void *record, const OrvDefectField &field);

// The record print: "name = value" per field, enumerated fields by name.
void orvPrintDefectRecord(std::ostream &stream, const void *record, const OrvDefectField *fields,
                          std::int32_t count);

// The parameter file's print: "  label: value" per field, all as numbers.
void orvPrintDefectFileRecord(std::ostream &stream, const void *record, const OrvDefectField *fields,
                              std::int32_t count);
