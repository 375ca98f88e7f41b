// The attributes and set-up that the Citras and Asea nodes share: the nine
// settings of the block-average pipeline (declared in their order, each
// defaulting to the record's value), and the set-up check of the sample
// types (signed 16-bit or unsigned 8-bit, 53 and 50) and of the settings
// (719), whose failure becomes the node's status.
#pragma once

#include "ImaCitrasParams.h"
#include "ImaOperation.h"

void declareBlockToneSettings(ImaOperation &node, const ImaCitrasParams &defaults);
// Run after the operation's own set-up succeeded; clears the status when
// everything passes.
void checkBlockToneSetUp(ImaOperation &node, const char *file);
