/*
 * Reads a selection text into typed parameters and rules, then finds the key of the first rule
 * that a scene context satisfies. The first line that is neither blank nor a comment declares the
 * parameters as pairs of name and type; each later one is a rule with one value per parameter and
 * a key. Rule values start as clones of the parameters, so the parameter line has to come first. A
 * look-up writes the context's values into those same parameters, and the next look-up overwrites
 * them.
 */
#include "OrvKSImpl.h"

#include <cstring>

#include "OrvKSBoolValue.h"
#include "OrvKSFloatValue.h"
#include "OrvKSI16Value.h"
#include "OrvKSI32Value.h"
#include "OrvKSStringValue.h"
#include "orvKSNumber.h"
#include "orvNoError.h"

namespace orv_ks_impl {

const char *const kOrvKSImplFile = "src/libKeySelector.orvane/OrvKSImpl";
const char *const kReadParameters = "OrvKSImpl::readParameters";
const char *const kReadRule = "OrvKSImpl::readRule";

OrvErrorPtr fail(const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(301, function, message, kOrvKSImplFile, line);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Words of one line as the selection text reads them. `next` gives false
// when no word is left; `endsLine` tells a word that the line's end follows
// directly (no white space after it).
struct WordCursor {
  const char *position;

  bool next(std::string &word, bool &endsLine) {
    while (isSpace(*position)) ++position;
    if (*position == '\0') return false;
    const char *start = position;
    while (*position != '\0' && !isSpace(*position)) ++position;
    word.assign(start, position);
    endsLine = *position == '\0';
    return true;
  }
};

// Only `word` is folded to lower case, so `expected` must be given in lower case.
bool equalsIgnoringCase(const std::string &word, const char *expected) {
  if (word.size() != std::strlen(expected)) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if ((word[i] >= 'A' && word[i] <= 'Z' ? word[i] | 0x20 : word[i]) != expected[i]) return false;
  return true;
}

// A new value for a type word, or null for an invalid one.
OrvKSValue *makeValue(const std::string &type) {
  if (equalsIgnoringCase(type, "bool")) return new OrvKSBoolValue();
  if (equalsIgnoringCase(type, "i16")) return new OrvKSI16Value();
  if (equalsIgnoringCase(type, "i32")) return new OrvKSI32Value();
  if (equalsIgnoringCase(type, "float")) return new OrvKSFloatValue();
  if (!type.empty() && (type[0] == 'c' || type[0] == 'C')) {
    const std::int64_t length = orvKSLeadingInteger(type.c_str() + 1);
    // The range is tested in 64 bits, before the narrowing cast. "c0" falls through to null, which
    // readParameters reports as an invalid type.
    if (length >= 1 && length <= INT32_MAX) return new OrvKSStringValue(static_cast<std::int32_t>(length));
  }
  return nullptr;
}

}  // namespace orv_ks_impl

using orv_ks_impl::fail;

OrvKSImpl::OrvKSImpl(const OrvKSImpl &other) : OrvObject(other), rules(other.rules), parameters(other.parameters) {
  setStatus(other.getError());
}

OrvKSImpl &OrvKSImpl::operator=(const OrvKSImpl &other) {
  if (this != &other) {
    // Both copies are made before anything changes, so an exception while cloning values leaves
    // the old rules and parameters in place.
    std::vector<OrvKSRule> newRules(other.rules);
    std::vector<OrvKSValueHolder> newParameters(other.parameters);
    rules.swap(newRules);
    parameters.swap(newParameters);
    setStatus(other.getError());
  }
  return *this;
}

OrvErrorPtr OrvKSImpl::init(std::istream &stream) {
  bool parameterLineRead = false;
  char line[kLineBufferSize];
  while (stream.good()) {
    // A line that does not fit, or nothing left, ends the text.
    if (!stream.getline(line, kLineBufferSize)) break;
    orv_ks_impl::WordCursor cursor{line};
    std::string first;
    bool endsLine = false;
    // A blank line fails in `next`, so first[0] is only looked at in a word of at least one
    // character.
    if (!cursor.next(first, endsLine) || first[0] == '#' || first[0] == '*') continue;
    OrvErrorPtr error;
    if (!parameterLineRead) {
      parameterLineRead = true;
      parameters.clear();
      error = readParameters(line);
      // Rule values pair with parameters by position, so rules read under an earlier parameter
      // line are dropped once a new line is accepted.
      if (error == orvNoError) rules.clear();
    } else {
      error = readRule(line);
    }
    if (error != orvNoError) return error;
  }
  return orvNoError;
}

OrvErrorPtr OrvKSImpl::readParameters(const char *line) {
  orv_ks_impl::WordCursor cursor{line};
  OrvErrorPtr error;
  std::string name;
  std::string type;
  bool endsLine = false;
  while (cursor.next(name, endsLine)) {
    // A name that ends the line is caught here; a name followed only by white space gets past this
    // test and fails at the next one.
    if (endsLine) {
      error = fail(orv_ks_impl::kReadParameters, "Selector '" + name + "' has no value type.", __LINE__);
      break;
    }
    if (!cursor.next(type, endsLine)) {
      error = fail(orv_ks_impl::kReadParameters, "Couldn't read value type for '" + name + "'.", __LINE__);
      break;
    }
    OrvKSValueHolder value(orv_ks_impl::makeValue(type));
    if (value.get() == nullptr) {
      error = fail(orv_ks_impl::kReadParameters, "'" + type + "' is an invalid type.", __LINE__);
      break;
    }
    value->setName(name);
    value->setSpecified(false);
    parameters.push_back(std::move(value));
  }
  // With no complete pair, this message replaces the one from the loop. For "a i32 b" the loop's
  // error about b stands, and a stays in the list.
  if (parameters.empty())
    error = fail(orv_ks_impl::kReadParameters, std::string("There were no parameters in '") + line + "'.", __LINE__);
  return error;
}

OrvErrorPtr OrvKSImpl::readRule(const char *line) {
  orv_ks_impl::WordCursor cursor{line};
  OrvKSRule rule;
  for (std::size_t n = 1; n <= parameters.size(); ++n) {
    const auto missing = [&] {
      return fail(orv_ks_impl::kReadRule, "Couldn't read value " + std::to_string(n) + " in rule '" + line + "'.",
                  __LINE__);
    };
    std::string token;
    bool endsLine = false;
    // A key must still follow, so a value that ends the line counts as missing: with one
    // parameter, "5" fails here, while "5 " fails later for want of a key.
    if (!cursor.next(token, endsLine) || endsLine) return missing();
    // "( 1 , 5 )" reads as "(1,5)": the words of an open range are joined.
    while (token.find('(') != std::string::npos && token.find(')') == std::string::npos) {
      std::string part;
      if (!cursor.next(part, endsLine) || endsLine) return missing();
      token += part;
    }
    // The clone brings the parameter's type and name; parse then sets the flag and the value anew,
    // so nothing of the parameter's current value remains.
    OrvKSValueHolder value(parameters[n - 1]->clone());
    value->parse(token);
    rule.values.push_back(std::move(value));
  }
  bool endsLine = false;
  // The key is the single word after the values; further words are ignored. With two parameters,
  // "1 any k x" selects "k".
  if (!cursor.next(rule.key, endsLine))
    return fail(orv_ks_impl::kReadRule, std::string("Couldn't read key for rule '") + line + "'.", __LINE__);
  rules.push_back(std::move(rule));
  return orvNoError;
}

// With a null context every parameter becomes unspecified, so a rule value of 5 fails while "any"
// still passes. The result points into `rules` and holds only until they change.
const std::string *OrvKSImpl::selectKey(const OrvSceneContextPtr &context) {
  // One byte more than a look-up may fill keeps every stored text ended, and
  // the buffer is cleared for each look-up, so a short value reads as zeros
  // beyond its own bytes and never as an earlier parameter's.
  unsigned char buffer[kLookupBufferSize + 1];
  for (OrvKSValueHolder &parameter : parameters) {
    std::memset(buffer, 0, sizeof buffer);
    void *found = buffer;
    const bool specified = context && context->find(parameter->getName(), &found, kLookupBufferSize, false) ==
                                          orvNoError && found != nullptr;
    // A parameter that is not found keeps its earlier value, but its cleared flag makes
    // constrained rule values reject it before comparing.
    if (specified) parameter->setFromBytes(buffer);
    parameter->setSpecified(specified);
  }
  // Reading order decides between overlapping rules: "any a" placed before "5 b" means that b is
  // never selected.
  for (const OrvKSRule &rule : rules)
    if (rule.matches(parameters)) return &rule.key;
  return nullptr;
}

void OrvKSImpl::getKeys(std::vector<std::string> &keys) const {
  keys.clear();
  // One entry per rule, so a key shared by two rules appears twice.
  for (const OrvKSRule &rule : rules) keys.push_back(rule.key);
}

std::ostream &OrvKSImpl::print(std::ostream &stream) const {
  stream << "# OrvKeySelector:\n# Selection Parameters\n";
  if (parameters.empty()) stream << "# None!";
  for (const OrvKSValueHolder &parameter : parameters)
    stream << parameter->getName() << " " << parameter->getTypeName() << " ";
  stream << "\n# Selection Rules\n";
  if (rules.empty()) stream << "# None!\n";
  for (const OrvKSRule &rule : rules) {
    for (const OrvKSValueHolder &value : rule.values) {
      value->print(stream, 0);
      stream << " ";
    }
    stream << rule.key << "\n";
  }
  return stream;
}
