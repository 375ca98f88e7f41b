// The report of a failure of the skin detection's 3-D look-up table, made
// in the handler that caught it (the failure is the one being handled): a
// plane toolkit error's message on standard output, any other DroskError
// as a block appended to "aargh.txt" of the working folder, anything else
// as one fixed line on standard output. The caller then raises the failure
// on, since the detection has no likelihood to work on.
#pragma once

void reportSkinTableFailure();
