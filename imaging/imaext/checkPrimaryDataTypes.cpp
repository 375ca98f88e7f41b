/*
 * Tests the sample types of an operation's primary input and then its primary output against a
 * list, and reports the first failure as the operation's status. A missing connection point gives
 * code 53, an unsupported type the caller's typeCode. On success the status is not touched, so an
 * error set earlier stays.
 */
#include "checkPrimaryDataTypes.h"

#include <string>

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"

namespace check_primary_data_types {

std::string where(const ImaTransform &transform) {
  return " in " + transform.label + "(" + transform.className() + ").";
}

}  // namespace check_primary_data_types

bool checkPrimaryDataTypes(ImaOperation &operation, std::initializer_list<ImaDataType::ImaType> supported,
                           std::uint32_t typeCode, const char *file, const char *typesText) {
  using check_primary_data_types::where;
  std::string names;
  for (const ImaDataType::ImaType type : supported) names += (names.empty() ? "" : ", ") + ImaDataType(type).name();
  // Changes only the wording of the message; the tests below still go by the supported list.
  if (typesText != nullptr) names = typesText;
  // Starts with the bracket that closes the one opened before the type's name, so the input and
  // output messages can share it.
  const std::string refusal = ") does not match the supported data types {" + names + "}" + where(operation);
  const auto isSupported = [&](const ImaDataType &type) {
    // An empty list supports nothing, so any input type is then refused.
    for (const ImaDataType::ImaType code : supported)
      if (type == code) return true;
    return false;
  };
  if (operation.getPrimaryImageInput() == nullptr) {
    operation.setStatus(ImaError(53, "Primary input connection point was NULL" + where(operation), file, __LINE__));
    return false;
  }
  const ImaDataType input = operation.getPrimaryImageInput()->commonPrecision();
  if (!isSupported(input)) {
    operation.setStatus(ImaError(typeCode, "Input data type (" + input.name() + refusal, file, __LINE__));
    return false;
  }
  if (operation.getPrimaryImageOutput() == nullptr) {
    operation.setStatus(ImaError(53, "Primary output connection point was NULL" + where(operation), file, __LINE__));
    return false;
  }
  const ImaDataType output = operation.getPrimaryImageOutput()->commonPrecision();
  if (!isSupported(output)) {
    operation.setStatus(ImaError(typeCode, "Output data type (" + output.name() + refusal, file, __LINE__));
    return false;
  }
  return true;
}
