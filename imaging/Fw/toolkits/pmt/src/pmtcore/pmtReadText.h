// The reader of strings: the whole remaining text, white space included;
// the target is emptied first and the stream fails when nothing is left.
#pragma once

#include <string>

#include "PmtTextReader.h"

PmtTextReader &pmtReadText(PmtTextReader &stream, std::string &target);
