// The set-up check that an operation's primary image input and output
// exist (53, "Primary input connection point was NULL in <label>(<class>).")
// and carry one of the supported sample types (`typeCode`, "Input data
// type (<type>) does not match the supported data types {<types>} in
// <label>(<class>)." and the same for the output). The first failure
// becomes the operation's status; true when both pass. `typesText`, when
// given, stands between the braces instead of the names joined by ", ".
#pragma once

#include <cstdint>
#include <initializer_list>

#include "ImaDataType.h"
#include "ImaOperation.h"

bool checkPrimaryDataTypes(ImaOperation &operation, std::initializer_list<ImaDataType::ImaType> supported,
                           std::uint32_t typeCode, const char *file, const char *typesText = nullptr);
