/*
 * Answers the stored exclusion names and the version for derived paths.
 */
#include "OrvFamilyPath.h"

OrvFamilyPath::~OrvFamilyPath() = default;

std::list<std::string> OrvFamilyPath::getExcludedCapabilityNames() { return excludedCapabilityNames; }

std::string OrvFamilyPath::getVersion() { return kVersion; }
