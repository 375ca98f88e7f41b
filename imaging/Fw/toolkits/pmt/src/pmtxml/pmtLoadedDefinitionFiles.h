// The definition files that schema-information loading has recorded as
// loaded (the first binding's file of each loaded schema-information
// file). Used under the toolkit lock.
#pragma once

#include <set>

#include "ptstring.h"
#include "ptstringLess.h"

std::set<ptstring<char>> &pmtLoadedDefinitionFiles();
