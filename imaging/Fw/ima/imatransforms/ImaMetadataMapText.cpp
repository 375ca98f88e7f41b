#include "ImaMetadataMapText.h"

#include <string>

#include "pmtCreateMetadataTree.h"
#include "pmtNarrow.h"
#include "pmtWiden.h"

namespace ima_metadata_map_text {

// A detached copy of the key's node in a new tree of the default
// definition, holding the value; none when the definition has no such node.
// The copy has no parent: the tree it was made in does not outlive this.
ZnSmartPtr<PmtMetadata> itemFor(const std::string &key, const std::string &value) {
  const ZnSmartPtr<PmtMetadata> root = pmtCreateAccessor(ptstring<char>());
  if (root.isNull()) return ZnSmartPtr<PmtMetadata>();
  const ZnSmartPtr<PmtMetadata> node = root->getMetadata(ptstring<char>(key), true);
  if (node.isNull()) return node;
  node->setValueText(pmtWiden(value));
  return ZnSmartPtr<PmtMetadata>(node->clone());
}

}  // namespace ima_metadata_map_text

void writeAttributeValue(std::ostream &stream, const ImaMetadataMap &value) {
  stream << '[';
  if (value.empty()) {
    stream << ']';
    return;
  }
  stream << ' ';
  bool first = true;
  for (const auto &[key, item] : value) {
    if (!first) stream << " , ";
    first = false;
    stream << key.str() << " = ";
    if (item.isNull())
      stream << "NULL";
    else
      stream << pmtNarrow(item->getValueText(), '?').str();
  }
  stream << " ]";
}

void readAttributeValue(std::istream &stream, ImaMetadataMap &value) {
  char c = 0;
  if (!(stream >> c) || c == ']') return;
  if (stream.peek() == ']') {
    stream.get();
    return;
  }
  for (bool last = false; !last;) {
    std::string key, word;
    if (!(stream >> key) || key[0] == ']') return;
    if (!(stream >> c >> word)) return;
    if (word.back() == ']') {
      word.pop_back();
      last = true;
    } else if (!(stream >> c) || c == ']') {
      last = true;
    }
    const ZnSmartPtr<PmtMetadata> item = ima_metadata_map_text::itemFor(key, word);
    if (!item.isNull()) value.emplace(ptstring<char>(key), item);
  }
}
