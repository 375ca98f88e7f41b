// A double with six decimals, as printf's "%f" writes it, for messages and
// text forms built without a stream.
#pragma once

#include <string>

std::string imaDecimalText(double value);
