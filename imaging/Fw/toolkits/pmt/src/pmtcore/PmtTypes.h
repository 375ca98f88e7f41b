// Names the toolkit's classes share: key lists, the value texts of a facet
// record, a node's attribute map, the two prototype dictionaries.
#pragma once

#include <map>
#include <vector>

#include "ZnSmartPtr.h"
#include "ptstring.h"
#include "ptstringLess.h"

class PmtAttribute;
class PmtMetadata;
template <class T>
class PmtPrototypeDictionary;

using PmtKeyList = std::vector<ptstring<char>>;
using PmtValueTexts = std::vector<ptstring<char>>;
using PmtAttributeMap = std::map<ptstring<char>, ZnSmartPtr<PmtAttribute>>;
using PmtElementPrototypes = PmtPrototypeDictionary<PmtMetadata>;
using PmtAttributePrototypes = PmtPrototypeDictionary<PmtAttribute>;
