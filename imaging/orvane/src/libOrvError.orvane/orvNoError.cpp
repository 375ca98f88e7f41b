/*
 * Defines the shared success handle; __constinit makes the compiler reject any initialiser that
 * would run at start-up.
 */
#include "orvNoError.h"

__constinit const OrvErrorPtr orvNoError;
