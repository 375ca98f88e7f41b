// The graph's persisted metadata groups defined over a schema-information
// file: the definitions it names are loaded, then the groups registered.
// Runs in a session with the DLL's start-up (the toolkit raises its errors).
#include <cstring>
#include <exception>
#include <string>

#include "ImaTransform.h"
#include "KorvelIMAuEntries.h"
#include "PmtError.h"
#include "PmtKeyListRegistry.h"
#include "PmtPrototypeDictionary.h"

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
    // The message without the header line, which carries the time.
    const std::string description = error.getDescription();
    const std::size_t cut = description.find('\n');
    text = "error " + std::to_string(error.getCode()) + ": " +
           (cut == std::string::npos ? description : description.substr(cut + 1));
  } catch (const std::exception &error) {
    text = std::string("failure: ") + error.what();
  }
  if (size == 0) return 0;
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return static_cast<std::uint32_t>(n);
}

}  // extern "C"
