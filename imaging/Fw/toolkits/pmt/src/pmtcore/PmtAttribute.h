// A named, typed value on a metadata node. The definition builder makes the
// prototypes; a node clones one the first time the attribute is asked for.
// Values cross the interface as wide texts in the toolkit's text forms.
#pragma once

#include <cstdint>
#include <string>

#include "PmtTypes.h"
#include "ZnSmartPtr.h"
#include "ptstring.h"

class PmtAttribute : public ZnRefCount<ZnMutex> {
 public:
  // Note the order: the declared type comes before the toolkit type name.
  PmtAttribute(const ptstring<char> &name, const ptstring<char> &declaredType, const ptstring<char> &typeName)
      : mName(name), mTypeName(typeName), mDeclaredType(declaredType) {}
  PmtAttribute(const PmtAttribute &source)
      : ZnRefCount<ZnMutex>(),
        mName(source.mName),
        mTypeName(source.mTypeName),
        mDeclaredType(source.mDeclaredType),
        mIsSet(source.mIsSet) {}
  PmtAttribute &operator=(const PmtAttribute &) = delete;
  virtual ~PmtAttribute() = default;

  virtual std::u16string getValueText() const = 0;
  // Never throws or rejects; marks the attribute set.
  virtual void setValueText(const std::u16string &text) = 0;
  bool isSet() const { return mIsSet; }
  virtual std::u16string getFixedText() const = 0;
  virtual void setFixedText(const std::u16string &text) = 0;
  virtual std::u16string getUseText() const = 0;
  virtual void setUseText(const std::u16string &text) = 0;
  virtual bool isValid() const = 0;
  virtual ZnSmartPtr<PmtAttribute> clone() const = 0;
  virtual void show(std::int32_t indent) const = 0;
  virtual void addFacet(const ptstring<char> &, const PmtValueTexts &, bool) {}

  ptstring<char> mName;
  ptstring<char> mTypeName;
  ptstring<char> mDeclaredType;
  bool mIsSet = false;
};
