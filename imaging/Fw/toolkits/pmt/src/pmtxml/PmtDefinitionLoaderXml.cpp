// The definition loader's XML sources, built where the library has its
// XML parser.
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "PmtDefinitionLoader.h"
#include "PmtMetadataBuilder.h"
#include "pmtParseXml.h"

namespace pmt_definition_loader_xml {

namespace fs = std::filesystem;

fs::path resolvedPath(const fs::path &path) {
  std::error_code ignored;
  fs::path made = fs::weakly_canonical(fs::absolute(path, ignored), ignored);
  return made.empty() ? path.lexically_normal() : made;
}

// Whether the path lies in the folder or below it.
bool inside(const fs::path &folder, const fs::path &path) {
  auto f = folder.begin();
  auto p = path.begin();
  for (; f != folder.end(); ++f, ++p)
    if (p == path.end() || *f != *p) return false;
  return true;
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
  namespace fs = std::filesystem;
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
  const fs::path top = resolvedPath(fs::path(file.str()));
  const fs::path folder = top.parent_path();
  std::set<fs::path> visited{top};
  while (!pendingLocations.empty()) {
    const ptstring<char> location = pendingLocations.back();
    pendingLocations.pop_back();
    if (location.empty()) continue;
    const fs::path named(location.str());
    const fs::path resolved = resolvedPath(named.is_absolute() ? named : folder / named);
    if (!inside(folder, resolved) || !visited.insert(resolved).second) continue;
    loadFromFile(ptstring<char>(resolved.string()), handler.get());
  }
  return PmtMetadataBuilder(*handler, ptstring<char>()).build(rootElementName);
}
