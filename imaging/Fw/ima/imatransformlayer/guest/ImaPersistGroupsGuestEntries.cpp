// The graph's persisted metadata groups defined over a schema-information
// file: the definitions it names are loaded, then the groups registered.
// Runs in a session with the DLL's start-up (the toolkit raises its errors).
#include <exception>
#include <list>
#include <sstream>
#include <string>

#include "DroskError.h"
#include "ImaTiffImageSink.h"
#include "ImaTransform.h"
#include "ImaTransformGroup.h"
#include "KorvelIMAuEntries.h"
#include "PmtError.h"
#include "PmtKeyListRegistry.h"
#include "PmtPrototypeDictionary.h"
#include "guestAnswerText.h"

namespace ima_persist_groups_guest {

// The group's block as the outermost one, with id 0.
std::string graphText(ImaTransform &transform) {
  ImaSaveTransformVector list{{&transform, "0"}};
  std::ostringstream text;
  if (!transform.writeHeader(list, text, "0: Transform ", 0)) return "not written\n";
  return text.str();
}

}  // namespace ima_persist_groups_guest

extern "C" {

std::uint32_t IMA_CDECL ImaPersistGroupsText(const char *definitionFile, const char *element, char *out,
                                             std::uint32_t size) {
  return guestAnswer(out, size, [&] {
    ImaTransform::definePersistGroups(definitionFile);
    std::string text =
        std::string("defined ") + (ImaTransform::persistGroupsDefined() ? "1" : "0") + "\n" + element + " " +
        (pmtGetElementPrototypes(ptstring<char>())->find(ptstring<char>(element)).isNull() ? "absent" : "present") +
        "\n";
    for (const char *group : {"exif_persist", "tiff_persist", "delta_persist"}) {
      PmtKeyList keys;
      pmtMetadataRegistry().getKeys(group, keys);
      text += std::string(group) + ":";
      for (const ptstring<char> &key : keys) text += " " + key.str();
      text += "\n";
    }
    return text;
  });
}

std::uint32_t IMA_CDECL ImaPersistGroupsGraphText(const char *definitionFile, char *out, std::uint32_t size) {
  return guestAnswer(out, size, [&] {
    ImaTransform::definePersistGroups(definitionFile);
    // A group around a TIFF sink that persists the Exif and TIFF groups'
    // metadata (its input is the group's input alias).
    DroskSmartPtr<ImaTransformGroup> group(new ImaTransformGroup());
    group->setLabel("G");
    DroskSmartPtr<ImaTiffImageSink> sink(
        new ImaTiffImageSink(DroskSmartPtr<ImaTransform>(), 0, std::string("out.tif")));
    sink->setLabel("tiff");
    sink->metadataKeys->setValue({ptstring<char>("exif_persist"), ptstring<char>("tiff_persist")});
    group->add(DroskSmartPtr<ImaTransform>(sink.get()), true);
    group->aliasInput(sink->getInputCP(0), "in");
    const std::string saved = ima_persist_groups_guest::graphText(*group);

    std::istringstream stream(saved);
    std::string id, word;
    stream >> id >> word;
    ImaSaveTransformVector restored;
    const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(restored, stream);
    const std::string again = ima_persist_groups_guest::graphText(*back);
    std::string text = saved + (again == saved ? "read back the same\n" : "read back:\n" + again);

    // The groups the read-back sink persists, with their registered keys.
    auto *aggregate = dynamic_cast<ImaTransformAggregate *>(back.get());
    auto *readSink = aggregate == nullptr ? nullptr : dynamic_cast<ImaSinkMetadata *>(aggregate->getMember(0).get());
    if (readSink == nullptr) return text + "no sink read back\n";
    text += std::string("autoPersistMetadata ") + (readSink->autoPersist->getValue() ? "1" : "0") + "\n";
    for (const ptstring<char> &name : readSink->metadataKeys->getValue()) {
      PmtKeyList keys;
      pmtMetadataRegistry().getKeys(name, keys);
      text += name.str() + " " + std::to_string(keys.size()) + " keys";
      if (!keys.empty()) text += ", first " + keys.front().str() + ", last " + keys.back().str();
      text += "\n";
    }
    return text;
  });
}

std::uint32_t IMA_CDECL ImaGraphTextReadBack(const char *text, char *out, std::uint32_t size) {
  return guestAnswer(out, size, [&] {
    std::istringstream stream{std::string(text)};
    std::string id, word;
    stream >> id >> word;
    ImaSaveTransformVector restored;
    try {
      const DroskSmartPtr<ImaTransform> back = ImaTransform::readTransform(restored, stream);
      return ima_persist_groups_guest::graphText(*back);
    } catch (const DroskError &error) {
      // Code and message alone: the message's header line carries the time.
      const std::string message = error.getMessage();
      const std::size_t cut = message.find('\n');
      return "error " + std::to_string(error.getCode()) + ": " +
             (cut == std::string::npos ? message : message.substr(cut + 1));
    }
  });
}

}  // extern "C"
