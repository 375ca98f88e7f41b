/*
 * Binds the shared list registrar to the engine's terminatedCapabilityNames list instead.
 */
#include "OrvRegisterTerminatedCapabilityName.h"

#include "OrvInitImpl.h"

OrvRegisterTerminatedCapabilityName::OrvRegisterTerminatedCapabilityName(OrvInitImpl *engine)
    : OrvRegisterListedName(engine, engine->terminatedCapabilityNames) {}
