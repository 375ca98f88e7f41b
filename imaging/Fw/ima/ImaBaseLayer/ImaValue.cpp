/*
 * Pairs a number with a unit identifier. Arithmetic and comparison of two values first bring the
 * right operand into the left one's unit through `convertNumber`, so results carry the left unit
 * and incompatible units throw. Comparisons then allow the left unit's tolerance. Text output
 * picks the singular or plural name from the unit table, and input matches words against those
 * same names.
 */
#include "ImaValue.h"

#include <cctype>
#include <cmath>
#include <istream>
#include <ostream>
#include <string>

#include "ImaCoreMisc.h"
#include "ImaError.h"

namespace ima_value {

// `clear` replaces the whole stream state with the fail bit. If the stream is set to throw on that
// bit, its own exception leaves from there instead.
[[noreturn]] void badUnit(std::istream &stream) {
  stream.clear(std::ios::failbit);
  throw ImaError(13, "Bad unit for ImaValue", "ImaValue", __LINE__);
}

bool isWordCharacter(int c) { return c != EOF && (std::isalnum(c) != 0 || c == '_'); }

// The first character that is not part of a word stays in the stream. The result is empty at the
// end of input or before punctuation.
std::string readWord(std::istream &stream) {
  stream >> std::ws;
  std::string word;
  while (isWordCharacter(stream.peek())) word += static_cast<char>(stream.get());
  return word;
}

bool beginsWith(const std::string &name, const std::string &text) { return name.compare(0, text.size(), text) == 0; }

}  // namespace ima_value

// The lookup is made only for its error on an unknown unit.
ImaValue::ImaValue(double number_, std::int32_t unit_) : number(number_), unit(unit_) { unitInfo(unit_); }

ImaValue::ImaValue(const ImaValue &other, std::int32_t unit_) : number(other.number), unit(unit_) {
  // Needed although `convertNumber` looks units up as well, because that returns early when either
  // side is arbitrary.
  unitInfo(unit_);
  if (other.unit != unit_) number = convertNumber(other.number, other.unit, unit_);
}

double ImaValue::convertNumber(double v, std::int32_t from, std::int32_t to) {
  // An arbitrary unit takes on or gives up any unit with the number unchanged.
  if (from == to || from == IMA_UNIT_ARBITRARY || to == IMA_UNIT_ARBITRARY) return v;
  const ImaUnitInfo &source = unitInfo(from);
  const ImaUnitInfo &target = unitInfo(to);
  if (source.baseUnit != target.baseUnit)
    throw ImaError(306,
                   "Cannot convert from unit " + source.pluralName + " (id = " + std::to_string(from) + ") to unit " +
                       target.pluralName + " (id = " + std::to_string(to) + ")",
                   "ImaValue", __LINE__);
  // Two inches to centimeters: 2 x 0.0254 = 0.0508 meters, then / 0.01 = 5.08.
  const double inBase = source.isBase ? v : v * source.factor;
  return target.isBase ? inBase : inBase / target.factor;
}

double ImaValue::convert(const ImaValue &other) const { return convertNumber(other.number, other.unit, unit); }

void ImaValue::convertTo(std::int32_t newUnit) {
  if (newUnit == unit) return;
  // The conversion throws before anything is assigned, so a failure leaves number and unit as they
  // were.
  number = convertNumber(number, unit, newUnit);
  unit = newUnit;
}

bool ImaValue::isCompatible(const ImaValue &other) const {
  if (unit == other.unit || unit == IMA_UNIT_ARBITRARY || other.unit == IMA_UNIT_ARBITRARY) return true;
  try {
    // Any error from the lookups is replaced by error 10, with a system error report appended.
    return unitInfo(unit).baseUnit == unitInfo(other.unit).baseUnit;
  } catch (...) {
    ImaError error(10, "Unexpected exception in ImaValue::isCompatible", "ImaValue", __LINE__);
    error.setMessage(std::string(error.getMessage()) + ImaCoreMisc::systemErrorReport());
    throw error;
  }
}

std::int32_t ImaValue::baseUnit() const { return unitInfo(unit).baseUnit; }

double ImaValue::tolerance() const { return unitInfo(unit).tolerance; }

// One inch plus one centimeter is about 1.394 inches.
ImaValue ImaValue::operator+(const ImaValue &other) const {
  ImaValue sum(*this);
  return sum += other;
}

ImaValue ImaValue::operator-(const ImaValue &other) const {
  ImaValue difference(*this);
  difference.number -= convert(other);
  return difference;
}

ImaValue &ImaValue::operator+=(const ImaValue &other) {
  number += convert(other);
  return *this;
}

ImaValue ImaValue::operator*(double k) const {
  ImaValue product(*this);
  product.number = k * number;
  return product;
}

bool ImaValue::operator==(const ImaValue &other) const {
  const double w = convert(other);
  // The exact test comes first for equal infinities, whose difference is not a number and would
  // fail the tolerance test.
  return w == number || std::abs(w - number) <= tolerance();
}

// Values within the tolerance count as equal, so this value must be smaller by more than that
// margin.
bool ImaValue::operator<(const ImaValue &other) const { return number < convert(other) - tolerance(); }

bool ImaValue::operator<=(const ImaValue &other) const { return number <= convert(other) + tolerance(); }

// The bare number is taken to be in this value's unit.
bool ImaValue::lessOrEqual(double x) const { return number <= x + tolerance(); }

std::ostream &operator<<(std::ostream &stream, const ImaValue &value) {
  // The tolerance applies here too, so a number very near 1 also gets the singular name.
  const bool one = value == ImaValue(1.0, value.unit);
  return stream << value.number << ' ' << (one ? unitName(value.unit) : unitPluralName(value.unit));
}

std::istream &operator>>(std::istream &stream, ImaValue &value) {
  using ima_value::beginsWith;
  double number = 0;
  if (!(stream >> number)) ima_value::badUnit(stream);
  // A number with no unit word is refused: empty text begins every name, and the first name tried
  // has no space at its start.
  std::string text = ima_value::readWord(stream);
  for (std::int32_t id = 0; id < 256; ++id) {
    const ImaUnitInfo *unit = findUnit(id);
    if (unit == nullptr) continue;
    for (const std::string *name : {&unit->singularName, &unit->pluralName}) {
      if (!beginsWith(*name, text)) continue;
      // A name of several words: keep reading words while they go on
      // matching. The words stay consumed even when the name fails.
      while (name->size() > text.size()) {
        if ((*name)[text.size()] != ' ') ima_value::badUnit(stream);
        text += ' ' + ima_value::readWord(stream);
        // For "5 arc minutes" the text grows from "arc" to "arc minutes" while "arc minute" is
        // tried. That name fails, and the plural then matches the text already read.
        if (!beginsWith(*name, text)) break;
      }
      if (text == *name) {
        // The value is written only on a full match, so failed input leaves it untouched.
        value.number = number;
        value.unit = id;
        return stream;
      }
    }
  }
  ima_value::badUnit(stream);
}
