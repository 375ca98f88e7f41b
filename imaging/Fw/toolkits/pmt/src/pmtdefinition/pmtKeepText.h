// A copy of a text kept for the life of the process, for the descriptions
// of prototype nodes, which outlive the definition records they came from.
#pragma once

#include "ptstring.h"

const char *pmtKeepText(const ptstring<char> &text);
