// Debug folders of the Shasta tone scale come from parameter files and
// graph attributes, so they may name anything. They are only ever taken as
// folders under the one debug root: a folder that climbs out of it (".."),
// names a place of its own (a leading separator, a drive, a UNC path) or a
// device is refused (the rules of `droskPathInside`); none is no folder.
#pragma once

#include <string>

bool shastaDebugFolderIsSafe(const std::string &folder);

// The folder as above and a debug name, which the handler puts before each
// file name: one part under the same rules, without a separator (dots
// alone, a device name, a colon or a control character are refused too);
// none is no name. The tone scale's and the sharpening's dumps go there.
bool shastaDebugTargetIsSafe(const std::string &folder, const std::string &name);
