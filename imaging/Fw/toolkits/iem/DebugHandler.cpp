#include "DebugHandler.h"

DebugHandler::~DebugHandler() = default;
