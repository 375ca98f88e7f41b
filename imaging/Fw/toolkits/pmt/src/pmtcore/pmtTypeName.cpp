#include "pmtTypeName.h"

#include <cstring>

namespace pmt_type_name {

const char *const kNames[] = {"",
                              "composite",
                              "bool",
                              "vector<bool>",
                              "char",
                              "vector<char>",
                              "unsigned char",
                              "vector<unsigned char>",
                              "short",
                              "vector<short>",
                              "unsigned short",
                              "vector<unsigned short>",
                              "long",
                              "vector<long>",
                              "unsigned long",
                              "vector<unsigned long>",
                              "float",
                              "vector<float>",
                              "double",
                              "vector<double>",
                              "string",
                              "vector<string>",
                              "wstring",
                              "vector<wstring>"};

struct SchemaName {
  const char *name;
  std::int32_t code;
};

const SchemaName kSchemaNames[] = {{"byte", 4},        {"unsignedByte", 6}, {"unsignedShort", 10},
                                   {"int", 12},        {"unsignedInt", 14}, {"boolean", 2}};

}  // namespace pmt_type_name

using pmt_type_name::kNames;
using pmt_type_name::kSchemaNames;

ptstring<char> pmtTypeName(std::int32_t code) {
  return code >= 1 && code <= 23 ? ptstring<char>(kNames[code]) : ptstring<char>();
}

std::int32_t pmtTypeCode(const ptstring<char> &name) {
  for (std::int32_t code = 1; code <= 23; ++code)
    if (name.equals(kNames[code])) return code;
  for (const auto &schema : kSchemaNames)
    if (name.equals(schema.name)) return schema.code;
  return 0;
}
