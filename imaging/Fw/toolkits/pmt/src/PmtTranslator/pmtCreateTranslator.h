// A new translator for a translation-table translator name, holding the
// one reference. Only characters 8 and 9 of the name choose the class
// ("builtin2ushort", "builtin2float", ...); a shorter name, or one that
// names no class there, gives the undefined-byte translator.
#pragma once

#include "PmtTranslator.h"
#include "ptstring.h"

ZnSmartPtr<PmtTranslator> pmtCreateTranslator(const ptstring<char> &name);
