// Debug folders come from parameter files, graph attributes and the names
// of orders and scenes, so they may name anything. They are only ever taken
// as folders under the one debug root, the working folder: a folder that
// climbs out of it (".."), names a place of its own (a leading separator, a
// drive, a UNC path) or a device is refused (the rules of
// `droskPathInside`). Nothing, "." and "./" are the root itself.
#pragma once

#include <string>

bool orvDebugFolderIsSafe(const std::string &folder);

// The folder as above and a debug name, which a debug handler puts before
// each file name: one part under the same rules, without a separator (dots
// alone, a device name, a colon or a control character are refused too);
// none is no name.
bool orvDebugTargetIsSafe(const std::string &folder, const std::string &name);
