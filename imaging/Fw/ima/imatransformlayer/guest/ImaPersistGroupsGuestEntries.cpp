// The graph's persisted metadata groups defined over a schema-information
// file: the definitions it names are loaded, then the groups registered.
// Runs in a session with the DLL's start-up (the toolkit raises its errors).
#include <exception>
#include <string>

#include "ImaTransform.h"
#include "KorvelIMAuEntries.h"
#include "PmtError.h"
#include "PmtKeyListRegistry.h"
#include "PmtPrototypeDictionary.h"
#include "guestAnswerText.h"

extern "C" {

std::uint32_t IMA_CDECL ImaPersistGroupsText(const char *definitionFile, const char *element, char *out,
                                             std::uint32_t size) {
  std::string text;
  try {
    ImaTransform::definePersistGroups(definitionFile);
    text = std::string("defined ") + (ImaTransform::persistGroupsDefined() ? "1" : "0") + "\n" + element + " " +
           (pmtGetElementPrototypes(ptstring<char>())->find(ptstring<char>(element)).isNull() ? "absent" : "present") +
           "\n";
    for (const char *group : {"exif_persist", "tiff_persist", "delta_persist"}) {
      PmtKeyList keys;
      pmtMetadataRegistry().getKeys(group, keys);
      text += std::string(group) + ":";
      for (const ptstring<char> &key : keys) text += " " + key.str();
      text += "\n";
    }
  } catch (ZnError &error) {
    text = guestToolkitErrorText(error);
  } catch (const std::exception &error) {
    text = std::string("failure: ") + error.what();
  }
  return guestCopyText(text, out, size);
}

}  // extern "C"
