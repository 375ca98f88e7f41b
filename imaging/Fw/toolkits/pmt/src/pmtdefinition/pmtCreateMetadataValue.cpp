/*
 * Maps a numeric type code to a value node of the matching C++ type. The switch picks the template
 * argument, and scalar or vector builds the node with its starting value. The code alone decides;
 * the type name is only passed on.
 */
#include "pmtCreateMetadataValue.h"

#include <string>
#include <vector>

#include "PmtMetadataT.h"

namespace pmt_create_metadata_value {

// T() value-initialises, so numbers start at zero, bool at false and strings empty rather than
// undefined.
template <class T>
ZnSmartPtr<PmtMetadata> scalar(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t code,
                               const ptstring<char> &nillable) {
  return ZnSmartPtr<PmtMetadata>(new PmtMetadataT<T>(name, typeName, code, T(), nillable));
}

// The parentheses around 1 and T() matter: with braces a numeric vector would hold the two
// elements 1 and 0 instead of a single 0.
template <class T>
ZnSmartPtr<PmtMetadata> vector(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t code,
                               const ptstring<char> &nillable) {
  return ZnSmartPtr<PmtMetadata>(
      new PmtMetadataT<std::vector<T>>(name, typeName, code, std::vector<T>(1, T()), nillable));
}

}  // namespace pmt_create_metadata_value

ZnSmartPtr<PmtMetadata> pmtCreateMetadataValue(const ptstring<char> &name, const ptstring<char> &typeName,
                                               std::int32_t typeCode, const ptstring<char> &nillable) {
  using namespace pmt_create_metadata_value;
  // Even codes are scalars and the odd code after each is the vector of the same type: 12 gives
  // std::int32_t, 13 a vector of it. The code is also handed to the node, so it must keep matching
  // T.
  switch (typeCode) {
    case 2: return scalar<bool>(name, typeName, typeCode, nillable);
    case 3: return vector<bool>(name, typeName, typeCode, nillable);
    case 4: return scalar<char>(name, typeName, typeCode, nillable);
    case 5: return vector<char>(name, typeName, typeCode, nillable);
    case 6: return scalar<unsigned char>(name, typeName, typeCode, nillable);
    case 7: return vector<unsigned char>(name, typeName, typeCode, nillable);
    case 8: return scalar<std::int16_t>(name, typeName, typeCode, nillable);
    case 9: return vector<std::int16_t>(name, typeName, typeCode, nillable);
    case 10: return scalar<std::uint16_t>(name, typeName, typeCode, nillable);
    case 11: return vector<std::uint16_t>(name, typeName, typeCode, nillable);
    case 12: return scalar<std::int32_t>(name, typeName, typeCode, nillable);
    case 13: return vector<std::int32_t>(name, typeName, typeCode, nillable);
    case 14: return scalar<std::uint32_t>(name, typeName, typeCode, nillable);
    case 15: return vector<std::uint32_t>(name, typeName, typeCode, nillable);
    case 16: return scalar<float>(name, typeName, typeCode, nillable);
    case 17: return vector<float>(name, typeName, typeCode, nillable);
    case 18: return scalar<double>(name, typeName, typeCode, nillable);
    case 19: return vector<double>(name, typeName, typeCode, nillable);
    case 20: return scalar<std::string>(name, typeName, typeCode, nillable);
    case 21: return vector<std::string>(name, typeName, typeCode, nillable);
    // Callers must test for the empty pointer; code 1, a composite, also ends here.
    default: return ZnSmartPtr<PmtMetadata>();
  }
}
