// Signed 16-bit numbers read from a text as the parameter files' patterns
// "%hd", "%hd %hd", ... read them, without the formatted-input machinery of
// the C runtime: the emulated library spends most of its start reading the
// shipped tables, a number at a time.
//
// Each number may follow white space (space, tab, line feed, vertical tab,
// form feed, carriage return); it is an optional sign and at least one
// decimal digit, and reading stops at the first character after its digits.
// Its value is the conversion's: held to the range of a signed 64-bit
// integer, then kept to its low 16 bits (70000 reads as 4464), where
// orvScanNumbers refuses a number that does not fit.
#pragma once

#include <cstdint>

// Reads up to `count` numbers into `values`; returns how many were read
// before the first that is not there.
std::int32_t orvScanShorts(const char *text, std::int16_t *values, std::int32_t count);
