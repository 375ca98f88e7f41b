/*
 * Implements what the nodes of a metadata tree share: copying, names and paths, attributes made on
 * demand, and default answers for the operations a subclass may override. Lookups of the
 * definition key and of the prototype dictionaries climb the parent links until a node overrides
 * them or the top is reached. An attribute name may be held with an empty reference, which is
 * filled from a prototype found by a path built over the same parent links. The printed forms take
 * their value from the subclass's appendValue.
 */
#include "PmtMetadata.h"

#include "PmtValueTraits.h"

#include "DroskPlatform.h"
#include "DroskProcessWide.h"
#include "PmtAttribute.h"
#include "PmtPrototypeDictionary.h"
#include "pmtTypeName.h"

namespace pmt_metadata {

DroskProcessWide<ptstring<char>> emptyKey;

}  // namespace pmt_metadata

// Hex digits come out lowest first and are then reversed: 0x1a3 yields 3, a, 1 and ends as
// "0x1a3". Null is answered early, since the loop would add no digit and leave a bare "0x".
std::string pmtAddressText(const void *address) {
  const char *digits = "0123456789abcdef";
  auto value = reinterpret_cast<std::uintptr_t>(address);
  if (value == 0) return "0";
  std::string reversed;
  for (; value != 0; value >>= 4) reversed += digits[value & 15];
  return "0x" + std::string(reversed.rbegin(), reversed.rend());
}

PmtMetadata::PmtMetadata(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode)
    : PmtMetadata(name, typeName, typeCode, "false") {}

PmtMetadata::PmtMetadata(const ptstring<char> &name, const ptstring<char> &typeName, std::int32_t typeCode,
                         const ptstring<char> &nillable)
    : mName(name), mTypeName(typeName), mTypeCode(typeCode), mNillable(nillable) {}

PmtMetadata::PmtMetadata(const PmtMetadata &source) : PmtMetadata(source, nullptr) {}

// The counted base is constructed afresh, because references to the source are not references to
// the copy. mBrief and mDetail are copied as plain pointers, so their texts must outlive both
// nodes.
PmtMetadata::PmtMetadata(const PmtMetadata &source, PmtMetadata *parent)
    : ZnRefCount<ZnMutex>(),
      mParent(parent),
      mName(source.mName),
      mTypeName(source.mTypeName),
      mTypeCode(source.mTypeCode),
      mNillable(source.mNillable),
      mValueSet(source.mValueSet),
      mAttributes(source.mAttributes),
      mOccurrence(source.mOccurrence),
      mMultiple(source.mMultiple),
      mBrief(source.mBrief),
      mDetail(source.mDetail) {}

PmtMetadata::~PmtMetadata() = default;

// The answer is a reference, so a tree without an override needs an object that outlives the call;
// the process-wide empty string serves as that.
const ptstring<char> &PmtMetadata::getDefinitionKey() const {
  return mParent != nullptr ? mParent->getDefinitionKey() : pmt_metadata::emptyKey.get();
}

PmtElementPrototypes *PmtMetadata::getElementPrototypes() const {
  return mParent != nullptr ? mParent->getElementPrototypes() : nullptr;
}

PmtAttributePrototypes *PmtMetadata::getAttributePrototypes() const {
  return mParent != nullptr ? mParent->getAttributePrototypes() : nullptr;
}

ZnSmartPtr<PmtAttribute> PmtMetadata::getAttribute(const ptstring<char> &name, bool create) {
  const auto entry = mAttributes.find(name);
  if (entry == mAttributes.end()) return ZnSmartPtr<PmtAttribute>();
  if (!entry->second.isNull() || !create) return entry->second;
  PmtAttributePrototypes *prototypes = getAttributePrototypes();
  if (prototypes == nullptr) return ZnSmartPtr<PmtAttribute>();
  // The prototype's path is the node path without indexes, a colon and the name, such as "a.b:c"
  // for attribute c of node a.b. The result is stored in the entry, so later calls answer the same
  // object.
  entry->second = prototypes->instantiate(getPath(false) + ":" + name);
  return entry->second;
}

void PmtMetadata::addAttribute(const ptstring<char> &name, const ZnSmartPtr<PmtAttribute> &attribute) {
  // The reference may be empty: the name then counts as allowed, and getAttribute can fill the
  // entry later.
  mAttributes.emplace(name, attribute);
}

PmtAttributeMap PmtMetadata::getAttributes(bool instantiate) {
  if (instantiate) {
    // Filling assigns to entries that already exist and adds or removes no key, so the loop's
    // iterators stay valid. Without a prototype dictionary the entries stay empty and are returned
    // that way, so callers must test each reference.
    for (auto &entry : mAttributes)
      if (entry.second.isNull()) getAttribute(entry.first, true);
    return mAttributes;
  }
  PmtAttributeMap held;
  for (const auto &entry : mAttributes)
    if (!entry.second.isNull()) held.insert(entry);
  return held;
}

void PmtMetadata::removeAttribute(const ptstring<char> &name) { mAttributes.erase(name); }

void PmtMetadata::removeAllAttributes() { mAttributes.clear(); }

ZnSmartPtr<PmtMetadata> PmtMetadata::getMetadata(const ptstring<char> &, bool) { return ZnSmartPtr<PmtMetadata>(); }

PmtMetadataListIterator PmtMetadata::getMetadataList(const PmtKeyList &, bool, std::int32_t) {
  return PmtMetadataListIterator();
}

PmtMetadataListIterator PmtMetadata::getMetadataList(const ptstring<char> &, bool, std::int32_t) {
  return PmtMetadataListIterator();
}

void PmtMetadata::removeMetadata(const PmtKeyList &, std::int32_t) {}

void PmtMetadata::removeMetadata(const ptstring<char> &, std::int32_t) {}

std::u16string PmtMetadata::getValueText() const { return std::u16string(); }

void PmtMetadata::setValueText(const std::u16string &) { mValueSet = true; }

std::string PmtMetadata::briefText(bool withPath) const {
  std::string text = "{" + getTypeName().str() + "," + (withPath ? getPath(false) : getOccurrenceName(false)).str() + ",";
  appendValue(text);
  return text + "}";
}

std::ostream &PmtMetadata::printBrief(std::ostream &stream, bool withPath) const { return stream << briefText(withPath); }

bool PmtMetadata::isComposite() const { return false; }

void PmtMetadata::acceptImpl(PmtMdVisitorImpl *) {}

void PmtMetadata::accept(PmtMetadataVisitor *) {}

void PmtMetadata::show(bool, std::int32_t, bool) const {
  drosk_platform::writeStandardOutputLine("Default show() for metadata item called.");
}

bool PmtMetadata::isValid() const { return true; }

void PmtMetadata::addFacet(const ptstring<char> &, const PmtValueTexts &, bool) {}

bool PmtMetadata::isValueSet() const { return mValueSet; }

std::ostream &PmtMetadata::writeValue(std::ostream &stream) const {
  std::string text;
  appendValue(text);
  return stream << text;
}

ptstring<char> PmtMetadata::getOccurrenceName(bool withIndex) const {
  if (!withIndex || !mMultiple) return mName;
  std::string index;
  PmtValueTraits<std::uint32_t>::write(index, mOccurrence);
  return mName + "[" + index.c_str() + "]";
}

ptstring<char> PmtMetadata::getPath(bool withIndex) const {
  const ptstring<char> own = getOccurrenceName(withIndex);
  // The root's name is left out of the paths of the nodes below it. Under root r, child a (second
  // of several) with child b gives "a[2].b" with indexes and "a.b" without.
  if (mParent == nullptr || mParent->mParent == nullptr) return own;
  return mParent->getPath(withIndex) + "." + own;
}

ptstring<char> PmtMetadata::getTypeName() const { return pmtTypeName(mTypeCode); }

void PmtMetadata::showAttributes(std::int32_t indent) const {
  for (const auto &entry : mAttributes) {
    if (!entry.second.isNull()) {
      entry.second->show(indent);
    } else {
      // A negative indent is raised to 0 before the cast, which would otherwise turn it into a
      // huge string length.
      drosk_platform::writeStandardOutputLine(std::string(static_cast<std::size_t>(indent > 0 ? indent : 0) * 2, ' ') +
                                              "PmtAttribute(" + entry.first.str() + ", not instantiated)");
    }
  }
}
