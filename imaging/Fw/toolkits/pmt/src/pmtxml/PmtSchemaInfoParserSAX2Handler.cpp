/*
 * Builds the list of bindings from parser events. A binding element appends a node and opens it;
 * inside it, the start of a known child selects the field that text goes to, and its end deselects
 * it. Text between children, such as indentation, therefore reaches no field, and elements outside
 * a binding are ignored.
 */
#include "PmtSchemaInfoParserSAX2Handler.h"

#include "pmtNarrow.h"

void PmtSchemaInfoParserSAX2Handler::startElement(const ptstring<char> &localName, const PmtSAX2Attributes &) {
  if (!inBinding) {
    if (!localName.equals("MetadataDefinitionBinding")) return;
    std::unique_ptr<PmtDefinitionBinding> made(new PmtDefinitionBinding());
    // The plain pointer is taken before ownership moves into the list, as the owner is null
    // afterwards; the tail needs it to append without walking the list.
    PmtDefinitionBinding *added = made.get();
    if (tail == nullptr) head = std::move(made);
    else tail->next = std::move(made);
    tail = added;
    inBinding = true;
    return;
  }
  // A child's start begins its field afresh: a repeated child replaces the
  // earlier text.
  if (localName.equals("MetadataDefnFileURI")) {
    inDefnFileURI = true;
    inRootElementName = inTranslationTableURI = false;
    tail->definitionFile = ptstring<char>();
  } else if (localName.equals("RootElementName")) {
    inRootElementName = true;
    inDefnFileURI = inTranslationTableURI = false;
    tail->rootElementName = ptstring<char>();
  } else if (localName.equals("AssociatedTranslationTableURI")) {
    inTranslationTableURI = true;
    inDefnFileURI = inRootElementName = false;
    tail->translationTable = ptstring<char>();
  }
}

void PmtSchemaInfoParserSAX2Handler::endElement(const ptstring<char> &localName) {
  if (!inBinding) return;
  if (localName.equals("MetadataDefnFileURI")) inDefnFileURI = false;
  else if (localName.equals("RootElementName")) inRootElementName = false;
  else if (localName.equals("AssociatedTranslationTableURI")) inTranslationTableURI = false;
  else if (localName.equals("MetadataDefinitionBinding")) inBinding = false;
}

void PmtSchemaInfoParserSAX2Handler::text(const char16_t *chars, std::size_t length) {
  if (!inBinding || tail == nullptr) return;
  ptstring<char> *field = inDefnFileURI           ? &tail->definitionFile
                          : inRootElementName     ? &tail->rootElementName
                          : inTranslationTableURI ? &tail->translationTable
                                                  : nullptr;
  // Appended, not assigned, because a SAX parser may deliver one element's text in several pieces:
  // "Ro" and "ot" must give "Root".
  if (field != nullptr) *field += pmtNarrow(std::u16string_view(chars, length));
}
