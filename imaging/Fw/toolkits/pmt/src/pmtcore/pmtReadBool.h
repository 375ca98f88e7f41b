// The reader of truth values: the next word; true only for exactly "true".
#pragma once

#include "PmtTextReader.h"

PmtTextReader &pmtReadBool(PmtTextReader &stream, bool &target);
