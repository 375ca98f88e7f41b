// The kernel objects' one kind of error: a TscError of the type
// {1, "Bad value error."} with the reason and where it was raised.
#pragma once

#include <cstdint>
#include <string>

#include "TscError.h"

TscError tscBadValue(const std::string &reason, const char *source, std::int32_t line);
