#pragma once

#include <istream>

// Reads words until one begins with the keyword (so "DIMENSION" answers
// "DIM"); true when found, false at the end of the stream.
bool RE_SkipToKeyword(std::istream &in, const char *keyword);
