// Enters one collector's evidence of a region into that region's network:
// a likelihood, or a state when the evidence is hard.
#pragma once

#include "BnTree.h"
#include "OrvFleshSkinSeam.h"

// True when the network took it.
bool applyCollectorEvidence(BnTree &network, const OrvFleshEvidence &evidence);
