/*
 * Copies raw bytes to or from a node, trying an element-wise copy first and the text form for
 * string nodes second, and refusing whatever is left.
 */
#include "PmtBuiltin2Undefined.h"

#include <string>

#include "pmtStoredText.h"

namespace pmt_builtin2_undefined {

unsigned char same(unsigned char byte) { return byte; }

}  // namespace pmt_builtin2_undefined

void PmtTranslatorT<void *>::assign(PmtMetadata *metadata, void *&data, std::uint32_t &count, bool toMetadata) {
  using pmt_builtin2_undefined::same;
  if (pmtTranslateElements<unsigned char, unsigned char>(metadata, data, count, toMetadata, same, same)) return;
  // The refusal comes before data is touched, so the caller still owns the buffer.
  if (dynamic_cast<PmtMetadataT<std::string> *>(metadata) == nullptr)
    PMT_TRANSLATOR_REFUSE("PmtBuiltin2Undefined::assign: Cannot convert UNDEFINED format type to ", *metadata, true);
  if (!toMetadata) {
    pmtExportText(*metadata, data, count);
    return;
  }
  // Null data skips the import and leaves the value alone.
  if (data != nullptr) pmtImportText(*metadata, static_cast<const char *>(data), count);
  pmtDeleteStoredData(data);
  data = nullptr;
}
