/*
 * Prints settings records by walking a table of field descriptions, so the same loops serve
 * records of different layouts. Both record printers take the fields in table order and share one
 * routine that fetches a raw value by offset and kind. The caller must pair the record with its
 * own table, since the offsets are used as given.
 */
#include "OrvDefectField.h"

#include <cstring>

void orvPrintDefectValue(std::ostream &stream, const void *record, const OrvDefectField &field) {
  const unsigned char *at = static_cast<const unsigned char *>(record) + field.offset;
  // memcpy: the block may come from a byte image without the record's
  // alignment.
  switch (field.kind) {
    case OrvDefectFieldKind::i32: {
      std::int32_t value;
      std::memcpy(&value, at, sizeof value);
      stream << value;
      break;
    }
    case OrvDefectFieldKind::f32: {
      float value;
      std::memcpy(&value, at, sizeof value);
      stream << value;
      break;
    }
    case OrvDefectFieldKind::f64: {
      double value;
      std::memcpy(&value, at, sizeof value);
      stream << value;
      break;
    }
  }
}

void orvPrintDefectRecord(std::ostream &stream, const void *record, const OrvDefectField *fields,
                          std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    const OrvDefectField &field = fields[i];
    if (field.valueNames == nullptr) {
      stream << field.name << " = ";
      orvPrintDefectValue(stream, record, field);
      stream << '\n';
      continue;
    }
    // A field with value names is read as a 32-bit integer without looking at its kind, so only
    // i32 fields may carry names.
    std::int32_t value;
    std::memcpy(&value, static_cast<const unsigned char *>(record) + field.offset, sizeof value);
    // Widened to 64 bits so the subtraction cannot overflow. With firstValue 1 and valueCount 3, a
    // stored 2 gives index 1, the second name; a stored 0 gives -1 and prints as unknown.
    const std::int64_t index = static_cast<std::int64_t>(value) - field.firstValue;
    if (index >= 0 && index < field.valueCount)
      stream << field.name << " = " << field.valueNames[index] << '\n';
    else
      stream << field.unknownText << value << ")\n";
  }
}

void orvPrintDefectFileRecord(std::ostream &stream, const void *record, const OrvDefectField *fields,
                              std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    stream << "  " << (fields[i].fileLabel != nullptr ? fields[i].fileLabel : fields[i].name) << ": ";
    orvPrintDefectValue(stream, record, fields[i]);
    stream << '\n';
  }
}
