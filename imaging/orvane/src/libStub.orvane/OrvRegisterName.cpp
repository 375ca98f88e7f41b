/*
 * Defines the interface's virtual destructor, which lets registrars be deleted through the base.
 */
#include "OrvRegisterName.h"

OrvRegisterName::~OrvRegisterName() = default;
