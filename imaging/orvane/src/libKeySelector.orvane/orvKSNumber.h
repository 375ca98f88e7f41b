// How rule tokens of the numeric selector types read: a leading decimal
// number as the runtime's integer conversion takes it (white space, a sign,
// digits; 0 when there are none) and a range "(a,b)" whose two numbers must
// both be there.
#pragma once

#include <cstdint>

// Wraps to the low 64 bits; the typed values keep their own width of it.
std::int64_t orvKSLeadingInteger(const char *text);
bool orvKSIntegerRange(const char *token, std::int64_t &first, std::int64_t &second);
bool orvKSFloatRange(const char *token, float &first, float &second);
