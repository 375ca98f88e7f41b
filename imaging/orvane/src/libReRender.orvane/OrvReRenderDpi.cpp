/*
 * Copies a re-render parameter file, giving null when allocation fails.
 */
#include "OrvReRenderDpi.h"

#include <new>

OrvDPI *OrvReRenderDpi::clone() { return new (std::nothrow) OrvReRenderDpi(*this); }
