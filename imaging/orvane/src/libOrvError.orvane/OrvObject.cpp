/*
 * Keeps count and status tied to one object: neither copying nor assigning carries over the
 * source's error.
 */
#include "OrvObject.h"

#include "orvNoError.h"

OrvObject::OrvObject() noexcept : status(orvNoError) {}

OrvObject::OrvObject(const OrvObject &other) noexcept : DroskRefCount<DroskMutex>(other), status(orvNoError) {}

OrvObject &OrvObject::operator=(const OrvObject &) noexcept { return *this; }

OrvObject::~OrvObject() { status.release(); }
