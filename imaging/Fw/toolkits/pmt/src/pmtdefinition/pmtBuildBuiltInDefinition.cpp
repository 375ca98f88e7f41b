/*
 * Runs a temporary loader on the root "PmtRootElement" and returns its answer.
 */
#include "PmtDefinitionLoader.h"
#include "pmtInitialize.h"

bool pmtBuildBuiltInDefinition() { return PmtDefinitionLoader().load("PmtRootElement"); }
