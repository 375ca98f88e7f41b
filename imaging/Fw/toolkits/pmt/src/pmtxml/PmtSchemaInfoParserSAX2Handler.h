// Reads the bindings of a schema-information file: each
// "MetadataDefinitionBinding", at any depth, gives one binding from the
// texts of its "MetadataDefnFileURI", "RootElementName" and
// "AssociatedTranslationTableURI" children (any order; a repeated child's
// later text wins). Other elements and all attributes are ignored. The
// handler holds the list until it is taken, so a parse that fails part way
// leaves nothing behind.
#pragma once

#include <memory>

#include "PmtDefinitionBinding.h"
#include "PmtSAX2DefaultHandler.h"

class PmtSchemaInfoParserSAX2Handler : public PmtSAX2DefaultHandler {
 public:
  void startElement(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) override;
  void endElement(const ptstring<char> &localName) override;
  std::unique_ptr<PmtDefinitionBinding> takeBindings() {
    tail = nullptr;
    return std::move(head);
  }

  bool inBinding = false;
  bool inDefnFileURI = false;
  bool inRootElementName = false;
  bool inTranslationTableURI = false;
  std::unique_ptr<PmtDefinitionBinding> head;
  PmtDefinitionBinding *tail = nullptr;

 protected:
  void text(const char16_t *chars, std::size_t length) override;
};
