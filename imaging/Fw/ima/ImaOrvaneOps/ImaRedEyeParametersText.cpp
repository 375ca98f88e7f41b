#include "ImaRedEyeParametersText.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "ImaError.h"
#include "RE_Parameters.h"
#include "droskPathInside.h"
#include "orvEngineState.h"

namespace ima_red_eye_parameters_text {

const char *const kImaRedEyeParametersTextFile = "ImaRedEyeParameters";

constexpr std::size_t kMaxName = 1023;

void writeName(std::ostream &stream, const char *name) {
  stream << "\"" << (name != nullptr ? name : "null") << "\"";
}

// Skips up to and including a double quote, then takes at most 1023
// characters up to the closing one; "null" and a text cut short are no name.
bool readName(std::istream &stream, std::string &name) {
  name.clear();
  char c = 0;
  while (stream.get(c) && c != '"') {
  }
  if (!stream) return false;
  while (stream.get(c) && c != '"')
    if (name.size() < kMaxName) name.push_back(c);
  if (!stream) return false;
  return name != "null";
}

char *copyText(const std::string &text) {
  auto *copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace ima_red_eye_parameters_text

void writeAttributeValue(std::ostream &stream, RE_Parameters *const &value) {
  using ima_red_eye_parameters_text::writeName;
  writeName(stream, value != nullptr ? value->ParameterFileName : nullptr);
  stream << " ";
  writeName(stream, value != nullptr ? value->RootDirName : nullptr);
}

void readAttributeValue(std::istream &stream, RE_Parameters *&value) {
  using ima_red_eye_parameters_text::readName;
  auto *set = new RE_Parameters();
  value = set;
  std::string file, root;
  const bool hasFile = readName(stream, file);
  const bool hasRoot = readName(stream, root);
  // A saved graph names the set's file and root folder: both must lie in
  // the engine's parameter folder, so that a graph text cannot make the
  // library read whatever file or folder it names.
  const std::string parameters =
      orvInstallFolder().empty() ? std::string() : orvInstallFolder() + "\\" + orvParameterRoot;
  const std::optional<std::string> rootInside = hasRoot ? droskPathWithin(parameters, root) : std::nullopt;
  if (!hasFile) {
    // A root outside is no root.
    if (rootInside) {
      delete[] set->RootDirName;
      set->RootDirName = ima_red_eye_parameters_text::copyText(*rootInside);
    }
    // A text cut short is no failure of the graph: the defaults stay.
    stream.clear(stream.rdstate() & ~std::ios::failbit);
    return;
  }
  const auto failed = [&](const std::string &error) {
    return ImaError(
        0,
        "Error: ImaRedEyeParameters object failed to initialize from file " + file + "\n" + "error is " + error + "\n",
        ima_red_eye_parameters_text::kImaRedEyeParametersTextFile, hasRoot ? 108 : 84);
  };
  const std::optional<std::string> inside = droskPathWithin(parameters, file);
  if (!inside || (hasRoot && !rootInside)) throw failed("a name outside the engine's parameter folder");
  const char *error = set->initializeWithPath(inside->c_str(), 1, hasRoot ? rootInside->c_str() : nullptr);
  if (error != nullptr) throw failed(error);
}

RE_Parameters *imaCopyRedEyeParameters(const RE_Parameters *source) {
  if (source == nullptr) return nullptr;
  auto copy = std::make_unique<RE_Parameters>();
  if (source->ParameterFileName != nullptr)
    copy->Initialize(source->ParameterFileName, 1, source->RootDirName);
  return copy.release();
}
