/*
 * Wraps a translator in a smart pointer and frees stored buffers as the unsigned char arrays they
 * were allocated as.
 */
#include "PmtTranslator.h"

ZnSmartPtr<PmtTranslator> PmtTranslator::self() { return ZnSmartPtr<PmtTranslator>(this); }

void pmtDeleteStoredData(void *data) { delete[] static_cast<unsigned char *>(data); }
