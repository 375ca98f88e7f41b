// A session kind's answers as one table of names per imported library. The
// session's import handler dispatches through these tables, and the check of
// a library build reads the same tables, so that an import without an
// answer is found when the library is built rather than when a guest call
// first reaches it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "emu_crt.h"
#include "pe.h"

namespace korvel {

struct ImportRow {
  enum class Kind {
    function,  // a stub whose call the answer handles
    data,      // a variable: the slot holds the address of a guest copy of `bytes`
    code,      // a routine run by the guest itself: the slot holds the address of `bytes` as code
  };
  Kind kind = Kind::function;
  std::function<ImportAnswer(EmuSession &session)> answer;
  // The words a Windows function pops (stdcall); 0 for the C runtime's
  // functions, whose caller pops.
  std::uint32_t stdcall_words = 0;
  // A cdecl function that returns a double: the answer leaves it in the
  // double cell and the stub loads it into ST(0).
  bool double_result = false;
  // ... one that returns a long double: the answer leaves its ten bytes in
  // the double cell and the stub loads them into ST(0) whole.
  bool extended_result = false;
  std::vector<std::uint8_t> bytes;
};

// Import name -> its answer, for one library.
using ImportLibraryTable = std::unordered_map<std::string, ImportRow>;
// Library name in lower case (Windows compares them without case) -> its table.
using ImportTables = std::map<std::string, ImportLibraryTable>;

// The row that answers `import`, or null.
const ImportRow *import_row(const ImportTables &tables, const PeImport &import);

// "<library>!<name>" of every import of `image` that no row answers, in
// directory order.
std::vector<std::string> unanswered_imports(const ImportTables &tables, const PeImage &image);

// The answer words and double results of the tables for the stubs.
StubForm import_stub_form(const ImportTables &tables);

// The text with its ASCII letters in lower case (module names compare so).
std::string ascii_lower_case(std::string text);

}  // namespace korvel
