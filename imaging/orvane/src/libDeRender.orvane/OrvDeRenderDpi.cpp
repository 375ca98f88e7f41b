/*
 * Clones through the copy constructor; a failed object allocation gives null.
 */
#include "OrvDeRenderDpi.h"

#include <new>

OrvDPI *OrvDeRenderDpi::clone() { return new (std::nothrow) OrvDeRenderDpi(*this); }
