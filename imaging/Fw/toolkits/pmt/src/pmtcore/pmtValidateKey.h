// The check a key passes before it is used to find or list nodes. A key
// that starts with a letter, "?", or "*" (without "."), passes when it has
// at most one star outside "[*]", and that star ends the key or is followed
// only by one bracketed specification; otherwise it fails (false). A key
// that starts with any other character passes as the empty key.
#pragma once

#include "ptstring.h"

bool pmtValidateKey(ptstring<char> &key);
