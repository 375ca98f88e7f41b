/*
 * Turns the events of a schema parser into linked definition records. startElement picks a handler
 * by a few characters of the local name; the handler makes a record, adds it to the innermost open
 * complex type and sets a current pointer that later events read. endElement clears or pops those
 * pointers, so events must come in document order. The schema element has to come first, because
 * groups, attributes and simple types are refused while no complex type is open. The name and
 * bounds of an element without a type wait in members until an anonymous type inside it takes
 * them.
 */
#include "PmtSchemaSAX2Handler.h"

#include "PmtFacetFactory.h"
#include "PmtOrderChoice.h"
#include "PmtOrderSequence.h"
#include "pmtNarrow.h"

namespace pmt_schema_sax2_handler {

// The character at a position; NUL past the end, so a short name matches
// no test there.
char at(const ptstring<char> &name, std::size_t position) {
  return position < name.length() ? name.c_str()[position] : '\0';
}

// Reads digits up to the first other character: "12abc" gives 12, while "abc" and "-5" give 0. The
// unsigned arithmetic wraps at 32 bits, so "4294967297" gives 1.
std::uint32_t leadingNumber(const ptstring<char> &text) {
  std::uint32_t value = 0;
  for (const char *c = text.c_str(); *c >= '0' && *c <= '9'; ++c) value = value * 10 + static_cast<std::uint32_t>(*c - '0');
  return value;
}

// A tab or line feed counts as a blank; a run of three or more blanks
// before a non-blank goes entirely, shorter runs and the blanks at the end
// stay; a text of blanks only becomes empty.
std::string normaliseAnnotation(const std::string &text) {
  // Indented line breaks vanish: "a", a line feed, three blanks and "b" are a run of four and give
  // "ab", while "a", two blanks and "b" stay unchanged.
  std::string out;
  std::size_t run = 0;
  bool visible = false;
  for (char c : text) {
    if (c == '\t' || c == '\n') c = ' ';
    if (c == ' ') {
      ++run;
      continue;
    }
    if (run < 3) out.append(run, ' ');
    run = 0;
    out += c;
    visible = true;
  }
  if (!visible) return std::string();
  // The run at the end never met a non-blank, so it is added here whatever its length.
  out.append(run, ' ');
  return out;
}

}  // namespace pmt_schema_sax2_handler

// Only the pointer is kept, so the vector must outlive the reading.
PmtSchemaSAX2Handler::PmtSchemaSAX2Handler(PmtValueTexts *pendingLocations) : pendingLocations(pendingLocations) {}

// An absent attribute and one with an empty value give the same answer; the callers' empty() tests
// treat both as not given.
ptstring<char> PmtSchemaSAX2Handler::getAttributeValue(const PmtSAX2Attributes &attributes, const char *localName) {
  for (std::size_t i = 0; i < attributes.getLength(); ++i)
    if (attributes.getLocalName(i).equals(localName)) return pmtNarrow(attributes.getValue(i));
  return ptstring<char>();
}

// Sets both members afresh, so a caller that still needs the earlier bounds must save them first.
// minOccurs="2" alone gives 2 and 2, because the default maximum 1 is raised; maxOccurs="0" alone
// gives 0 and 1.
void PmtSchemaSAX2Handler::readOccurs(const PmtSAX2Attributes &attributes) {
  minOccurs = 0;
  maxOccurs = 1;
  const ptstring<char> minimum = getAttributeValue(attributes, "minOccurs");
  const ptstring<char> maximum = getAttributeValue(attributes, "maxOccurs");
  if (!minimum.empty()) minOccurs = pmt_schema_sax2_handler::leadingNumber(minimum);
  if (!maximum.empty())
    maxOccurs = maximum.equals("unbounded") ? 2147483647u : pmt_schema_sax2_handler::leadingNumber(maximum);
  if (maxOccurs == 0) maxOccurs = 1;
  if (maxOccurs < minOccurs) maxOccurs = minOccurs;
}

void PmtSchemaSAX2Handler::startElement(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) {
  using pmt_schema_sax2_handler::at;
  // Markup inside an annotation must not reach the dispatch below, where an element named
  // "example", say, would be taken for an extension by its first two letters.
  if (inAnnotation) {
    if (localName.equals("brief")) inBrief = true;
    else if (localName.equals("detail")) inDetail = true;
    return;
  }
  const char first = at(localName, 0);
  const char second = at(localName, 1);
  switch (first) {
    case 'a':
      if (second == 'n') {
        inAnnotation = true;
        status = true;
      } else if (second == 't') {
        status = handleAttribute(attributes);
      } else {
        status = true;
      }
      return;
    case 'c':
      // Position 7 is 'T' in "complexType" but 'C' in "complexContent", which is accepted without
      // any action; its children do the work.
      if (second == 'h') status = handleChoice();
      else if (second == 'o') status = at(localName, 7) == 'T' ? handleComplexType(attributes) : true;
      else status = false;
      return;
    case 'd':
      inAnnotation = true;
      return;
    case 'e':
      if (second == 'l') {
        status = handleElement(attributes);
      } else if (second == 'n') {
        // Outside a restriction the value is ignored and status keeps what an earlier element set;
        // the facets under 'm' follow the same rule.
        if (inRestriction) status = handleEnumeration(localName, attributes);
      } else if (second == 'x') {
        status = handleExtension(attributes);
      } else {
        status = false;
      }
      return;
    case 'i':
      status = handleImport(attributes);
      return;
    case 'l':
      status = handleList(attributes);
      return;
    case 'm':
      if (inRestriction) status = handleFacet(localName, attributes);
      return;
    case 'r':
      status = handleRestriction(attributes);
      return;
    case 's':
      // Position 6 is 'T' in "simpleType" and 'C' in "simpleContent".
      if (second == 'c') status = handleSchema();
      else if (second == 'e') status = handleSequence();
      else if (second == 'i') status = at(localName, 6) == 'T' ? handleSimpleType(attributes) : handleSimpleContent();
      else status = false;
      return;
    default:
      status = false;
  }
}

void PmtSchemaSAX2Handler::endElement(const ptstring<char> &localName) {
  using pmt_schema_sax2_handler::at;
  if (inAnnotation) {
    // The end of the annotation clears all three flags, so a brief or detail left open cannot
    // collect later text.
    if (localName.equals("annotation")) inAnnotation = inBrief = inDetail = false;
    else if (localName.equals("brief")) inBrief = false;
    else if (localName.equals("detail")) inDetail = false;
    return;
  }
  const char first = at(localName, 0);
  if (first == 'a') {
    currentAttribute = nullptr;
  } else if (first == 'c' && at(localName, 7) == 'T') {
    // handleSimpleContent has already moved currentComplexType to the parent. Popping again here
    // would leave the enclosing type too early, so only the flag is cleared.
    if (inSimpleContent) {
      inSimpleContent = false;
    } else {
      currentElement = nullptr;
      if (currentComplexType != nullptr) currentComplexType = currentComplexType->parent;
    }
  } else if (first == 'e' && at(localName, 1) == 'l') {
    // An outer element is not restored: after an inner one ends, attributes and annotation text go
    // to the enclosing type.
    currentElement = nullptr;
  } else if (first == 'r') {
    inRestriction = false;
    // Without this reset the values of the next restriction would join the enumeration of this
    // one.
    currentEnumeration = nullptr;
  } else if (first == 's') {
    currentSimpleType = nullptr;
  }
}

// A schema element inside an open type is refused. The record made here has no parent, so it ends
// the chain that endElement climbs.
bool PmtSchemaSAX2Handler::handleSchema() {
  if (currentComplexType != nullptr) return false;
  schemaDefinition = make<PmtComplexTypeDefinition>("schema", "schema", 0, 1);
  currentComplexType = schemaDefinition;
  return true;
}

bool PmtSchemaSAX2Handler::handleElement(const PmtSAX2Attributes &attributes) {
  const ptstring<char> name = getAttributeValue(attributes, "name");
  if (name.empty()) {
    if (currentComplexType == nullptr) return true;
    const ptstring<char> ref = getAttributeValue(attributes, "ref");
    if (ref.empty()) return true;
    // The record found is added itself, not a copy, so both places share it and bounds written
    // beside the ref are not read. A ref that finds nothing is still accepted.
    if (PmtBaseOrder *found = currentComplexType->findElement(ref)) currentComplexType->addToCurrentGroup(found);
    return true;
  }
  // Set before the type is looked at, because an anonymous type inside this element is named after
  // it.
  lastElementName = name;
  const ptstring<char> type = getAttributeValue(attributes, "type");
  readOccurs(attributes);
  // No record is made yet: the complexType or simpleType child makes it, using lastElementName and
  // the bounds just read.
  if (type.empty()) return true;
  if (type.equals("xsd:complexType") || type.equals("complexType")) return handleComplexType(attributes);
  auto *element = make<PmtOrderElement>(name, type, minOccurs, maxOccurs);
  element->nillable = getAttributeValue(attributes, "nillable");
  // The record is owned by the handler but linked nowhere, and clearing currentElement keeps later
  // attributes off it.
  if (currentComplexType == nullptr) {
    currentElement = nullptr;
    return true;
  }
  currentComplexType->addToCurrentGroup(element);
  // The group keeps the order of declaration, the map serves lookup by name. A repeated name is
  // added to the group even when the map does not take it.
  currentComplexType->elements.emplace(name, element);
  currentElement = element;
  return true;
}

bool PmtSchemaSAX2Handler::handleComplexType(const PmtSAX2Attributes &attributes) {
  // The bounds of the enclosing element, saved because readOccurs overwrites them with those of
  // the type's own tag.
  const std::uint32_t savedMin = minOccurs;
  const std::uint32_t savedMax = maxOccurs;
  ptstring<char> name = getAttributeValue(attributes, "name");
  readOccurs(attributes);
  if (name.empty()) {
    // An anonymous type stands for its element, with the element's bounds.
    name = lastElementName;
    // For an element with bounds 1 and 4 around a plain complexType tag, readOccurs gives 0 and 1,
    // and these two lines bring back 1 and 4.
    if (minOccurs < savedMin) minOccurs = savedMin;
    if (maxOccurs < savedMax) maxOccurs = savedMax;
  }
  auto *type = make<PmtComplexTypeDefinition>(name, getAttributeValue(attributes, "type"), minOccurs, maxOccurs);
  if (currentComplexType != nullptr) {
    // endElement follows this link to return to the enclosing type.
    type->parent = currentComplexType;
    currentComplexType->addToCurrentGroup(type);
    currentComplexType->elements.emplace(name, type);
    currentComplexType->types.emplace(name, type);
  }
  currentComplexType = type;
  return true;
}

bool PmtSchemaSAX2Handler::handleSimpleType(const PmtSAX2Attributes &attributes) {
  if (currentComplexType == nullptr) return false;
  const std::uint32_t savedMin = minOccurs;
  const std::uint32_t savedMax = maxOccurs;
  ptstring<char> name = getAttributeValue(attributes, "name");
  readOccurs(attributes);
  if (name.empty()) {
    // For an element "Width" the type is registered as "Width.SimpleType", and the element made
    // below carries that text as its type name, which ties the two together.
    name = lastElementName + ".SimpleType";
    if (minOccurs < savedMin) minOccurs = savedMin;
    if (maxOccurs < savedMax) maxOccurs = savedMax;
    // handleElement made no record for an element without a type, so it is made here and becomes
    // current for annotation text and attributes.
    auto *element = make<PmtOrderElement>(lastElementName, name, minOccurs, maxOccurs);
    currentComplexType->addToCurrentGroup(element);
    currentComplexType->elements.emplace(lastElementName, element);
    currentElement = element;
  }
  auto *simple = make<PmtSimpleTypeDefinition>();
  // A restriction or list inside the type overwrites this base through setSimpleBase.
  simple->baseTypeName = getAttributeValue(attributes, "itemType");
  currentSimpleType = simple;
  currentComplexType->addToCurrentGroup(simple);
  currentComplexType->types.emplace(name, simple);
  return true;
}

bool PmtSchemaSAX2Handler::handleSimpleContent() {
  if (currentComplexType == nullptr) return false;
  // From here the type is read as an element with simple content.
  PmtComplexTypeDefinition *type = currentComplexType;
  // Attributes and annotation text that follow go to the type through currentElement, while new
  // declarations go to its parent.
  currentElement = type;
  currentComplexType = type->parent;
  type->kind = 0;
  inSimpleContent = true;
  return true;
}

bool PmtSchemaSAX2Handler::startGroup(PmtOrderGroup *group) {
  // Groups are never closed: every later child of this type goes to the
  // group opened last.
  currentComplexType->addGroup(group);
  return true;
}

bool PmtSchemaSAX2Handler::handleSequence() {
  return currentComplexType != nullptr && startGroup(make<PmtOrderSequence>());
}

bool PmtSchemaSAX2Handler::handleChoice() { return currentComplexType != nullptr && startGroup(make<PmtOrderChoice>()); }

bool PmtSchemaSAX2Handler::handleAttribute(const PmtSAX2Attributes &attributes) {
  if (currentComplexType == nullptr) return false;
  PmtOrderAttribute *attribute = nullptr;
  const ptstring<char> ref = getAttributeValue(attributes, "ref");
  if (!ref.empty()) {
    // Only attributes declared earlier can be found, and the found record is shared by everything
    // that refers to it.
    attribute = currentComplexType->findAttribute(ref);
    if (attribute == nullptr) return false;
  } else {
    attribute = make<PmtOrderAttribute>();
    attribute->name = getAttributeValue(attributes, "name");
    attribute->typeName = getAttributeValue(attributes, "type");
    attribute->use = getAttributeValue(attributes, "use");
    attribute->fixedValue = getAttributeValue(attributes, "fixed");
    attribute->defaultValue = getAttributeValue(attributes, "default");
    // Makes the attribute available to a later ref in this type.
    currentComplexType->attributeDecls.emplace(attribute->name, attribute);
  }
  // An open element takes precedence over the type around it; a type with simple content counts as
  // such an element.
  if (currentElement != nullptr) currentElement->addAttribute(attribute);
  else currentComplexType->addAttribute(attribute);
  currentAttribute = attribute;
  return true;
}

bool PmtSchemaSAX2Handler::handleRestriction(const PmtSAX2Attributes &attributes) {
  // With no simple type open this fails before inRestriction is set, so the enumerations and
  // facets inside are skipped.
  if (!setSimpleBase(attributes, "base", false)) return false;
  inRestriction = true;
  return true;
}

bool PmtSchemaSAX2Handler::handleList(const PmtSAX2Attributes &attributes) {
  return setSimpleBase(attributes, "itemType", true);
}

bool PmtSchemaSAX2Handler::setSimpleBase(const PmtSAX2Attributes &attributes, const char *from, bool isList) {
  if (currentSimpleType == nullptr) return false;
  // A missing attribute leaves the base empty and is still accepted; only the lack of an open
  // simple type is refused.
  currentSimpleType->baseTypeName = getAttributeValue(attributes, from);
  currentSimpleType->isList = isList;
  return true;
}

bool PmtSchemaSAX2Handler::handleExtension(const PmtSAX2Attributes &attributes) {
  const ptstring<char> base = getAttributeValue(attributes, "base");
  if (base.empty()) return false;
  if (currentElement != nullptr) currentElement->baseTypeName = base;
  if (currentComplexType != nullptr) currentComplexType->baseTypeName = base;
  return currentComplexType != nullptr;
}

PmtOrderFacet *PmtSchemaSAX2Handler::newFacet(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) {
  auto *facet = make<PmtOrderFacet>();
  facet->name = pmtXsdPrefix() + localName;
  // Only the exact text "true" counts; "1" leaves the facet not fixed.
  facet->fixed = getAttributeValue(attributes, "fixed").equals("true");
  return facet;
}

// The facet goes to the simple type, else the attribute, else the element,
// else the complex type being declared; false when there is none.
bool PmtSchemaSAX2Handler::attachFacet(PmtOrderFacet *facet) {
  // The simple type keeps every facet, even of a repeated name, whereas addFacet of an attribute
  // or element drops the second one.
  if (currentSimpleType != nullptr) currentSimpleType->facets.push_back(facet);
  else if (currentAttribute != nullptr) currentAttribute->addFacet(facet);
  else if (currentElement != nullptr) currentElement->addFacet(facet);
  else if (currentComplexType != nullptr) currentComplexType->addFacet(facet);
  else return false;
  return true;
}

bool PmtSchemaSAX2Handler::handleEnumeration(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) {
  // All values of a restriction gather in one facet: three enumeration elements give one record
  // with three values. It is attached once, and later values reach it through the pointer.
  if (currentEnumeration == nullptr) {
    currentEnumeration = newFacet(localName, attributes);
    currentEnumeration->values.push_back(getAttributeValue(attributes, "value"));
    attachFacet(currentEnumeration);
    return true;
  }
  currentEnumeration->values.push_back(getAttributeValue(attributes, "value"));
  return true;
}

bool PmtSchemaSAX2Handler::handleFacet(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) {
  PmtOrderFacet *facet = newFacet(localName, attributes);
  facet->values.push_back(getAttributeValue(attributes, "value"));
  return attachFacet(facet);
}

bool PmtSchemaSAX2Handler::handleImport(const PmtSAX2Attributes &attributes) {
  // Nothing is loaded here. A tag without a schemaLocation adds an empty text.
  if (pendingLocations != nullptr) pendingLocations->push_back(getAttributeValue(attributes, "schemaLocation"));
  return true;
}

void PmtSchemaSAX2Handler::text(const char16_t *chars, std::size_t length) {
  if (!inBrief && !inDetail) return;
  // The element comes first, so text inside an element within a type describes the element and not
  // the type.
  PmtBaseOrder *target = currentElement;
  if (target == nullptr) target = currentSimpleType;
  if (target == nullptr) target = currentComplexType;
  if (target == nullptr) return;
  const ptstring<char> narrow = pmtNarrow(std::u16string_view(chars, length));
  // Each call is normalised by itself, so a run of blanks split over two calls is counted
  // separately in each.
  const std::string chunk = pmt_schema_sax2_handler::normaliseAnnotation(narrow.str());
  ptstring<char> &field = inBrief ? target->brief : target->detail;
  // A parser may deliver one text in several calls; the pieces are joined with one added blank.
  if (!field.empty()) field += ' ';
  field += ptstring<char>(chunk.data(), static_cast<ptstring<char>::size_type>(chunk.size()));
}
