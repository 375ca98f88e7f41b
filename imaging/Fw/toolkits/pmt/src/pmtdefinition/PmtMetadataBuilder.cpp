/*
 * Walks the schema reader's records depth first and registers prototypes for them under dotted
 * paths. build resolves the root name to a record; buildNode sends element records to
 * createElementValue and complex types to buildComposite, which makes the node, merges its bases,
 * adds attributes and facets, and lets buildGroups call buildNode again for the children.
 * Resolving a type also writes: facets, attributes and groups found on the way are merged into the
 * records, so it has to run before the steps that read them. mBuilding and mInherited, shared by
 * the whole walk, stop endless recursion and repeated merging.
 */
#include "PmtMetadataBuilder.h"

#include <limits>
#include <string>
#include <vector>

#include "PmtAttributeT.h"
#include "PmtChoiceModelGroup.h"
#include "PmtCompositeMetadata.h"
#include "PmtRootMetadata.h"
#include "PmtSequenceModelGroup.h"
#include "PmtSimpleTypeDefinition.h"
#include "PmtTextReader.h"
#include "attachFacets.h"
#include "pmtCreateMetadataValue.h"
#include "pmtKeepText.h"
#include "pmtStartsWith.h"
#include "pmtTypeName.h"

namespace pmt_metadata_builder {

const ptstring<char> &xsd() {
  static const ptstring<char> prefix("xsd:");
  return prefix;
}

// The text after the first ":"; all of it without one, or empty when
// `emptyWithout` is set.
ptstring<char> afterColon(const ptstring<char> &name, bool emptyWithout) {
  // "xsd:int" gives "int" either way; "int" gives "int", or empty text with emptyWithout set,
  // which is how createElementValue ends its search for an unknown name.
  const auto colon = name.find(':', 0);
  if (colon == static_cast<ptstring<char>::size_type>(-1)) return emptyWithout ? ptstring<char>() : name;
  return name.substr(static_cast<std::size_t>(colon) + 1);
}

// The root sits under the empty key, so its children get their bare name: A below the root is "A",
// and B below that is "A.B".
ptstring<char> childPath(const ptstring<char> &parentPath, const ptstring<char> &name) {
  return parentPath.empty() ? name : parentPath + "." + name;
}

// Occurrence counts are unsigned in the records and signed in the model groups. A count of
// 4294967295 becomes 2147483647 here, where a plain cast would make it negative.
std::int32_t bound(std::uint32_t value) { return value > 2147483647u ? 2147483647 : static_cast<std::int32_t>(value); }

void addFacets(PmtOrderFacets &into, const PmtOrderFacets &from) {
  for (PmtOrderFacet *facet : from) pmtAddOrderFacet(into, facet);
}

// Leading decimal integer (blanks, a sign, digits); 0 without digits.
long long leadingInteger(const ptstring<char> &text) {
  const char *c = text.c_str();
  while (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r') ++c;
  const bool negative = *c == '-';
  if (*c == '-' || *c == '+') ++c;
  long long value = 0;
  // Digits are taken only while the value is below 10^12, so it stays below 10^13 and cannot
  // overflow; the rest are read past and dropped. "12345678901234567" gives 1234567890123, and
  // "-12x" gives -12.
  for (; *c >= '0' && *c <= '9'; ++c)
    if (value < 1000000000000LL) value = value * 10 + (*c - '0');
  return negative ? -value : value;
}

// Leading decimal number, read without the runtime's locale so that both
// builds agree; 0 without one, or when it is beyond the type's range.
double leadingReal(const ptstring<char> &text, double maximum) {
  double value = 0.0;
  PmtTextReader reader(text.str());
  return reader.readReal(maximum, value) ? value : 0.0;
}

// Declared ahead of its body so that the specializations below can name it; the general body, for
// the integer types, comes last.
template <class T>
T converted(const ptstring<char> &text);
template <>
bool converted<bool>(const ptstring<char> &text) {
  // Text other than "true" gives false, and so does a missing default.
  return text.equals("true");
}
template <>
float converted<float>(const ptstring<char> &text) {
  return static_cast<float>(leadingReal(text, std::numeric_limits<float>::max()));
}
template <>
double converted<double>(const ptstring<char> &text) {
  return leadingReal(text, std::numeric_limits<double>::max());
}
template <>
std::string converted<std::string>(const ptstring<char> &text) {
  return text.str();
}
template <class T>
T converted(const ptstring<char> &text) {
  // Narrowed to the type's width.
  return static_cast<T>(static_cast<unsigned long long>(leadingInteger(text)));
}

template <class T>
ZnSmartPtr<PmtAttribute> attribute(const PmtOrderAttribute &record, const ptstring<char> &declared, bool list) {
  // For a list, the default and the fixed value each become a vector of exactly one element,
  // converted from the text. Empty text still makes an element, 0 for the number types.
  if (list) {
    using V = std::vector<T>;
    return ZnSmartPtr<PmtAttribute>(new PmtAttributeT<V>(record.name, declared, PmtValueTraits<V>::typeName(),
                                                         V(1, converted<T>(record.defaultValue)),
                                                         V(1, converted<T>(record.fixedValue)), record.use));
  }
  return ZnSmartPtr<PmtAttribute>(new PmtAttributeT<T>(record.name, declared, PmtValueTraits<T>::typeName(),
                                                       converted<T>(record.defaultValue),
                                                       converted<T>(record.fixedValue), record.use));
}

}  // namespace pmt_metadata_builder

bool PmtMetadataBuilder::build(const ptstring<char> &rootElementName) {
  mRootElementName = rootElementName;
  PmtComplexTypeDefinition *schema = mHandler.schemaDefinition;
  if (schema == nullptr) return false;
  // A type of the given name wins over an element of that name. An element only leads to its type,
  // whose record is then built in its place.
  PmtBaseOrder *type = schema->findType(rootElementName);
  if (type == nullptr) {
    PmtBaseOrder *element = schema->findElement(rootElementName);
    auto *declared = dynamic_cast<PmtOrderElement *>(element);
    if (declared == nullptr) return false;
    type = schema->findType(declared->typeName);
    if (type == nullptr) return false;
    // The type's record itself is changed, so that the node carries the element's name and
    // declared type; later users of the record see the new names too.
    type->name = declared->name;
    if (auto *typed = dynamic_cast<PmtOrderElement *>(type)) typed->typeName = declared->typeName;
  }
  // buildNode takes only kinds 0 and 4, so a root name that leads to a simple type gives false
  // here.
  return buildNode(*type, *schema, nullptr, ptstring<char>(), rootElementName, ptstring<char>());
}

bool PmtMetadataBuilder::buildNode(PmtBaseOrder &record, PmtComplexTypeDefinition &scope, PmtMetadata *parent,
                                   const ptstring<char> &parentPath, const ptstring<char> &name,
                                   const ptstring<char> &typeName) {
  const ptstring<char> path = pmt_metadata_builder::childPath(parentPath, name);
  auto *composite = dynamic_cast<PmtCompositeMetadata *>(parent);
  if (record.kind == 0) {
    auto *element = dynamic_cast<PmtOrderElement *>(&record);
    if (element == nullptr) return false;
    // This comes first because it also merges the facets and attributes of the types it passes
    // into *element, where addAttributes and attachFacets read them below.
    ZnSmartPtr<PmtMetadata> value = createElementValue(*element, scope, parent, parentPath);
    // Null is no failure: either the element has no value type and is left out, or its type is
    // complex and createElementValue has already built and registered the composite.
    if (value.isNull()) return true;
    value->mBrief = pmtKeepText(element->brief);
    value->mDetail = pmtKeepText(element->detail);
    if (!pmtGetElementPrototypes(ptstring<char>())->insert(path, value)) return false;
    addAttributes(*value, path, *element, scope);
    attachFacets(value, *element);
    // buildGroups gives the parent its model group before it builds the children, so the group is
    // there to take the entry.
    if (composite != nullptr && !composite->mModelGroup.isNull())
      composite->mModelGroup->addElement(name, path, pmt_metadata_builder::bound(element->minOccurs),
                                         pmt_metadata_builder::bound(element->maxOccurs), element->nillable);
    return true;
  }
  auto *complex = dynamic_cast<PmtComplexTypeDefinition *>(&record);
  if (record.kind != 4 || complex == nullptr) return false;
  // A type met again inside its own content would be built without end.
  if (!mBuilding.insert(complex).second) return false;
  const bool built = buildComposite(*complex, scope, parent, path, name, typeName);
  // Erased again so that mBuilding holds only the types on the current path: two sibling elements
  // may share one type, while a type nested in itself at whatever depth is refused.
  mBuilding.erase(complex);
  return built;
}

bool PmtMetadataBuilder::buildComposite(PmtComplexTypeDefinition &record, PmtComplexTypeDefinition &scope,
                                        PmtMetadata *parent, const ptstring<char> &path, const ptstring<char> &name,
                                        const ptstring<char> &typeName) {
  // The record's own type name comes first, then the one passed in by the caller, then
  // "anonymous".
  ptstring<char> nodeTypeName = !record.typeName.empty() ? record.typeName : typeName;
  if (nodeTypeName.empty()) nodeTypeName = "anonymous";
  PmtElementPrototypes *elements = pmtGetElementPrototypes(ptstring<char>());
  const bool isRoot = name == mRootElementName;
  // A root R with a child A that holds B gives the keys "", "A" and "A.B"; the root's name appears
  // in none of them.
  const ptstring<char> key = isRoot ? ptstring<char>() : path;
  if (isRoot) mAttributePrototypes = pmtGetAttributePrototypes(ptstring<char>());
  ZnSmartPtr<PmtMetadata> node = elements->find(key);
  // A node already at the key is reused: it keeps its texts, gets no second entry in the parent's
  // group, and takes the content below.
  if (node.isNull()) {
    if (isRoot)
      node = ZnSmartPtr<PmtMetadata>(
          new PmtRootMetadata(name, nodeTypeName, 1, elements, mAttributePrototypes, ptstring<char>()));
    else
      node = ZnSmartPtr<PmtMetadata>(new PmtCompositeMetadata(name, nodeTypeName, 1));
    node->mBrief = pmtKeepText(record.brief);
    node->mDetail = pmtKeepText(record.detail);
    const bool inserted = elements->insert(key, node);
    auto *owner = dynamic_cast<PmtCompositeMetadata *>(parent);
    if (owner != nullptr && !owner->mModelGroup.isNull())
      owner->mModelGroup->addElement(name, path, pmt_metadata_builder::bound(record.minOccurs),
                                     pmt_metadata_builder::bound(record.maxOccurs), record.nillable);
    if (!inserted) return false;
  }
  // A leaf registered at the path cannot take content.
  auto *composite = dynamic_cast<PmtCompositeMetadata *>(node.get());
  if (composite == nullptr) return false;
  // inherit must precede the next three calls, which read the attributes, facets and groups it
  // merges into the record. Bases are looked up from the enclosing scope, attribute types from the
  // record itself.
  inherit(record, scope);
  addAttributes(*node, key, record, record);
  attachFacets(node, record);
  return buildGroups(*composite, record, key);
}

// The bases' facets, attributes and groups (groups in front) join the
// record, once per record; a chain that comes back to a type ends there.
void PmtMetadataBuilder::inherit(PmtComplexTypeDefinition &record, PmtComplexTypeDefinition &scope) {
  // One record can be built at several paths; a second merge would add the bases' attributes and
  // groups to it again.
  if (!mInherited.insert(&record).second) return;
  // The record counts as seen from the start, so a chain that leads back to it cannot insert its
  // lists into themselves.
  std::set<const PmtBaseOrder *> seen{&record};
  ptstring<char> baseName = record.baseTypeName;
  while (!baseName.empty()) {
    PmtBaseOrder *base = scope.findType(baseName);
    // A base that findType does not know ends the chain quietly and keeps what was merged so far.
    if (base == nullptr || !seen.insert(base).second) return;
    if (auto *simple = dynamic_cast<PmtSimpleTypeDefinition *>(base)) {
      pmt_metadata_builder::addFacets(record.facets, simple->facets);
      baseName = simple->baseTypeName;
      continue;
    }
    auto *element = dynamic_cast<PmtOrderElement *>(base);
    if (element == nullptr) return;
    pmt_metadata_builder::addFacets(record.facets, element->facets);
    record.attributes.insert(record.attributes.end(), element->attributes.begin(), element->attributes.end());
    // Going outwards, each base is put in front of what is there. With G3 in the record, G2 in its
    // base and G1 in the base of that, the list grows from G3 to G2 G3 to G1 G2 G3.
    if (auto *complex = dynamic_cast<PmtComplexTypeDefinition *>(base))
      record.groups.insert(record.groups.begin(), complex->groups.begin(), complex->groups.end());
    baseName = element->baseTypeName;
  }
}

bool PmtMetadataBuilder::addAttributes(PmtMetadata &node, const ptstring<char> &path, PmtOrderElement &record,
                                       PmtComplexTypeDefinition &scope) {
  auto *complex = dynamic_cast<PmtComplexTypeDefinition *>(&record);
  // A complex type is its own scope, so an attribute can use a simple type declared inside it; an
  // element record uses the scope it was met in.
  PmtComplexTypeDefinition &typeScope = complex != nullptr ? *complex : scope;
  for (PmtOrderAttribute *declared : record.attributes) {
    ZnSmartPtr<PmtAttribute> made = createAttribute(*declared, typeScope);
    if (made.isNull()) continue;
    // Read only after createAttribute, which adds the facets of the attribute's simple types to
    // this same list.
    for (const PmtOrderFacet *facet : declared->facets) made->addFacet(facet->name, facet->values, facet->fixed);
    // The keys look like "A.B:unit", or ":unit" on the root. The node gets only the name with a
    // null attribute, and only once the dictionary has taken the real one. mAttributePrototypes is
    // set when the root composite is built; while it is null, attributes are dropped.
    if (mAttributePrototypes != nullptr && mAttributePrototypes->insert(path + ":" + declared->name, made))
      node.addAttribute(declared->name, ZnSmartPtr<PmtAttribute>());
  }
  return true;
}

bool PmtMetadataBuilder::buildGroups(PmtMetadata &node, PmtComplexTypeDefinition &record, const ptstring<char> &path) {
  // The cast is unchecked: callers must pass a composite, as buildComposite does after its own
  // test.
  auto &composite = static_cast<PmtCompositeMetadata &>(node);
  bool answer = true;
  // A copy: building the children merges bases into their records, so no
  // list being walked may grow under the walk.
  const std::vector<PmtOrderGroup *> groups = record.groups;
  for (PmtOrderGroup *declared : groups) {
    ZnSmartPtr<PmtModelGroup> group;
    if (declared->kind == 2) group = ZnSmartPtr<PmtModelGroup>(new PmtChoiceModelGroup(&composite));
    else group = ZnSmartPtr<PmtModelGroup>(new PmtSequenceModelGroup(&composite));
    // The first group becomes the composite's model group and later ones are hung below it. This
    // has to happen before the children are built, since they enter themselves through
    // mModelGroup.
    if (composite.mModelGroup.isNull()) composite.mModelGroup = group;
    else composite.mModelGroup->addGroup(group);
    // The record becomes the children's scope, so the type names they use are looked up in it
    // before the types around it.
    for (PmtBaseOrder *child : declared->children)
      answer = buildNode(*child, record, &composite, path, child->name, ptstring<char>());
  }
  return answer;
}

ZnSmartPtr<PmtMetadata> PmtMetadataBuilder::createElementValue(PmtOrderElement &element,
                                                               PmtComplexTypeDefinition &scope, PmtMetadata *parent,
                                                               const ptstring<char> &parentPath) {
  using namespace pmt_metadata_builder;
  ptstring<char> current = element.typeName;
  ptstring<char> declared = element.typeName;
  bool list = false;
  std::set<const PmtBaseOrder *> seen;
  // A base type name, where the element has one, is followed first; current still holds the
  // element's own type name.
  PmtBaseOrder *found = scope.findType(!element.baseTypeName.empty() ? element.baseTypeName : current);
  // Follows the type names until one starts with "xsd:". For an element of type Size, where Size
  // is based on Length and Length on xsd:double, current goes Size, Length, xsd:double; the value
  // gets the code of "double" while declared stays Size. An element typed xsd:double directly
  // skips the walk.
  if (!pmtStartsWith(current, xsd())) {
    while (!current.empty()) {
      if (found == nullptr) {
        // An unknown name is tried once more without its prefix, "t:Size" as "Size". Without a
        // colon it becomes empty, which ends the loop.
        current = afterColon(current, true);
      } else if (!seen.insert(found).second) {
        // A chain of types that comes back to itself names no value type.
        return ZnSmartPtr<PmtMetadata>();
      } else if (auto *simple = dynamic_cast<PmtSimpleTypeDefinition *>(found)) {
        current = simple->baseTypeName;
        list = simple->isList;
        addFacets(element.facets, simple->facets);
      } else if (found->kind == 0 && dynamic_cast<PmtOrderElement *>(found) != nullptr) {
        auto *content = static_cast<PmtOrderElement *>(found);
        // A type with simple content passes the walk on to its base, or to its own type when it
        // has no base.
        current = !content->baseTypeName.empty() ? content->baseTypeName : content->typeName;
        addFacets(element.facets, content->facets);
        element.attributes.insert(element.attributes.end(), content->attributes.begin(), content->attributes.end());
      } else {
        PmtElementPrototypes *elements = pmtGetElementPrototypes(ptstring<char>());
        // For a complex type, a prototype registered under the type's name is taken first, then
        // one at the element's own path.
        ZnSmartPtr<PmtMetadata> result = elements->find(element.typeName);
        if (result.isNull()) result = elements->find(childPath(parentPath, element.name));
        // buildNode registers the composite itself, so result stays null and tells the caller that
        // nothing is left to insert.
        if (result.isNull()) buildNode(*found, scope, parent, parentPath, element.name, declared);
        return result;
      }
      if (!current.empty()) {
        found = scope.findType(current);
        // Leaves before another round, in which an xsd name not found among the types would lose
        // its prefix and be looked up as a plain name.
        if (pmtStartsWith(current, xsd())) break;
      }
    }
  }
  const ptstring<char> base = afterColon(current, false);
  declared = afterColon(declared, false);
  if (declared.empty()) declared = "anonymous";
  std::int32_t code = pmtTypeCode(base);
  // Relies on the numbering of the type codes: the list form of a type comes directly after its
  // single form.
  if (list) code += 1;
  return pmtCreateMetadataValue(element.name, declared, code, element.nillable);
}

ZnSmartPtr<PmtAttribute> PmtMetadataBuilder::createAttribute(PmtOrderAttribute &declaredAttribute,
                                                             PmtComplexTypeDefinition &scope) {
  using namespace pmt_metadata_builder;
  ptstring<char> current = declaredAttribute.typeName;
  std::set<const PmtBaseOrder *> seen;
  // The same walk as for elements, but through simple types only and with names looked up exactly
  // as written, prefix included.
  while (!current.empty() && !pmtStartsWith(current, xsd())) {
    PmtBaseOrder *found = scope.findType(current);
    if (found == nullptr) {
      // With an empty name none of the comparisons below match, so an unknown type gives null.
      current = ptstring<char>();
      break;
    }
    auto *simple = dynamic_cast<PmtSimpleTypeDefinition *>(found);
    // A complex type, or a chain back to a type seen, makes no attribute.
    if (simple == nullptr || !seen.insert(simple).second) return ZnSmartPtr<PmtAttribute>();
    current = simple->baseTypeName;
    // Kept in the record, so an attribute typed directly with an xsd name, which skips this loop,
    // uses the isList already set there.
    declaredAttribute.isList = simple->isList;
    addFacets(declaredAttribute.facets, simple->facets);
  }
  const ptstring<char> base = afterColon(current, false);
  const ptstring<char> declared = declaredAttribute.typeName.empty() ? ptstring<char>("anonymous") : declaredAttribute.typeName;
  const bool list = declaredAttribute.isList;
  // The xsd name picks the C++ type that holds the default and fixed values. A name not listed,
  // such as "date", gives null, and addAttributes then leaves the attribute out.
  if (base.equals("byte")) return attribute<char>(declaredAttribute, declared, list);
  if (base.equals("unsignedByte")) return attribute<unsigned char>(declaredAttribute, declared, list);
  if (base.equals("short")) return attribute<std::int16_t>(declaredAttribute, declared, list);
  if (base.equals("unsignedShort")) return attribute<std::uint16_t>(declaredAttribute, declared, list);
  if (base.equals("int")) return attribute<std::int32_t>(declaredAttribute, declared, list);
  if (base.equals("unsignedInt")) return attribute<std::uint32_t>(declaredAttribute, declared, list);
  if (base.equals("boolean")) return attribute<bool>(declaredAttribute, declared, list);
  if (base.equals("float")) return attribute<float>(declaredAttribute, declared, list);
  if (base.equals("double")) return attribute<double>(declaredAttribute, declared, list);
  if (base.equals("string")) return attribute<std::string>(declaredAttribute, declared, list);
  return ZnSmartPtr<PmtAttribute>();
}
