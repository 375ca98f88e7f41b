/*
 * Converts quantisation tables to and from bracketed text, and declares, reads and sets the
 * attribute that holds them. One list reader serves both levels of nesting: the outer call is
 * given readValues as its item reader, which calls the same template again for the numbers.
 */
#include "declareQuantTablesAttribute.h"

#include <istream>
#include <ostream>

#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace declare_quant_tables_attribute {

// "[a,b,c]" or "[]" into the list; false when the stream does not start a
// list.
template <class T, class ReadItem>
bool readList(std::istream &stream, std::vector<T> &list, ReadItem readItem) {
  list.clear();
  char c = 0;
  if (!(stream >> c) || c != '[') return false;
  // The peek skips no blanks, so only "[]" with nothing between counts as empty; the writer puts
  // out exactly that.
  if (stream.peek() == ']') {
    stream.get();
    return true;
  }
  for (;;) {
    T item{};
    // An item that fails is not added, but those before it stay: "[[1,2],[3" leaves the single
    // list 1,2.
    if (!readItem(stream, item)) return false;
    list.push_back(item);
    if (!(stream >> c) || c != ',') return c == ']';
  }
}

bool readValues(std::istream &stream, std::vector<std::uint16_t> &values) {
  return readList(stream, values, [](std::istream &in, std::uint16_t &value) { return static_cast<bool>(in >> value); });
}

}  // namespace declare_quant_tables_attribute

void writeAttributeValue(std::ostream &stream, const ImaQuantTables &value) {
  stream << '[';
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (i > 0) stream << ',';
    stream << '[';
    for (std::size_t k = 0; k < value[i].size(); ++k) {
      if (k > 0) stream << ',';
      stream << value[i][k];
    }
    stream << ']';
  }
  stream << ']';
}

void readAttributeValue(std::istream &stream, ImaQuantTables &value) {
  // The result is dropped, so text that breaks off raises nothing here.
  declare_quant_tables_attribute::readList(stream, value, declare_quant_tables_attribute::readValues);
}

ImaQuantTablesAttribute *declareQuantTablesAttribute(const std::string &name, const ImaQuantTables &initial,
                                                     ImaTransform *transform, bool) {
  return declareAttribute<ImaQuantTables>(name, initial, transform);
}

ImaQuantTables getQuantTablesAttribute(const ImaTransform *transform, const char *name) {
  return getAttributeValue<ImaQuantTables>(transform, name);
}

void setQuantTablesAttribute(ImaTransform *transform, const char *name, const ImaQuantTables &value) {
  ImaQuantTablesAttribute *attribute = findSimpleAttribute<ImaQuantTables>(transform, name);
  // The lookup is by type as well as name; this call has to throw, since the pointer is used on
  // the next line.
  if (attribute == nullptr) transform->throwNoSuchAttribute(name, typeid(ImaQuantTables));
  attribute->setValue(value);
}
