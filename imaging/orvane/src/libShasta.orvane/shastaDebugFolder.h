// Debug folders of the Shasta tone scale come from parameter files and
// graph attributes, so they may name anything. They are only ever taken as
// folders under the one debug root: a folder that climbs out of it ("..")
// or names a place of its own (a leading separator or a drive) is refused.
#pragma once

#include <string>

bool shastaDebugFolderIsSafe(const std::string &folder);
