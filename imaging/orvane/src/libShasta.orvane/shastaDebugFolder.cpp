#include "shastaDebugFolder.h"

#include "droskPathInside.h"

bool shastaDebugFolderIsSafe(const std::string &folder) { return folder.empty() || droskPathInside("", folder); }
