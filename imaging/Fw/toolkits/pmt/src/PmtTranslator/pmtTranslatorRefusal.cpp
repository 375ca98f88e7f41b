/*
 * Builds the refusal error and returns it without throwing; PMT_TRANSLATOR_REFUSE throws it, so
 * the file and line are those of the refusing translator.
 */
#include "pmtTranslatorRefusal.h"

PmtError pmtTranslatorRefusal(const char *prefix, const PmtMetadata &node, bool withTrueType, const char *file,
                              std::int32_t line) {
  ptstring<char> message = ptstring<char>(prefix) + node.mTypeName;
  if (withTrueType) message += ptstring<char>(" (TrueType=") + node.getTypeName() + ")";
  message += ptstring<char>(" for key: ") + node.getOccurrenceName(true);
  return PmtError(3003, message, file, line);
}
