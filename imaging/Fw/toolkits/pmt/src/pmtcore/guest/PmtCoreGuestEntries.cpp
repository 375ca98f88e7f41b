// Entries of the metadata toolkit's core. Emulated calls run without the
// DLL's exception tables and start-up code, so an entry only takes paths
// that raise nothing, and process-wide objects are made on first use.
#include <cstring>
#include <string>

#include "KorvelIMAuEntries.h"
#include "PmtCompositeMetadata.h"
#include "PmtMetadataT.h"
#include "PmtPrototypeDictionary.h"
#include "PmtRootMetadata.h"
#include "PmtSequenceModelGroup.h"
#include "PmtVectorElement.h"
#include "guestAnswerText.h"
#include "pmtCreateMetadataTree.h"

namespace pmt_core_guest_entries {

const char *const kDefinitionKey = "pmt-guest-check";

// A small definition under its own key: Root holding a sequence of Camera
// (composite: Make string, Lens vector<float> up to 4) and Shots (long,
// unbounded).
void registerDefinition() {
  const ptstring<char> key(kDefinitionKey);
  PmtElementPrototypes *elements = pmtGetElementPrototypes(key);
  if (!elements->find(ptstring<char>()).isNull()) return;
  PmtAttributePrototypes *attributes = pmtGetAttributePrototypes(key);

  ZnSmartPtr<PmtMetadata> camera(new PmtCompositeMetadata("Camera", "CameraT", 1));
  auto *cameraNode = static_cast<PmtCompositeMetadata *>(camera.get());
  cameraNode->mModelGroup = ZnSmartPtr<PmtModelGroup>(new PmtSequenceModelGroup(cameraNode));
  cameraNode->mModelGroup->addElement("Make", "Camera.Make", 0, 1, "false");
  cameraNode->mModelGroup->addElement("Lens", "Camera.Lens", 0, 4, "false");
  elements->insert("Camera", camera);
  elements->insert("Camera.Make", ZnSmartPtr<PmtMetadata>(new PmtMetadataT<std::string>("Make", "string", 20, "", "false")));
  elements->insert("Camera.Lens", ZnSmartPtr<PmtMetadata>(new PmtMetadataT<std::vector<float>>("Lens", "vector<float>", 17, {}, "false")));
  elements->insert("Shots", ZnSmartPtr<PmtMetadata>(new PmtMetadataT<std::int32_t>("Shots", "int", 12, 0, "false")));

  ZnSmartPtr<PmtMetadata> root(new PmtRootMetadata("Root", "anonymous", 1, elements, attributes, key));
  auto *rootNode = static_cast<PmtCompositeMetadata *>(root.get());
  rootNode->mModelGroup = ZnSmartPtr<PmtModelGroup>(new PmtSequenceModelGroup(rootNode));
  rootNode->mModelGroup->addElement("Camera", "Camera", 0, 1, "false");
  rootNode->mModelGroup->addElement("Shots", "Shots", 0, PmtElement::kUnbounded, "false");
  elements->insert(ptstring<char>(), root);
}

}  // namespace pmt_core_guest_entries

extern "C" {

std::uint32_t IMA_CDECL PmtCoreTreeText(const char *key, const char *value, const char *query, char *out,
                                        std::uint32_t size) {
  pmt_core_guest_entries::registerDefinition();
  ZnSmartPtr<PmtMetadata> tree = pmtCreateMetadataTree(pmt_core_guest_entries::kDefinitionKey);
  ZnSmartPtr<PmtMetadata> node = tree->getMetadata(key, true);
  if (!node.isNull()) node->setValueText(pmtWiden(std::string_view(value)));
  std::string text;
  PmtMetadataListIterator listed = tree->getMetadataList(ptstring<char>(query), false, 0);
  for (ZnSmartPtr<PmtMetadata> item = listed.first(); !item.isNull(); item = listed.next()) {
    text += item->briefText(true);
    text += '\n';
  }
  return guestCopyText(text, out, size);
}

}  // extern "C"
