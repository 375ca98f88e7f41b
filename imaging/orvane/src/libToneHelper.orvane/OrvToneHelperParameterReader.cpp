/*
 * Stores one "name = value" line at a time in the record of the DPI it was given.
 * scanScalarParameter looks the name up in kKeys, whose entry gives both the text form to parse
 * and a function that finds the member to fill. Tree lines go further: the value names a second
 * file, which is located in the parameter file's folder, read into the record and then verified.
 * Failures come back as an error with taken set to -1, and some also raise a warning that gives
 * the cause.
 */
#include "OrvToneHelperParameterReader.h"

#include <cstdio>
#include <cstring>

#include "OrvToneHelperDpi.h"
#include "orvPathInsideFolder.h"
#include "orvWarning.h"

namespace orv_tone_helper_parameter_reader {

const char *const kOrvToneHelperParameterReaderFile = "src\\libToneHelper.orvane\\OrvToneHelperParameterReader";
const char *const kScan = "OrvToneHelperParameterReader::scanScalarParameter";

// Builds the error with the code -1 held as unsigned, 4294967295, so callers tell these errors
// apart by their text.
DroskErrorRef lineError(const char *function, const std::string &text, std::int32_t sourceLine) {
  DroskErrorRef error(
      new DroskError(function, static_cast<std::uint32_t>(-1), kOrvToneHelperParameterReaderFile, sourceLine));
  error->appendMessage(text);
  return error;
}

std::string lineText(int lineNumber) { return "Error on line " + std::to_string(lineNumber) + "."; }

// The value without the blanks that end it (a file name or a text).
std::string trimmed(const char *value) {
  // Only the end is trimmed: "a.txt \r" becomes "a.txt", blanks in front stay, and a value of
  // nothing but blanks becomes empty. Dropping '\r' matters for lines that end in CR LF.
  std::string text(value);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
  return text;
}

// How a value is parsed, which also fixes the C++ type that the key's member must have.
enum class Form { text, int16, real, range, tree };

struct Key {
  const char *name;
  Form form;
  // Returns the member's address without its type, so that members of different types fit in one
  // table.
  void *(*field)(OrvToneHelperParams &);
};

#define ORV_TONE_HELPER_KEY(key, form, member) \
  {key, Form::form, [](OrvToneHelperParams &p) -> void * { return &p.member; }}
// The form and the member's type must match in each row, since the compiler can't check the cast
// from void * that field() makes: int16 needs std::int16_t, real needs float.
const Key kKeys[] = {
    ORV_TONE_HELPER_KEY("key", text, key),
    ORV_TONE_HELPER_KEY("version", text, version),
    ORV_TONE_HELPER_KEY("maxvalue", int16, maxValue),
    ORV_TONE_HELPER_KEY("thresholdmultiplier", real, thresholdMultiplier),
    ORV_TONE_HELPER_KEY("thresholdreductionfactor", real, thresholdReductionFactor),
    ORV_TONE_HELPER_KEY("minedgethreshold", int16, minEdgeThreshold),
    ORV_TONE_HELPER_KEY("minedgeratio", real, minEdgeRatio),
    ORV_TONE_HELPER_KEY("smoothingsizefactor", real, smoothingSizeFactor),
    ORV_TONE_HELPER_KEY("smoothingsigma", real, smoothingSigma),
    ORV_TONE_HELPER_KEY("lowtonerange", range, lowToneRange),
    ORV_TONE_HELPER_KEY("midlowtonerange", range, midLowToneRange),
    ORV_TONE_HELPER_KEY("midhightonerange", range, midHighToneRange),
    ORV_TONE_HELPER_KEY("hightonerange", range, highToneRange),
    ORV_TONE_HELPER_KEY("decisiontree", tree, DecisionTree),
    ORV_TONE_HELPER_KEY("decisiontreedei", tree, DeiDecisionTree),
};
#undef ORV_TONE_HELPER_KEY

template <class T>
T &field(OrvToneHelperParams &params, const Key &key) {
  return *static_cast<T *>(key.field(params));
}

}  // namespace orv_tone_helper_parameter_reader

using namespace orv_tone_helper_parameter_reader;

OrvToneHelperParameterReader::~OrvToneHelperParameterReader() = default;

DroskErrorRef OrvToneHelperParameterReader::scanScalarParameter(const char *, int lineNumber, const char *name,
                                                               const char *value, int &taken) {
  OrvToneHelperParams &params = dpi->params;
  for (const Key &key : kKeys) {
    // An exact comparison, so a name in other letter case matches no key and ends with taken at 0.
    if (std::strcmp(name, key.name) != 0) continue;
    taken = 1;
    bool read = true;
    switch (key.form) {
      case Form::text:
        field<std::string>(params, key) = trimmed(value);
        break;
      case Form::int16:
        read = std::sscanf(value, "%hd", &field<std::int16_t>(params, key)) == 1;
        break;
      case Form::real:
        read = std::sscanf(value, "%f", &field<float>(params, key)) == 1;
        break;
      case Form::range: {
        OrvToneRange &range = field<OrvToneRange>(params, key);
        // Both ends are required: "1150 1549" gives 2 and is stored, while "1150" alone gives 1
        // and the line fails, with from already overwritten.
        read = std::sscanf(value, "%hd %hd", &range.from, &range.to) == 2;
        break;
      }
      case Form::tree: {
        // For "cfg\\a.txt" the folder passed on is "cfg\\", last backslash included. A path
        // without a backslash gives no folder, so the tree is refused instead of being looked up
        // elsewhere.
        const std::size_t slash = path.rfind('\\');
        if (slash == std::string::npos) {
          orvWarning("'" + path + "' names decision tree " + trimmed(value) + " without a folder to find it in");
          read = false;
          break;
        }
        // Trees are read from the parameter file's folder only.
        const std::string treePath = orvPathInsideFolder(path.substr(0, slash + 1), trimmed(value));
        // An empty result is how orvPathInsideFolder reports a name that leaves the folder.
        if (treePath.empty()) {
          orvWarning("'" + path + "' names decision tree " + trimmed(value) + " outside its folder");
          read = false;
          break;
        }
        OrvDecisionTree &tree = field<OrvDecisionTree>(params, key);
        const OrvErrorPtr error = OrvDecisionTree::read(treePath, orvToneHelperTreeOwner, tree);
        if (!error.isNull()) {
          // The line's error says only where; the tree's own error says why.
          orvWarning(error->getMessage());
          read = false;
          break;
        }
        // Runs on the tree already in the record. It returns its own error because the shared exit
        // below would replace the node's fault with a bare line number.
        const OrvErrorPtr check = OrvToneHelperParams::verifyDecisionTree(tree);
        if (!check.isNull()) {
          taken = -1;
          return lineError(kScan, check->getMessage(), __LINE__);
        }
        break;
      }
    }
    if (read) return DroskErrorRef();
    taken = -1;
    return lineError(kScan, lineText(lineNumber), __LINE__);
  }
  // Not an error here: taken at 0 with a null error tells the caller that the name is unknown.
  taken = 0;
  return DroskErrorRef();
}

DroskErrorRef OrvToneHelperParameterReader::scanVectorParameter(std::istream &, int lineNumber, const char *,
                                                               int &taken) {
  // No row of kKeys takes a value from further lines, so reaching this is reported as an error on
  // that line.
  taken = -1;
  return lineError("OrvToneHelperParameterReader::scanVectorParameter shouldn't be called!", lineText(lineNumber),
                   __LINE__);
}
