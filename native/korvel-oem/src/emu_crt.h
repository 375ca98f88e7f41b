// Host answers to the runtime functions that every general and extended
// session shares (heap, memory copies and comparisons, text lengths, x87
// helpers, floor and ceil, setjmp and longjmp), and the import handler that
// puts them before an adapter's own answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "emu.h"

namespace korvel {

// The result of answering one import.
struct ImportAnswer {
  enum class Kind {
    value,        // the handler writes `value` into EAX
    answered,     // every register and cell is set already (or the call ended)
    not_handled,  // none of this answer set's names
  };
  Kind kind = Kind::not_handled;
  std::uint32_t value = 0;

  static ImportAnswer of(std::uint32_t v) { return {Kind::value, v}; }
  static ImportAnswer done() { return {Kind::answered, 0}; }
  static ImportAnswer unknown() { return {Kind::not_handled, 0}; }
};

// Answers `name` (compared exactly) if it is one of the shared runtime
// functions. `who` is the adapter's text for messages ("OEM code").
ImportAnswer emu_crt_imports(EmuSession &session, const std::string &name, const std::string &who);

// The shared answer to `name`, or null: for a handler that finds it once
// rather than at every call.
using CrtAnswer = ImportAnswer (*)(EmuSession &session, const std::string &who);
CrtAnswer emu_crt_answer(const std::string &name);

// The names of the shared runtime functions.
const std::vector<std::string> &emu_crt_names();

// Acts on an answer: a value goes into EAX; a name nobody answers ends the
// call with "<who> called an unhandled import: <name>".
void emu_apply_answer(EmuSession &session, const ImportAnswer &answer, const std::string &who,
                      const std::string &name);

// An adapter's own answers, asked for names the shared answers leave.
using ImportAnswerer = std::function<ImportAnswer(EmuSession &session, const std::string &name)>;

// The import handler of a general or extended session: finds the stub by
// address (other addresses in the stub area are ignored), answers with the
// shared answers and then `own`, and ends the call with "<who> called an
// unhandled import: <name>" for a name nobody answers.
ImportHandler emu_import_handler(std::string who, ImportAnswerer own = {});

}  // namespace korvel
