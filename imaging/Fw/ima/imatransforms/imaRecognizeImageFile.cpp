/*
 * Keeps the list of recognisers, sorted by descending priority, and walks it to find a source for
 * a file. Registration and removal share one heap-allocated map with the look-up, which opens the
 * file once and lends the same stream to each recogniser it asks.
 */
#include "imaRecognizeImageFile.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "DroskError.h"
#include "imaDebugFlags.h"
#include "imaFileOpen.h"

namespace ima_recognize_image_file {

using Registry = std::multimap<std::int32_t, ImaFileSourceRecognizer, std::greater<std::int32_t>>;

// Made by the first registration, deleted with the last.
Registry *registry = nullptr;

void debugLine(const std::string &text) {
  if ((imaDebugFlags() & 1u) != 0) drosk_platform::writeStandardOutputLine(text);
}

}  // namespace ima_recognize_image_file

using ima_recognize_image_file::registry;

void registerImageFileRecognizer(ImaFileSourceRecognizer recognizer, std::int32_t priority) {
  // The pointer is null from constant initialisation, so recognisers can register from static
  // constructors in whatever order those run.
  if (registry == nullptr) registry = new ima_recognize_image_file::Registry();
  registry->emplace(priority, recognizer);
}

void unregisterImageFileRecognizer(ImaFileSourceRecognizer recognizer) {
  if (registry == nullptr) return;
  for (auto entry = registry->begin(); entry != registry->end(); ++entry)
    if (entry->second == recognizer) {
      // The loop has to end after this, since erase invalidates the iterator. A recogniser
      // registered twice keeps its other entry.
      registry->erase(entry);
      break;
    }
  if (registry->empty()) {
    delete registry;
    registry = nullptr;
  }
}

DroskSmartPtr<ImaImageFileSource> imaRecognizeImageFile(const std::u16string &name, bool keepOpen) {
  using ima_recognize_image_file::debugLine;
  // Network names are turned away before an open is tried.
  if (registry == nullptr || name.empty() || isNetworkName(name)) return DroskSmartPtr<ImaImageFileSource>();
  // Owned here and closed on every way out, which is why recognisers must not close it.
  std::unique_ptr<drosk_platform::File> stream = imaFileOpen(name, std::string(), "rb");
  if (stream == nullptr) debugLine("Could not open file -- checking names only");
  for (const auto &entry : *registry) {
    ImaImageFileSource *found = nullptr;
    try {
      found = entry.second(name, stream.get(), keepOpen);
    } catch (const DroskError &error) {
      std::ostringstream text;
      text << "An error caught in trying to recognize: " << error.getMessage();
      debugLine(text.str());
      continue;
    } catch (...) {
      debugLine("An error caught in trying to recognize");
      continue;
    }
    if (found != nullptr) return DroskSmartPtr<ImaImageFileSource>(found);
  }
  return DroskSmartPtr<ImaImageFileSource>();
}
