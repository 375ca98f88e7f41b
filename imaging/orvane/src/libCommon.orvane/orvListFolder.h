// The entry names of one folder through the platform's directory scan, in
// byte order: which of two files wins, and which broken file stops an
// installation, must not depend on the order in which a system lists them.
#pragma once

#include <string>
#include <vector>

// 0, or the scan's system code when the folder cannot be listed. "." and
// ".." and sub-folders come as well; the name rules reject them.
int orvListFolder(const std::string &folder, std::vector<std::string> &names);
