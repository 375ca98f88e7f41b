// Debug output lands in folders named by parameter files and scene names,
// which may be several levels deep and need not exist yet: each level is
// created in turn. A level that exists already is simply passed.
#pragma once

#include <string>

// Appends each part of `path` (split at "\" or "/") to `built`, joined by
// "\", and creates that folder.
void orvMakeFolders(std::string &built, const std::string &path);
