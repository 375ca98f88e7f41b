// Words and numbers of the red-eye trained data files: white-space-separated
// tokens read byte by byte from a stream, numbers converted with
// std::from_chars so that neither the process's locale nor the runtime's
// scanf decides what a decimal point is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The next word, at most maxLength characters; a longer run of characters is
// split, the rest becoming the next word (as a bounded "%s" scan does).
// False at the end of the stream.
bool RE_ReadWord(std::istream &in, std::string &word, std::size_t maxLength);
// The next byte without taking it; the end of the stream when there is none
// or it cannot be read (the stream is then bad).
int RE_PeekByte(std::istream &in);

// The next word as a whole decimal number; false when the stream ends, the
// word is not a number or the number does not fit. The value is then left
// as it was.
bool RE_ReadInteger(std::istream &in, std::int32_t &value);
bool RE_ReadReal(std::istream &in, double &value);
// The next `count` reals, taken as they arrive: a count larger than the
// text costs no more memory than the text. False when they are not all there.
bool RE_ReadReals(std::istream &in, std::uint64_t count, std::vector<double> &values);

// Longest word the readers take at once.
inline constexpr std::size_t kRE_MaxWordLength = 1023;
