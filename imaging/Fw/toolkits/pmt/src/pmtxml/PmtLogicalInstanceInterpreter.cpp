/*
 * Turns a metadata tree into XML text and carries values from a tree that was read into one the
 * caller holds. Writing starts in writeDocument, which opens the ancestors of the root and lets
 * writeElement recurse through the entries; escaped prepares each value and attribute text on the
 * way. Reading replaces the root, and mergeInto then copies from that root. Merging and writing
 * both pass through checkDefinition, whose first accepted tree fixes the definition for the
 * lifetime of the object, so the order of calls matters.
 */
#include "PmtLogicalInstanceInterpreter.h"

#include <string>

#include "PmtAttribute.h"
#include "PmtCompositeMetadata.h"
#include "PmtXMLInstanceReader.h"
#include "pmtCreateMetadataTree.h"
#include "pmtNarrow.h"
#include "pmtStartsWith.h"

namespace pmt_logical_instance_interpreter {

const char kUnit = '\t';
const char kRootName[] = "PmtRootElement";

// The characters XML 1.0 can carry.
bool allowed(char32_t code) {
  if (code < 0x20) return code == 0x09 || code == 0x0A || code == 0x0D;
  // A surrogate that gets this far is unpaired, because escaped copies whole pairs before it asks.
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  return code != 0xFFFE && code != 0xFFFF;
}

// Escaped wide text (the escapes are plain ASCII), then UTF-8.
std::string escaped(const std::u16string &text, bool attribute) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    const bool pair =
        code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    // Both halves are copied together and the index moves past the second, so the low half is
    // never judged alone and dropped.
    if (pair) {
      out += text[i];
      out += text[++i];
      continue;
    }
    if (!allowed(code)) continue;
    switch (code) {
      case '&': out += u"&amp;"; break;
      case '<': out += u"&lt;"; break;
      // Line ends would come back as line feeds.
      case '\r': out += u"&#13;"; break;
      // The test looks at the text already written, not at the input: for "]]", a dropped U+0001
      // and then ">", the output ends in "]]" and the ">" is still escaped.
      case '>': out += out.size() >= 2 && out.compare(out.size() - 2, 2, u"]]") == 0 ? u"&gt;" : u">"; break;
      case '"': out += attribute ? u"&quot;" : u"\""; break;
      // Attribute values would come back with blanks for these.
      case '\t': out += attribute ? u"&#9;" : u"\t"; break;
      case '\n': out += attribute ? u"&#10;" : u"\n"; break;
      default: out += static_cast<char16_t>(code);
    }
  }
  return pmtNarrow(out).str();
}

// Decides whether a composite gets a tag at all. One without entries is left out even if it has
// attributes; otherwise one attribute or one non-empty element is enough.
bool written(PmtCompositeMetadata &node, const PmtAttributeMap &attributes) {
  if (node.mEntries.empty()) return false;
  if (!attributes.empty()) return true;
  for (const PmtElementEntry *entry : node.mEntries)
    if (!entry->element->isEmpty()) return true;
  return false;
}

}  // namespace pmt_logical_instance_interpreter

PmtLogicalInstanceInterpreter::PmtLogicalInstanceInterpreter() : mRoot(pmtCreateMetadataTree(ptstring<char>())) {}

PmtLogicalInstanceInterpreter::PmtLogicalInstanceInterpreter(const ZnSmartPtr<PmtMetadata> &root) : mRoot(root) {}

// The root changes only after a successful parse, so a failed read keeps the earlier tree.
bool PmtLogicalInstanceInterpreter::readDocument(std::istream &input) {
  PmtXMLInstanceReader reader(input);
  const bool read = reader.parse();
  if (read) mRoot = reader.getRoot();
  return read;
}

// An unknown prefix gives a marker text rather than an empty one; checkDefinition relies on
// exactly this text to skip its comparison with the definition key.
ptstring<char> PmtLogicalInstanceInterpreter::namespaceURI(const ptstring<char> &prefix) const {
  const auto found = mNamespaces.find(prefix);
  return found == mNamespaces.end() ? ptstring<char>("NamespaceURINotFound") : found->second;
}

// Definitions are told apart by the address of their element prototypes, which is kept only for
// comparison and never followed. A first tree refused because of its key binds nothing, so a later
// tree can still become the first.
bool PmtLogicalInstanceInterpreter::checkDefinition(const ZnSmartPtr<PmtMetadata> &tree) {
  const void *definition = tree->getElementPrototypes();
  if (!mBound) {
    const ptstring<char> uri = namespaceURI(mCurrentPrefix);
    if (!uri.equals("NamespaceURINotFound") && uri != tree->getDefinitionKey()) return false;
    mBoundDefinition = definition;
    mBound = true;
    return true;
  }
  return definition == mBoundDefinition;
}

// The returned tree is the one to go on with: the own root if the argument is null or a root tree,
// otherwise the argument, updated or not. The check can bind the definition to the argument's,
// after which writeDocument writes nothing for a root of another definition.
ZnSmartPtr<PmtMetadata> PmtLogicalInstanceInterpreter::mergeInto(const ZnSmartPtr<PmtMetadata> &given) {
  if (given.isNull()) return mRoot;
  if (!checkDefinition(given)) return given;
  const ptstring<char> path = given->getPath(false);
  if (path.equals(pmt_logical_instance_interpreter::kRootName)) return mRoot;
  if (mRoot.isNull()) return given;
  if (given->isComposite()) {
    PmtMetadataListIterator leaves = given->getMetadataList(ptstring<char>("*[*]"), false, 2);
    for (ZnSmartPtr<PmtMetadata> m = leaves.first(); !m.isNull(); m = leaves.next()) {
      // Occurrence by occurrence: each takes the value of the occurrence of
      // the same index, not all of them that of the first.
      ZnSmartPtr<PmtMetadata> found = mRoot->getMetadata(m->getPath(true), false);
      if (!found.isNull()) m->setValueText(found->getValueText());
    }
  } else {
    ZnSmartPtr<PmtMetadata> found = mRoot->getMetadata(given->getPath(true), false);
    if (!found.isNull()) given->setValueText(found->getValueText());
  }
  return given;
}

// The prefix holds the line feed as well as the TABs, so putting it before a tag also starts the
// line. A leaf's end tag goes without it, since a line break there would become part of the value.
void PmtLogicalInstanceInterpreter::writeElement(std::ostream &output, PmtMetadata &node, const std::string &prefix) {
  using namespace pmt_logical_instance_interpreter;
  const std::string name = node.getOccurrenceName(false).str();
  if (!node.isComposite()) {
    output << prefix << '<' << name << '>' << escaped(node.getValueText(), false) << "</" << name << '>';
    return;
  }
  auto &composite = static_cast<PmtCompositeMetadata &>(node);
  const PmtAttributeMap attributes = composite.getAttributes(false);
  if (!written(composite, attributes)) return;
  output << prefix << '<' << name;
  bool instanceNames = false;
  for (const auto &attribute : attributes) {
    output << ' ' << attribute.first.str() << "=\"" << escaped(attribute.second->getValueText(), true) << '"';
    instanceNames = instanceNames || pmtStartsWith(attribute.first, "xsi:");
  }
  // The names read from the schema instance namespace ("xsi:nil" and the
  // like) go back with it, so the document reads again.
  if (instanceNames) output << " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
  output << '>';
  const std::string inner = prefix + kUnit;
  for (const PmtElementEntry *entry : composite.mEntries) {
    if (entry->element->isEmpty()) continue;
    // A null occurrence is the only way out of this loop. With indexes 0, 1 and 3 present, 0 and 1
    // are written and 3 is not reached.
    for (std::uint32_t index = 0;; ++index) {
      ZnSmartPtr<PmtMetadata> occurrence = entry->element->getOccurrence(index, false, &composite);
      if (occurrence.isNull()) break;
      writeElement(output, *occurrence, inner);
    }
  }
  output << prefix << "</" << name << '>';
}

void PmtLogicalInstanceInterpreter::writeDocument(std::ostream &output) {
  using namespace pmt_logical_instance_interpreter;
  // Checked before the first output, so a missing root or one of another definition leaves the
  // stream untouched, without even the declaration.
  if (mRoot.isNull() || !checkDefinition(mRoot)) return;
  output << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
  const std::string own = mRoot->getOccurrenceName(false).str();
  const std::string path = mRoot->getPath(false).str();
  // The ancestors of a sub-tree, and a PmtRootElement around anything
  // that is not one, open before it and close after it.
  std::string prefix = "\n";
  std::vector<std::string> ancestors;
  if (path != kRootName) ancestors.push_back(kRootName);
  std::string rest = path;
  // Peels leading names until only the node's own is left. For the path "A.B.C" and the name "C"
  // the ancestors become PmtRootElement, A and B, and C is written three TABs deep.
  while (rest != own) {
    const auto dot = rest.find('.');
    if (dot == std::string::npos) break;
    ancestors.push_back(rest.substr(0, dot));
    rest = rest.substr(dot + 1);
  }
  for (const std::string &ancestor : ancestors) {
    output << prefix << '<' << ancestor << '>';
    prefix += kUnit;
  }
  writeElement(output, *mRoot, prefix);
  for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) {
    // The TAB goes before the tag is written, so that each end tag lines up with its start tag:
    // after two ancestors the prefix holds two TABs, the inner one closes at one and the outer at
    // none.
    prefix.pop_back();
    output << prefix << "</" << *a << '>';
  }
}
