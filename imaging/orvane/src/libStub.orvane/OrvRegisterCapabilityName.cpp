/*
 * Binds the shared list registrar to the engine's capabilityNames list.
 */
#include "OrvRegisterCapabilityName.h"

#include "OrvInitImpl.h"

OrvRegisterCapabilityName::OrvRegisterCapabilityName(OrvInitImpl *engine)
    : OrvRegisterListedName(engine, engine->capabilityNames) {}
