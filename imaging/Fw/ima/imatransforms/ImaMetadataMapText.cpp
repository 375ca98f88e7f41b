#include "ImaMetadataMapText.h"

#include <cctype>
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

// A value is written bare when it reads back as the one word it is;
// otherwise (empty, with blanks, quotes, backslashes or a closing bracket)
// it is written between double quotes with those two escaped.
bool needsQuotes(const std::string &value) {
  if (value.empty() || value.front() == '"') return true;
  for (const char c : value)
    if (std::isspace(static_cast<unsigned char>(c)) != 0 || c == ']' || c == '\\') return true;
  return false;
}

void writeValue(std::ostream &stream, const std::string &value) {
  if (!needsQuotes(value)) {
    stream << value;
    return;
  }
  stream << '"';
  for (const char c : value) {
    if (c == '"' || c == '\\') stream << '\\';
    stream << c;
  }
  stream << '"';
}

// The quoted value after its opening quote, up to the closing one; false
// when the text ends first.
bool readQuoted(std::istream &stream, std::string &value) {
  for (int c = stream.get(); c != std::char_traits<char>::eof(); c = stream.get()) {
    if (c == '"') return true;
    if (c == '\\') {
      c = stream.get();
      if (c == std::char_traits<char>::eof()) return false;
    }
    value.push_back(static_cast<char>(c));
  }
  return false;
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
      ima_metadata_map_text::writeValue(stream, pmtNarrow(item->getValueText(), '?').str());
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
    if (!(stream >> c >> std::ws)) return;
    if (stream.peek() == '"') {
      stream.get();
      if (!ima_metadata_map_text::readQuoted(stream, word)) return;
      if (!(stream >> c) || c == ']') last = true;
    } else {
      if (!(stream >> word)) return;
      if (word.back() == ']') {
        word.pop_back();
        last = true;
      } else if (!(stream >> c) || c == ']') {
        last = true;
      }
    }
    const ZnSmartPtr<PmtMetadata> item = ima_metadata_map_text::itemFor(key, word);
    if (!item.isNull()) value.emplace(ptstring<char>(key), item);
  }
}
