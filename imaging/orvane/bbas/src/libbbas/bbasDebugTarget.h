// The sharpening operation's debug folder and name come from an operand or
// graph attributes, so they may name anything. Dumps go only under the one
// debug root: a relative folder that never climbs out of it, and a name
// that is a plain file-name prefix (no separators, no drive, no dots alone,
// device name or control character: the rules of `droskPathInside`).
#pragma once

#include <string>

bool bbasDebugTargetIsSafe(const std::string &folder, const std::string &name);
