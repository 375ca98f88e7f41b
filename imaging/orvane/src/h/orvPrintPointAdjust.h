// The dumps of the point-adjustment records and operands: the record's
// heading, then "  <field> = <value>" a line, in record order (a one-byte
// flag as 1 or 0).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

template <class Params>
std::ostream &orvPrintPointAdjustParams(std::ostream &stream, const char *heading, const Params &record) {
  stream << heading << "\n";
  Params copy = record;
  copy.keyed([&](const char *, const char *label, std::uint32_t, auto &value) {
    if constexpr (sizeof(value) == 1)
      stream << "  " << label << " = " << static_cast<int>(value) << "\n";
    else
      stream << "  " << label << " = " << value << "\n";
  });
  return stream;
}

// "<Class>", the name and type lines, then "  params = " and the record.
template <class Params>
std::ostream &orvPrintPointAdjustOperand(std::ostream &stream, const char *className, const std::string &name,
                                         const char *typeText, const char *heading, const Params &record) {
  stream << className << "\n  name = " << name << "\n  type = " << typeText << "\n  params = ";
  return orvPrintPointAdjustParams(stream, heading, record);
}
