// Display names of a scene and its order for diagnostics: their own names,
// or "scene%03d" and "order%03d" of their identifiers (nothing in the
// engine sets the names). A scene outside an order has an empty order name.
#pragma once

#include <string>

#include "OrvScene.h"

int getSceneAndOrderNames(OrvScenePtr scene, std::string &sceneName, std::string &orderName);
