// Entries of the metadata toolkit's XML half: a definition file or a
// schema-information file loaded and the default tree printed, a
// translation table parsed and listed, an instance file read and written
// back. Each answers the toolkit's error as text, so that a document the
// parser refuses can be held against the host build too. They run in a
// session with the DLL's start-up (the toolkit raises its errors).
#include <exception>
#include <sstream>
#include <string>

#include "KorvelIMAuEntries.h"
#include "PmtDefinitionLoader.h"
#include "PmtError.h"
#include "PmtTranslationTable.h"
#include "pmtCreateMetadataTree.h"
#include "pmtLoadSchemaInfo.h"
#include "pmtReadInstance.h"
#include "pmtWriteInstance.h"
#include "guestAnswerText.h"

namespace pmt_xml_guest_entries {

// The body's text, or "error <code>: <message>" for the toolkit's error.
template <class Body>
std::uint32_t answer(char *out, std::uint32_t size, Body body) {
  std::string text;
  try {
    text = body();
  } catch (ZnError &error) {
    text = guestToolkitErrorText(error);
  } catch (const std::exception &error) {
    text = std::string("failure: ") + error.what();
  }
  return guestCopyText(text, out, size);
}

// The default tree (the definitions under the empty name): its nodes two
// levels deep, each with its brief print, then the tree as an instance.
std::string defaultTreeText() {
  const ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree(ptstring<char>());
  std::string text;
  for (const char *query : {"*", "*.*"}) {
    PmtMetadataListIterator listed = tree->getMetadataList(ptstring<char>(query), true, 0);
    for (ZnSmartPtr<PmtMetadata> item = listed.first(); !item.isNull(); item = listed.next())
      text += item->briefText(true) + "\n";
  }
  std::ostringstream instance;
  pmtWriteInstance(instance, tree);
  return text + instance.str();
}

}  // namespace pmt_xml_guest_entries

extern "C" {

std::uint32_t IMA_CDECL PmtXmlDefinitionText(const char *path, const char *root, std::uint32_t schemaInfo, char *out,
                                             std::uint32_t size) {
  using namespace pmt_xml_guest_entries;
  return answer(out, size, [&] {
    std::string loaded;
    if (schemaInfo != 0) loaded = "bindings " + std::to_string(pmtLoadSchemaInfo(path));
    else loaded = PmtDefinitionLoader(ptstring<char>(path)).load(ptstring<char>(root)) ? "loaded" : "not loaded";
    return loaded + "\n" + defaultTreeText();
  });
}

std::uint32_t IMA_CDECL PmtXmlTranslationTableText(const char *source, std::uint32_t fromText, const char *kind,
                                                   char *out, std::uint32_t size) {
  using namespace pmt_xml_guest_entries;
  return answer(out, size, [&] {
    PmtTranslationTable table;
    if (fromText != 0) table.loadFromString(ptstring<char>(source));
    else table.loadFromFile(ptstring<char>(source));
    std::string text;
    if (const PmtTranslationTable::Entries *entries = table.getEntries(ptstring<char>(kind)))
      for (const auto &e : *entries)
        text += e->key.str() + "|" + e->tag.str() + "|" + e->type.str() + "|" + e->location.str() + "|" +
                e->translator.str() + "\n";
    return text;
  });
}

std::uint32_t IMA_CDECL PmtXmlInstanceText(const char *document, std::uint32_t length, char *out, std::uint32_t size) {
  using namespace pmt_xml_guest_entries;
  return answer(out, size, [&] {
    std::istringstream input(std::string(document, length));
    ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree(ptstring<char>());
    const bool read = !pmtReadInstance(input, tree).fail();
    std::ostringstream text;
    pmtWriteInstance(text, tree);
    return std::string(read ? "read\n" : "not read\n") + text.str();
  });
}

}  // extern "C"
