/*
 * Collects translation entries while an XML document is read: an ENTRY element stores its key in
 * mKey, and each later location element combines that key with its own attributes and adds the
 * result to the table.
 */
#include "PmtTranslationTableSAX2Handler.h"

#include "PmtTranslationTable.h"
#include "pmtNarrow.h"

void PmtTranslationTableSAX2Handler::startElement(const ptstring<char> &localName,
                                                  const PmtSAX2Attributes &attributes) {
  const std::size_t count = attributes.getLength();
  // An ENTRY without attributes returns here too and leaves mKey as it was.
  if (count == 0 || localName.equals("TRANSLATION")) return;
  if (localName.equals("ENTRY")) {
    // Cleared first, so that an ENTRY with attributes but no Key does not file its locations under
    // the previous key.
    mKey = ptstring<char>();
    for (std::size_t i = 0; i < count; ++i) {
      if (attributes.getLocalName(i).equals("Key")) {
        mKey = pmtNarrow(attributes.getValue(i));
        break;
      }
    }
    return;
  }
  PmtTranslationEntry entry{mKey, {}, {}, {}, {}};
  for (std::size_t i = 0; i < count; ++i) {
    const ptstring<char> name = attributes.getLocalName(i);
    if (name.equals("Location")) entry.location = pmtNarrow(attributes.getValue(i));
    else if (name.equals("Tag")) entry.tag = pmtNarrow(attributes.getValue(i));
    else if (name.equals("Type")) entry.type = pmtNarrow(attributes.getValue(i));
    else if (name.equals("Translator")) entry.translator = pmtNarrow(attributes.getValue(i));
  }
  mTable->add(localName, entry);
}
