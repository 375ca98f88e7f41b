/*
 * Finds the row that answers an import, either by library and name or by name alone, and derives
 * from the same rows what the guest's stubs need to know. The exact lookup folds the library name
 * to lower case because the tables' keys are held that way, while the function name must match as
 * written. The list of unanswered imports goes through that same lookup, so the two cannot
 * disagree.
 */
#include "import_tables.h"

#include <algorithm>
#include <cctype>

namespace korvel {

std::string ascii_lower_case(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

namespace {

// The row of `name` in any library: the stub form knows names only, and the
// libraries a session kind answers never share one.
const ImportRow *row_by_name(const ImportTables &tables, const std::string &name) {
  for (const auto &[library, table] : tables)
    if (const auto found = table.find(name); found != table.end()) return &found->second;
  return nullptr;
}

}  // namespace

const ImportRow *import_row(const ImportTables &tables, const PeImport &import) {
  const auto library = tables.find(ascii_lower_case(import.library));
  if (library == tables.end()) return nullptr;
  const auto found = library->second.find(import.name);
  return found == library->second.end() ? nullptr : &found->second;
}

std::vector<std::string> unanswered_imports(const ImportTables &tables, const PeImage &image) {
  std::vector<std::string> missing;
  for (const PeImport &import : image.imports)
    if (import_row(tables, import) == nullptr) missing.push_back(import.library + "!" + import.name);
  return missing;
}

// The lambdas hold `tables` by reference, so the tables have to stay alive as long as the returned
// form is in use. A name without a row gives zero words and no floating-point result.
StubForm import_stub_form(const ImportTables &tables) {
  return StubForm::mixed_stubs(
      [&tables](const std::string &name) {
        const ImportRow *row = row_by_name(tables, name);
        return row == nullptr ? 0u : row->stdcall_words;
      },
      [&tables](const std::string &name) {
        const ImportRow *row = row_by_name(tables, name);
        return row != nullptr && row->double_result;
      },
      [&tables](const std::string &name) {
        const ImportRow *row = row_by_name(tables, name);
        return row != nullptr && row->extended_result;
      });
}

}  // namespace korvel
