// The file-name rules by which facades pick their parameter files out of a
// folder. All searches are plain left-to-right substring searches.
#pragma once

#include <string>

// The plain folder scan's rule: "orvane", then "-", then the capability's
// word, then the first "." after the word, which "dpi" must follow and end
// the name. The key runs from the word to that ".": orvane-jpegDeblock-
// default.dpi gives jpegDeblock-default. False when the name is not taken.
bool orvPlainScanKey(const std::string &name, const std::string &word, std::string &key);

// The rule of the files named by a prefix: the name begins with `prefix`,
// and its first "." is followed by `extension`, which ends the name.
bool orvHasPrefixAndExtension(const std::string &name, const std::string &prefix, const std::string &extension);
