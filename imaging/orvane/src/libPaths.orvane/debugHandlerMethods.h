// A processing path's own debug output for one scene: a clone of the
// handler that the application registered for the process
// (OrvInitImpl::setDebugHandler), switched on and writing into a folder
// for the order and, below it, the scene, under the debug folder that the
// scene's context names.
//
// Folder policy: the stored folder may separate its levels with "\" or
// "/"; levels are joined with the host's separator ("\" in the Windows
// build, "/" elsewhere). The order and scene names become one folder name
// each (see debugFolderName), so that nothing is made outside the stored
// folder.
#pragma once

#include <string>

#include "DebugHandler.h"
#include "OrvError.h"
#include "OrvScene.h"

// `*handler` is the caller's and is replaced (the old one deleted) by a
// clone of the registered handler when the scene context holds `key` and
// a handler is registered; otherwise it is deleted and set to null. A
// failure to read the context or to clone leaves `*handler` as it was.
// Folders that exist already, or cannot be made, are passed over.
void enableDebugHandler(OrvErrorPtr &error, const std::string &key, const std::string &name,
                        const DroskSmartPtr<OrvScene> &scene, DebugHandler **handler);

// An order or scene name as a single folder name: separators, drive
// colons and the characters no Windows folder name may hold become "_",
// and a name of dots alone (".", "..") or an empty one is replaced by as
// many "_" (at least one).
std::string debugFolderName(const std::string &name);
