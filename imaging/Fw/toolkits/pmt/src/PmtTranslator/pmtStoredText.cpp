/*
 * Copies a node's text form into a new stored buffer, which the caller must release with
 * pmtDeleteStoredData, and reads stored bytes back into a node. The import only reads `bytes`,
 * which must not be null, and leaves freeing to its caller.
 */
#include "pmtStoredText.h"

#include <cstring>
#include <string>

#include "PmtTranslator.h"
#include "pmtSingleByteText.h"
#include "pmtWiden.h"

void pmtExportText(const PmtMetadata &node, void *&data, std::uint32_t &count) {
  const std::string bytes = pmtSingleByteText(node.getValueText());
  char *stored = pmtNewStoredData<char>(bytes.size());
  if (!bytes.empty()) std::memcpy(stored, bytes.data(), bytes.size());
  data = stored;
  count = static_cast<std::uint32_t>(bytes.size());
}

void pmtImportText(PmtMetadata &node, const char *bytes, std::uint32_t length) {
  const void *end = std::memchr(bytes, 0, length);
  const std::size_t size = end == nullptr ? length : static_cast<std::size_t>(static_cast<const char *>(end) - bytes);
  node.setValueText(pmtWiden(std::string_view(bytes, size)));
}
