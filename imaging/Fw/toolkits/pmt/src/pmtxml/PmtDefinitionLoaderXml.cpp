// The definition loader's XML sources.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "PmtDefinitionLoader.h"
#include "PmtMetadataBuilder.h"
#include "droskPathInside.h"
#include "pmtParseXml.h"

namespace pmt_definition_loader_xml {

// The folder part of a path, without its last separator; empty for a
// bare name.
std::string folderOf(const std::string &path) {
  const std::size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last == 0 ? 1 : last);
}

// The path with one separator, so that a file named twice compares equal.
std::string comparable(std::string path) {
  for (char &c : path)
    if (c == '\\') c = '/';
  return path;
}

// An imported location resolved in the definition's folder: a relative
// name inside it, or a whole path that lies in it. Nothing otherwise, so
// no file outside the folder is ever read (the same rules as every other
// name taken from stored data).
std::optional<std::string> inFolder(const std::string &folder, const std::string &location) {
  if (std::optional<std::string> within = droskPathWithin(folder, location)) return within;
  return droskPathInside(folder, location);
}

}  // namespace pmt_definition_loader_xml

bool PmtDefinitionLoader::loadFromStream(std::istream &input) {
  PmtSchemaSAX2Handler handler(&pendingLocations);
  pmtParseXml(handler, input);
  if (!handler.status) return false;
  // Locations queued by a stream are not read.
  return PmtMetadataBuilder(handler, ptstring<char>()).build(rootElementName);
}

bool PmtDefinitionLoader::loadFromFile(const ptstring<char> &file, PmtSchemaSAX2Handler *given) {
  using namespace pmt_definition_loader_xml;
  if (given != nullptr) {
    pmtParseXml(*given, file);
    return given->status;
  }
  std::unique_ptr<PmtSchemaSAX2Handler> handler(new PmtSchemaSAX2Handler(&pendingLocations));
  pmtParseXml(*handler, file);
  if (!handler->status) return false;
  // Imports are read from the definition's own folder only, each once, so
  // files that import each other end and no other file is opened.
  const std::string top = file.str();
  const std::string folder = folderOf(top);
  const std::string topName = top.substr(top.find_last_of("\\/") + 1);
  std::set<std::string> visited{comparable(inFolder(folder, topName).value_or(top))};
  while (!pendingLocations.empty()) {
    const ptstring<char> location = pendingLocations.back();
    pendingLocations.pop_back();
    if (location.empty()) continue;
    const std::optional<std::string> resolved = inFolder(folder, location.str());
    if (!resolved || !visited.insert(comparable(*resolved)).second) continue;
    loadFromFile(ptstring<char>(*resolved), handler.get());
  }
  return PmtMetadataBuilder(*handler, ptstring<char>()).build(rootElementName);
}
