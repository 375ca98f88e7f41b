#include "pmtLoadedDefinitionFiles.h"

#include "DroskProcessWide.h"

namespace pmt_loaded_definition_files {

DroskProcessWide<std::set<ptstring<char>>> files;

}  // namespace pmt_loaded_definition_files

std::set<ptstring<char>> &pmtLoadedDefinitionFiles() { return pmt_loaded_definition_files::files.get(); }
