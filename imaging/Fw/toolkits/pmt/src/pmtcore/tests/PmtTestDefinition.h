// A hand-made definition for the suites, registered under a key of the
// caller's choice, shaped like the built-in one where it matters:
//
//   PmtRootElement (sequence)
//     CaptureConditions 0..1 (sequence): Aperture float, Flash 0..1 (Fired bool),
//                                         Times vector<double>
//     A 0..1 (sequence): B 0..unbounded (sequence: D long, E long), C long
//     V long 0..5          W long 2..unbounded     Make string
//     Pick 0..1 (choice): P1 short, P2 short, nested sequence (S1 short, S2 short)
//
// Attribute prototypes: CaptureConditions.Aperture:Units (unsigned short,
// default 2, use "optional") and A.B:Tag (string).
#pragma once

#include <string>
#include <vector>

#include "PmtAttributeT.h"
#include "PmtTestPrinting.h"
#include "PmtChoiceModelGroup.h"
#include "PmtCompositeMetadata.h"
#include "PmtMetadataT.h"
#include "PmtPrototypeDictionary.h"
#include "PmtRootMetadata.h"
#include "PmtSequenceModelGroup.h"
#include "pmtCreateMetadataTree.h"

namespace pmt_test_definition {

class Builder {
 public:
  explicit Builder(const ptstring<char> &key)
      : key_(key), elements_(pmtGetElementPrototypes(key)), attributes_(pmtGetAttributePrototypes(key)) {}

  PmtCompositeMetadata *composite(const char *path, const char *name, bool choice = false) {
    auto *node = new PmtCompositeMetadata(name, "anonymous", 1);
    withGroup(node, choice);
    elements_->insert(path, ZnSmartPtr<PmtMetadata>(node));
    return node;
  }

  template <class T>
  PmtMetadataT<T> *leaf(const char *path, const char *name, const T &initial = T()) {
    auto *node = new PmtMetadataT<T>(name, PmtValueTraits<T>::typeName(), PmtValueTraits<T>::typeCode, initial, "false");
    elements_->insert(path, ZnSmartPtr<PmtMetadata>(node));
    return node;
  }

  PmtRootMetadata *root() {
    auto *node = new PmtRootMetadata("PmtRootElement", "anonymous", 1, elements_, attributes_, key_);
    withGroup(node, false);
    elements_->insert(ptstring<char>(), ZnSmartPtr<PmtMetadata>(node));
    return node;
  }

  static void withGroup(PmtCompositeMetadata *node, bool choice) {
    node->mModelGroup = choice ? ZnSmartPtr<PmtModelGroup>(new PmtChoiceModelGroup(node))
                               : ZnSmartPtr<PmtModelGroup>(new PmtSequenceModelGroup(node));
  }

  ptstring<char> key_;
  PmtElementPrototypes *elements_;
  PmtAttributePrototypes *attributes_;
};

inline void add(PmtCompositeMetadata *node, const char *name, const char *path, std::int32_t minimum,
                std::int32_t maximum) {
  node->mModelGroup->addElement(name, path, minimum, maximum, "false");
}

// Registers the definition once per key.
inline void registerDefinition(const ptstring<char> &key) {
  Builder b(key);
  if (!b.elements_->find(ptstring<char>()).isNull()) return;
  const std::int32_t many = PmtElement::kUnbounded;
  PmtCompositeMetadata *conditions = b.composite("CaptureConditions", "CaptureConditions");
  add(conditions, "Aperture", "CaptureConditions.Aperture", 0, 1);
  add(conditions, "Flash", "CaptureConditions.Flash", 0, 1);
  add(conditions, "Times", "CaptureConditions.Times", 0, 1);
  b.leaf<float>("CaptureConditions.Aperture", "Aperture")->mAttributes["Units"];
  PmtCompositeMetadata *flash = b.composite("CaptureConditions.Flash", "Flash");
  add(flash, "Fired", "CaptureConditions.Flash.Fired", 0, 1);
  b.leaf<bool>("CaptureConditions.Flash.Fired", "Fired");
  b.leaf<std::vector<double>>("CaptureConditions.Times", "Times");

  PmtCompositeMetadata *a = b.composite("A", "A");
  add(a, "B", "A.B", 0, many);
  add(a, "C", "A.C", 0, 1);
  PmtCompositeMetadata *bNode = b.composite("A.B", "B");
  bNode->mAttributes["Tag"];
  add(bNode, "D", "A.B.D", 0, 1);
  add(bNode, "E", "A.B.E", 0, 1);
  b.leaf<std::int32_t>("A.B.D", "D");
  b.leaf<std::int32_t>("A.B.E", "E");
  b.leaf<std::int32_t>("A.C", "C");

  b.leaf<std::int32_t>("V", "V");
  b.leaf<std::int32_t>("W", "W");
  b.leaf<std::string>("Make", "Make");

  PmtCompositeMetadata *pick = b.composite("Pick", "Pick", true);
  add(pick, "P1", "Pick.P1", 0, 1);
  add(pick, "P2", "Pick.P2", 0, 1);
  ZnSmartPtr<PmtModelGroup> nested(new PmtSequenceModelGroup(pick));
  nested->addElement("S1", "Pick.S1", 0, 1, "false");
  nested->addElement("S2", "Pick.S2", 0, 1, "false");
  pick->mModelGroup->addGroup(nested);
  for (const char *name : {"P1", "P2", "S1", "S2"})
    b.leaf<std::int16_t>((std::string("Pick.") + name).c_str(), name);

  PmtRootMetadata *root = b.root();
  add(root, "CaptureConditions", "CaptureConditions", 0, 1);
  add(root, "A", "A", 0, 1);
  add(root, "V", "V", 0, 5);
  add(root, "W", "W", 2, many);
  add(root, "Make", "Make", 0, 1);
  add(root, "Pick", "Pick", 0, 1);

  b.attributes_->insert("CaptureConditions.Aperture:Units",
                        ZnSmartPtr<PmtAttribute>(new PmtAttributeT<std::uint16_t>(
                            "Units", "xsd:unsignedShort", "unsigned short", 2, 0, "optional")));
  b.attributes_->insert("A.B:Tag", ZnSmartPtr<PmtAttribute>(new PmtAttributeT<std::string>(
                                       "Tag", "xsd:string", "string", "", "", "")));
}

inline ZnSmartPtr<PmtMetadata> newTree(const char *key) {
  registerDefinition(key);
  return pmtCreateMetadataTree(key);
}

inline PmtCompositeMetadata *composite(const ZnSmartPtr<PmtMetadata> &node) {
  return static_cast<PmtCompositeMetadata *>(node.get());
}

// The paths (with indexes) of a listing, in order.
inline std::vector<std::string> pathsOf(PmtMetadataListIterator list) {
  std::vector<std::string> paths;
  for (ZnSmartPtr<PmtMetadata> node = list.first(); !node.isNull(); node = list.next())
    paths.push_back(node->getPath(true).str());
  return paths;
}

}  // namespace pmt_test_definition
