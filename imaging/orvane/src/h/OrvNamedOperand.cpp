#include "OrvNamedOperand.h"

#include <cstring>

#include "orvReadPackName.h"

namespace orv_named_operand {

// The packer's field operations, for the visitors that are no tagged
// objects themselves.
struct Fields : TagStoreAble {
  using TagStoreAble::getArray;
  using TagStoreAble::getChar;
  using TagStoreAble::getDouble;
  using TagStoreAble::getFloat;
  using TagStoreAble::getLong;
  using TagStoreAble::getShort;
  using TagStoreAble::putArray;
  using TagStoreAble::putByte;
  using TagStoreAble::putChar;
  using TagStoreAble::putDouble;
  using TagStoreAble::putFloat;
  using TagStoreAble::putLong;
  using TagStoreAble::putShort;
  using TagStoreAble::putString;
};

constexpr std::int32_t kI16Kind = 3;
constexpr std::int32_t kI32Kind = 5;
constexpr std::int32_t kF32Kind = 8;
constexpr std::int32_t kF64Kind = 9;
constexpr std::int32_t kBytesKind = 11;

template <class T>
std::int32_t putVector(TagPacker &packer, std::int32_t tag, std::vector<T> &values, std::int32_t kind) {
  const std::uint64_t bytes = values.size() * sizeof(T);
  if (bytes > INT32_MAX) return 0;
  return Fields::putArray(packer, tag, values.empty() ? nullptr : values.data(), static_cast<std::int32_t>(bytes),
                          kind);
}

}  // namespace orv_named_operand

using orv_named_operand::Fields;

void OrvFieldWriter::add(std::int32_t written) { sum = (sum <= 0 || written <= 0) ? 0 : sum + written; }

void OrvFieldWriter::byte(std::int32_t tag, std::uint8_t &value) { add(Fields::putByte(packer, tag, &value)); }
void OrvFieldWriter::character(std::int32_t tag, std::uint8_t &value) { add(Fields::putChar(packer, tag, &value)); }
void OrvFieldWriter::boolean(std::int32_t tag, bool &value) {
  std::uint8_t byteValue = value ? 1 : 0;
  add(Fields::putByte(packer, tag, &byteValue));
}
void OrvFieldWriter::lowByte(std::int32_t tag, std::int32_t &value) {
  std::uint8_t low = static_cast<std::uint8_t>(value & 0xFF);
  add(Fields::putByte(packer, tag, &low));
}
void OrvFieldWriter::i16(std::int32_t tag, std::int16_t &value) { add(Fields::putShort(packer, tag, &value)); }
void OrvFieldWriter::i32(std::int32_t tag, std::int32_t &value) { add(Fields::putLong(packer, tag, &value)); }
void OrvFieldWriter::f32(std::int32_t tag, float &value) { add(Fields::putFloat(packer, tag, &value)); }
void OrvFieldWriter::f64(std::int32_t tag, double &value) { add(Fields::putDouble(packer, tag, &value)); }
void OrvFieldWriter::text(std::int32_t tag, std::string &value) { add(Fields::putString(packer, tag, value.c_str())); }
void OrvFieldWriter::i16Array(std::int32_t tag, std::vector<std::int16_t> &values) {
  add(orv_named_operand::putVector(packer, tag, values, orv_named_operand::kI16Kind));
}
void OrvFieldWriter::i32Array(std::int32_t tag, std::vector<std::int32_t> &values) {
  add(orv_named_operand::putVector(packer, tag, values, orv_named_operand::kI32Kind));
}
void OrvFieldWriter::f32Array(std::int32_t tag, std::vector<float> &values) {
  add(orv_named_operand::putVector(packer, tag, values, orv_named_operand::kF32Kind));
}
void OrvFieldWriter::f64Array(std::int32_t tag, std::vector<double> &values) {
  add(orv_named_operand::putVector(packer, tag, values, orv_named_operand::kF64Kind));
}
void OrvFieldWriter::i16Bytes(std::int32_t tag, std::vector<std::int16_t> &values) {
  add(orv_named_operand::putVector(packer, tag, values, orv_named_operand::kBytesKind));
}
void OrvFieldWriter::f32Bytes(std::int32_t tag, std::vector<float> &values) {
  add(orv_named_operand::putVector(packer, tag, values, orv_named_operand::kBytesKind));
}

bool OrvFieldReader::mine(std::int32_t tag) {
  if (read || tag != entry.getTag()) return false;
  read = true;
  return true;
}

// A scalar is read only from a field of exactly its size.
template <class T>
void OrvFieldReader::scalar(std::int32_t tag, T &value) {
  if (!mine(tag)) return;
  if (entry.getDataCount() != static_cast<std::int32_t>(sizeof(T)) || entry.getData() == nullptr) {
    failed = true;
    return;
  }
  std::memcpy(&value, entry.getData(), sizeof(T));
}

template <class T>
void OrvFieldReader::array(std::int32_t tag, std::vector<T> &values) {
  if (!mine(tag)) return;
  const std::int32_t bytes = entry.getDataCount();
  if (bytes % static_cast<std::int32_t>(sizeof(T)) != 0) {
    failed = true;
    return;
  }
  values.assign(static_cast<std::size_t>(bytes) / sizeof(T), T());
  if (bytes > 0) std::memcpy(values.data(), entry.getData(), static_cast<std::size_t>(bytes));
}

void OrvFieldReader::byte(std::int32_t tag, std::uint8_t &value) { scalar(tag, value); }
void OrvFieldReader::character(std::int32_t tag, std::uint8_t &value) { scalar(tag, value); }
void OrvFieldReader::boolean(std::int32_t tag, bool &value) {
  if (tag != entry.getTag()) return;
  std::uint8_t byteValue = 0;
  scalar(tag, byteValue);
  if (!failed) value = byteValue != 0;
}
void OrvFieldReader::lowByte(std::int32_t tag, std::int32_t &value) {
  if (tag != entry.getTag()) return;
  std::uint8_t low = 0;
  scalar(tag, low);
  if (!failed) value = low;
}
void OrvFieldReader::i16(std::int32_t tag, std::int16_t &value) { scalar(tag, value); }
void OrvFieldReader::i32(std::int32_t tag, std::int32_t &value) { scalar(tag, value); }
void OrvFieldReader::f32(std::int32_t tag, float &value) { scalar(tag, value); }
void OrvFieldReader::f64(std::int32_t tag, double &value) { scalar(tag, value); }
void OrvFieldReader::text(std::int32_t tag, std::string &value) {
  if (mine(tag) && !orvReadPackName(entry, value)) failed = true;
}
void OrvFieldReader::i16Array(std::int32_t tag, std::vector<std::int16_t> &values) { array(tag, values); }
void OrvFieldReader::i32Array(std::int32_t tag, std::vector<std::int32_t> &values) { array(tag, values); }
void OrvFieldReader::f32Array(std::int32_t tag, std::vector<float> &values) { array(tag, values); }
void OrvFieldReader::f64Array(std::int32_t tag, std::vector<double> &values) { array(tag, values); }
void OrvFieldReader::i16Bytes(std::int32_t tag, std::vector<std::int16_t> &values) { array(tag, values); }
void OrvFieldReader::f32Bytes(std::int32_t tag, std::vector<float> &values) { array(tag, values); }

