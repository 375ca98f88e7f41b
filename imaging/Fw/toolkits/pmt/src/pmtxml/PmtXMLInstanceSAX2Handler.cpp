#include "PmtXMLInstanceSAX2Handler.h"

#include "PmtAttributeT.h"
#include "PmtCompositeMetadata.h"
#include "PmtValueTraits.h"

namespace pmt_xml_instance_sax2_handler {

ZnSmartPtr<PmtAttribute> textAttribute(const ptstring<char> &name, const std::u16string &value) {
  ZnSmartPtr<PmtAttribute> made(
      new PmtAttributeT<ptstring<char>>(name, "type", "<SPmtString>", ptstring<char>(), ptstring<char>(), ""));
  made->setValueText(value);
  return made;
}

}  // namespace pmt_xml_instance_sax2_handler

ptstring<char> PmtXMLInstanceSAX2Handler::childKey(const ptstring<char> &name) {
  auto *composite = dynamic_cast<PmtCompositeMetadata *>(mCurrent.get());
  if (composite == nullptr || mCounts.empty()) return name;
  for (const PmtElementEntry *entry : composite->mEntries) {
    if (entry->name != name) continue;
    if (entry->element->mMaxOccurs <= 1) return name;
    std::string key = name.str() + "[";
    PmtValueTraits<std::uint32_t>::write(key, mCounts.back()[name]++);
    return ptstring<char>(key + "]");
  }
  return name;
}

void PmtXMLInstanceSAX2Handler::startElement(const ptstring<char> &localName, const PmtSAX2Attributes &attributes) {
  mText.clear();
  if (mSkipDepth > 0) {
    ++mSkipDepth;
    return;
  }
  // Only an outermost PmtRootElement starts the tree; one met inside it is
  // an unknown child and is skipped with what it holds, so the rest of the
  // document still reads.
  if (mCurrent.isNull() && localName.equals("PmtRootElement")) {
    mCurrent = mRoot;
    mCounts.clear();
    if (!mRoot.isNull()) mSawRoot = true;
  } else if (!mCurrent.isNull()) {
    // A name is one step: "A.B" would reach past the element's own level.
    const bool oneStep = localName.find('.', 0) == static_cast<ptstring<char>::size_type>(-1);
    ZnSmartPtr<PmtMetadata> child = oneStep ? mCurrent->getMetadata(childKey(localName), true) : ZnSmartPtr<PmtMetadata>();
    if (child.isNull()) {
      mSkipDepth = 1;
      return;
    }
    mCurrent = child;
  } else {
    return;
  }
  if (mCurrent.isNull()) return;
  mCounts.emplace_back();
  for (std::size_t i = 0; i < attributes.getLength(); ++i) {
    const ptstring<char> name = attributes.getLocalName(i);
    const std::u16string value = attributes.getValue(i);
    if (name.equals("xsi:nil")) {
      setNilAttribute(name, value, *mCurrent);
      continue;
    }
    if (mCurrent->mAttributes.count(name) == 0) {
      addUndeclaredAttribute(*mCurrent, name, value);
      continue;
    }
    ZnSmartPtr<PmtAttribute> declared = mCurrent->getAttribute(name, true);
    if (!declared.isNull()) declared->setValueText(value);
  }
}

void PmtXMLInstanceSAX2Handler::endElement(const ptstring<char> &) {
  mText.clear();
  if (mSkipDepth > 0) {
    --mSkipDepth;
    return;
  }
  if (mCurrent.isNull()) return;
  if (!mCounts.empty()) mCounts.pop_back();
  mCurrent = ZnSmartPtr<PmtMetadata>(mCurrent == mRoot ? nullptr : mCurrent->mParent);
}

void PmtXMLInstanceSAX2Handler::text(const char16_t *chars, std::size_t length) {
  if (mCurrent.isNull() || mSkipDepth > 0) return;
  mText.append(chars, length);
  mCurrent->setValueText(mText);
}

void PmtXMLInstanceSAX2Handler::setNilAttribute(const ptstring<char> &, const std::u16string &value,
                                                PmtMetadata &node) {
  if (!node.mNillable.equals("true") || value != u"true") return;
  node.addAttribute("xsi:nil", pmt_xml_instance_sax2_handler::textAttribute("nillable", value));
}

void PmtXMLInstanceSAX2Handler::addUndeclaredAttribute(PmtMetadata &node, const ptstring<char> &name,
                                                       const std::u16string &value) {
  // Kept on this node alone: the definition's dictionaries never learn
  // what one document holds.
  node.addAttribute(name, pmt_xml_instance_sax2_handler::textAttribute(name, value));
}
