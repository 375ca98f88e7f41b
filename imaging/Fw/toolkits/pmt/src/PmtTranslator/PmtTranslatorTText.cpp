#include "PmtTranslatorTText.h"

#include "pmtStoredText.h"

void PmtTranslatorT<char *>::assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) {
  if (!toMetadata) {
    pmtExportText(*metadata, data, count);
    return;
  }
  // No bytes, not even the last one to overwrite: the value stays.
  if (data != nullptr && count != 0) pmtImportText(*metadata, static_cast<const char *>(data), count - 1);
  pmtDeleteStoredData(data);
  data = nullptr;
}
