/*
 * Keeps a transform's attributes in two collections that change together: a map that finds them by
 * name and a vector that keeps the order in which they were added. Adding makes its checks before
 * it touches either, and removing takes the attribute out of both and then compares their sizes.
 * Copying walks the vector, so the copy has the same order, and has each attribute clone itself
 * for the new owner.
 */
#include "ImaAttributeBased.h"

#include <algorithm>

#include "ImaError.h"

namespace ima_attribute_based {

const char *const kImaAttributeBasedFile = "ImaAttributeBased";
const char *const kIllegalName = "Illegal attribute name ";
const char *const kNotHeld = "Could not find attribute";
const char *const kInconsistent = "Attribute collections are inconsistent";

}  // namespace ima_attribute_based

ImaAttributeBased::ImaAttributeBased(const ImaAttributeBased &other) : DroskRefCount<DroskMutex>() {
  for (const DroskSmartPtr<ImaAttribute> &attribute : other.ordered) {
    // The map is searched by pointer, not by the attribute's own name, so the copy reuses the
    // original's key. An attribute with no entry is left out, which keeps the copy's two
    // collections equal in size.
    auto held = std::find_if(other.byName.begin(), other.byName.end(),
                             [&](const auto &entry) { return entry.second == attribute; });
    if (held == other.byName.end()) continue;
    DroskSmartPtr<ImaAttribute> copy =
        attribute->clone(const_cast<ImaAttributeBased *>(&other), this);
    ordered.push_back(copy);
    byName[held->first] = copy;
  }
}

ImaAttributeBased::~ImaAttributeBased() {
  // Callbacks hold their owner as a plain pointer: one left on a surviving attribute would call
  // into a destroyed object at its next change.
  for (const DroskSmartPtr<ImaAttribute> &attribute : ordered) attribute->removeRegistrationsOf(this);
}

bool ImaAttributeBased::isLegalAttributeName(const std::string &name) {
  // An empty name is legal; it is tested first because front() needs at least one character.
  if (!name.empty() && name.front() == '}') return false;
  return name.find('=') == std::string::npos && name.find("  ") == std::string::npos &&
         name.find('\t') == std::string::npos;
}

bool ImaAttributeBased::addAttribute(const DroskSmartPtr<ImaAttribute> &attribute) {
  using namespace ima_attribute_based;
  if (attribute.isNull()) return false;
  const std::string &name = attribute->getName();
  if (!isLegalAttributeName(name)) throw ImaError(24, kIllegalName + name, kImaAttributeBasedFile, __LINE__);
  if (byName.count(name) != 0) return false;
  ordered.push_back(attribute);
  byName[name] = attribute;
  return true;
}

DroskSmartPtr<ImaAttribute> ImaAttributeBased::findAttribute(const std::string &name) const {
  auto found = byName.find(name);
  return found == byName.end() ? DroskSmartPtr<ImaAttribute>() : found->second;
}

DroskSmartPtr<ImaAttribute> ImaAttributeBased::getAttributeByIndex(std::size_t index) const {
  return index < ordered.size() ? ordered[index] : DroskSmartPtr<ImaAttribute>();
}

// The reference is to the map's own key, so it ends when that entry is removed.
const std::string &ImaAttributeBased::getAttributeName(const DroskSmartPtr<ImaAttribute> &attribute) const {
  using namespace ima_attribute_based;
  for (const auto &entry : byName)
    if (entry.second == attribute) return entry.first;
  throw ImaError(3, kNotHeld, kImaAttributeBasedFile, __LINE__);
}

bool ImaAttributeBased::removeAttribute(const std::string &name) {
  using namespace ima_attribute_based;
  auto found = byName.find(name);
  if (found == byName.end()) return false;
  if (found->second->isLocked()) return false;
  DroskSmartPtr<ImaAttribute> attribute = found->second;
  auto listed = std::find(ordered.begin(), ordered.end(), attribute);
  if (listed != ordered.end()) ordered.erase(listed);
  byName.erase(found);
  // Sizes of 3 and 3 become 2 and 2; the error, if thrown, comes after the entry is gone.
  if (ordered.size() != byName.size()) throw ImaError(22, kInconsistent, kImaAttributeBasedFile, __LINE__);
  return true;
}
