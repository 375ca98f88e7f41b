/*
 * Fills a process-wide table of facet prototypes and hands out copies of them. The constructor
 * registers each supported pair of facet kind and value type through add, which forms the key from
 * the two names. Lookups must build their key the same way, as pmtAddFacet does with name, "-" and
 * type name. Registration and lookup share one lock.
 */
#include "PmtFacetFactory.h"

#include <string>
#include <vector>

#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "PmtFacetBound.h"
#include "PmtFacetEnumeration.h"

namespace pmt_facet_factory {

DroskProcessWide<PmtFacetFactory> factory;
// Wrapping the text in a struct lets a default-constructed holder start out with its value.
struct XsdPrefix {
  ptstring<char> text{"xsd:"};
};

DroskProcessWide<XsdPrefix> xsdPrefix;

// F must be a facet over the same T: the key takes its type name from T, and pmtFacetsAccept
// refuses every value when the facet found is for another type.
template <class F, class T>
void add(PmtFacetFactory &into, const char *kind) {
  ptstring<char> key;
  key += ptstring<char>(kind);
  key += '-';
  key += ptstring<char>(PmtValueTraits<T>::typeName());
  into.registerPrototype(key, ZnSmartPtr<PmtFacet>(new F()));
}

// Registers one bound kind for 16 types: eight numeric types, each as a single value and as a
// vector. Strings get no bounds.
template <template <class> class F>
void addBounds(PmtFacetFactory &into, const char *kind) {
  add<F<char>, char>(into, kind);
  add<F<std::vector<char>>, std::vector<char>>(into, kind);
  add<F<unsigned char>, unsigned char>(into, kind);
  add<F<std::vector<unsigned char>>, std::vector<unsigned char>>(into, kind);
  add<F<std::int16_t>, std::int16_t>(into, kind);
  add<F<std::vector<std::int16_t>>, std::vector<std::int16_t>>(into, kind);
  add<F<std::uint16_t>, std::uint16_t>(into, kind);
  add<F<std::vector<std::uint16_t>>, std::vector<std::uint16_t>>(into, kind);
  add<F<std::int32_t>, std::int32_t>(into, kind);
  add<F<std::vector<std::int32_t>>, std::vector<std::int32_t>>(into, kind);
  add<F<std::uint32_t>, std::uint32_t>(into, kind);
  add<F<std::vector<std::uint32_t>>, std::vector<std::uint32_t>>(into, kind);
  add<F<float>, float>(into, kind);
  add<F<std::vector<float>>, std::vector<float>>(into, kind);
  add<F<double>, double>(into, kind);
  add<F<std::vector<double>>, std::vector<double>>(into, kind);
}

}  // namespace pmt_facet_factory

using pmt_facet_factory::add;
using pmt_facet_factory::addBounds;

// Enumerations cover 10 types, without float and double and without vectors of the 16-bit and
// 32-bit integers. Asking create for such a pair gives an empty pointer, and pmtAddFacet then
// drops the facet. With 2 x 16 bounds this makes 42 prototypes.
PmtFacetFactory::PmtFacetFactory() {
  const char *enumeration = "xsd:enumeration";
  add<PmtFacetEnumeration<char>, char>(*this, enumeration);
  add<PmtFacetEnumeration<std::vector<char>>, std::vector<char>>(*this, enumeration);
  add<PmtFacetEnumeration<unsigned char>, unsigned char>(*this, enumeration);
  add<PmtFacetEnumeration<std::vector<unsigned char>>, std::vector<unsigned char>>(*this, enumeration);
  add<PmtFacetEnumeration<std::int16_t>, std::int16_t>(*this, enumeration);
  add<PmtFacetEnumeration<std::uint16_t>, std::uint16_t>(*this, enumeration);
  add<PmtFacetEnumeration<std::int32_t>, std::int32_t>(*this, enumeration);
  add<PmtFacetEnumeration<std::uint32_t>, std::uint32_t>(*this, enumeration);
  add<PmtFacetEnumeration<std::string>, std::string>(*this, enumeration);
  add<PmtFacetEnumeration<std::vector<std::string>>, std::vector<std::string>>(*this, enumeration);
  addBounds<PmtFacetMinInclusive>(*this, "xsd:minInclusive");
  addBounds<PmtFacetMaxInclusive>(*this, "xsd:maxInclusive");
}

bool PmtFacetFactory::registerPrototype(const ptstring<char> &key, const ZnSmartPtr<PmtFacet> &prototype) {
  DroskMutexLock hold(&mLock);
  // emplace leaves an existing entry alone, and its second member tells whether the key was new.
  return mPrototypes.emplace(key, prototype).second;
}

ZnSmartPtr<PmtFacet> PmtFacetFactory::create(const ptstring<char> &key) {
  DroskMutexLock hold(&mLock);
  const auto found = mPrototypes.find(key);
  // A clone goes out because pmtAddFacet calls setValues on the result; handing out the prototype
  // itself would change the starting values of each facet made later.
  return found == mPrototypes.end() ? ZnSmartPtr<PmtFacet>() : found->second->clone();
}

PmtFacetFactory &PmtFacetFactory::instance() { return pmt_facet_factory::factory.get(); }

const ptstring<char> &pmtXsdPrefix() { return pmt_facet_factory::xsdPrefix.get().text; }
