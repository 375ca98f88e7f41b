// Reads a metadata definition written in a small subset of XML Schema into
// definition records under one complex type named "schema". It does not
// validate: elements are told apart by a few characters of their local
// name, so any prefix is accepted and a name that matches a pattern is
// taken for the element the pattern stands for.
//
// `status` is not sticky: each start element that sets it overwrites it, so
// the definition is refused only when the last such start was refused.
// The handler owns every record it made, also those that no map took (a
// repeated name, an element outside any type), and destroys them with
// itself; the builder copies what it keeps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "PmtComplexTypeDefinition.h"
#include "PmtOrderFacet.h"
#include "PmtSAX2DefaultHandler.h"
#include "PmtSimpleTypeDefinition.h"
#include "PmtTypes.h"

class PmtSchemaSAX2Handler : public PmtSAX2DefaultHandler {
 public:
  // Import and include locations are appended to `pendingLocations` when
  // one is given.
  explicit PmtSchemaSAX2Handler(PmtValueTexts *pendingLocations);

  void startElement(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) override;
  void endElement(const ptstring<char> &localName) override;

  // The first attribute of that exact local name, narrow; empty when none.
  static ptstring<char> getAttributeValue(const PmtSAX2Attributes &attributes, const char *localName);
  // minOccurs and maxOccurs as the definition gives them: 0 and 1 when
  // absent, "unbounded" 2147483647, then a maximum of 0 becomes 1 and one
  // below the minimum becomes the minimum.
  void readOccurs(const PmtSAX2Attributes &attributes);

  bool handleSchema();
  bool handleElement(const PmtSAX2Attributes &attributes);
  bool handleComplexType(const PmtSAX2Attributes &attributes);
  bool handleSimpleType(const PmtSAX2Attributes &attributes);
  bool handleSimpleContent();
  bool handleSequence();
  bool handleChoice();
  bool handleAttribute(const PmtSAX2Attributes &attributes);
  bool handleRestriction(const PmtSAX2Attributes &attributes);
  bool handleList(const PmtSAX2Attributes &attributes);
  bool handleExtension(const PmtSAX2Attributes &attributes);
  bool handleEnumeration(const ptstring<char> &localName, const PmtSAX2Attributes &attributes);
  bool handleFacet(const ptstring<char> &localName, const PmtSAX2Attributes &attributes);
  bool handleImport(const PmtSAX2Attributes &attributes);

  bool status = true;
  bool inAnnotation = false;
  bool inBrief = false;
  bool inDetail = false;
  bool inRestriction = false;
  PmtSimpleTypeDefinition *currentSimpleType = nullptr;
  ptstring<char> lastElementName;
  PmtComplexTypeDefinition *currentComplexType = nullptr;
  PmtOrderElement *currentElement = nullptr;
  PmtOrderAttribute *currentAttribute = nullptr;
  PmtComplexTypeDefinition *schemaDefinition = nullptr;
  PmtOrderFacet *currentEnumeration = nullptr;
  PmtValueTexts *pendingLocations;
  std::uint32_t minOccurs = 0;
  std::uint32_t maxOccurs = 1;
  bool inSimpleContent = false;
  std::vector<std::unique_ptr<PmtBaseOrder>> ownedOrders;

 protected:
  // Annotation text: kept inside brief and detail only (see the .cpp).
  void text(const char16_t *chars, std::size_t length) override;

 private:
  template <class T, class... Args>
  T *make(Args &&...args) {
    T *record = new T(std::forward<Args>(args)...);
    ownedOrders.emplace_back(record);
    return record;
  }
  bool startGroup(PmtOrderGroup *group);
  // The simple type being declared restricts or lists the named type.
  bool setSimpleBase(const PmtSAX2Attributes &attributes, const char *from, bool isList);
  bool attachFacet(PmtOrderFacet *facet);
  PmtOrderFacet *newFacet(const ptstring<char> &localName, const PmtSAX2Attributes &attributes);
};
