// The quantisation-table attribute of file sinks: a list of lists of
// unsigned 16-bit values, written "[[v,v,...],[...]]".
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "ImaSimpleAttribute.h"
#include "ImaTransform.h"

class ImaQuantTables : public std::vector<std::vector<std::uint16_t>> {
 public:
  using std::vector<std::vector<std::uint16_t>>::vector;
};

using ImaQuantTablesAttribute = ImaSimpleAttribute<ImaQuantTables>;

void writeAttributeValue(std::ostream &stream, const ImaQuantTables &value);
// Empties the list, then reads lists as they come: a first character other
// than "[" leaves it empty, "[]" is the empty list, and reading ends after
// a list not followed by ",".
void readAttributeValue(std::istream &stream, ImaQuantTables &value);

// ImaError 3 when the transform holds an attribute of that name already.
ImaQuantTablesAttribute *declareQuantTablesAttribute(const std::string &name, const ImaQuantTables &initial,
                                                     ImaTransform *transform, bool flag);
// The transform's missing-attribute error when there is none of that name
// and type.
ImaQuantTables getQuantTablesAttribute(const ImaTransform *transform, const char *name);
void setQuantTablesAttribute(ImaTransform *transform, const char *name, const ImaQuantTables &value);
