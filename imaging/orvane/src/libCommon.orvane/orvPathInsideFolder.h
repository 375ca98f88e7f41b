// The path of a file that a parameter file names relative to its own
// folder. Parameter files are outside input: a name in one must not lead the
// engine to read anything outside that folder, whether by a step up (".."),
// a root, a drive, a UNC share, a Windows device name or a link. The rule
// is the base layer's, for every name taken from stored data.
#pragma once

#include <string>

#include "droskPathInside.h"

// `folder` joined with `name`, or empty when the name could lead out of the
// folder, by its text or by a link on its way.
inline std::string orvPathInsideFolder(const std::string &folder, const std::string &name) {
  return droskPathInside(folder, name).value_or(std::string());
}
