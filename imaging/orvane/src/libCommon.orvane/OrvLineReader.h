// The one line reader of the parameter-file texts: lines of at most 255
// characters, comments skipped, every physical line counted (comments and
// the remainders of overlong lines too, so error messages name the line a user
// sees), an overlong line treated as the class's policy says.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>

#include "OrvError.h"
#include "OrvLinePolicy.h"
#include "orvReadTextFile.h"

class OrvLineReader {
 public:
  static constexpr int kLineBufferSize = 256;

  enum class Result {
    line,
    // The text is over (or the policy ends it at an overlong line).
    end,
    // The stream failed without reading anything.
    broken,
  };

  OrvLineReader(std::istream &stream, const OrvLinePolicy &policy) : stream(stream), policy(policy) {}

  // The next line that is not a comment, into `buffer` (kLineBufferSize).
  Result next(char *buffer) { return next(stream, buffer, kLineBufferSize, lineCount, policy); }
  int lines() const { return lineCount; }

  // The same on a caller's stream and counter.
  static Result next(std::istream &stream, char *buffer, int bufferSize, int &lineCount, const OrvLinePolicy &policy);
  // Empty lines and lines whose first character is "#", "*", CR or LF.
  static bool isComment(const char *line);
  // The whole file as orvReadTextFile gives it, except that an empty file
  // is an empty text rather than a failed read.
  static OrvTextFileStatus readFile(const std::string &path, std::string &text);
  // readFile for a parameter file's reader: code 301 with "Can't open
  // '<path>'." or "Can't read parameters from '<path>'.", in the name of
  // "<class>::<operation>" of the policy.
  static OrvErrorPtr readParameterFile(const std::string &path, const OrvLinePolicy &policy, const char *file,
                                       std::string &text);
  // Code 301 "Error in line <n> of '<path>' during <class>::<operation>()."
  static OrvErrorPtr lineError(int lineNumber, const std::string &path, const OrvLinePolicy &policy,
                               const char *file, std::int32_t sourceLine);
  // A broken stream while reading: "Can't read parameters from '<path>'.".
  static OrvErrorPtr readError(const std::string &path, const OrvLinePolicy &policy, const char *file,
                               std::int32_t sourceLine);
  // One "name = value" line of a file: the reader (for a handler that reads
  // the lines of a table itself), the whole line, the name and the value.
  using NameValueHandler =
      std::function<OrvErrorPtr(OrvLineReader &lines, const char *line, const char *name, const char *value)>;
  // Reads the file and hands each line that scans to `handler`, stopping at
  // its first error; a line that does not scan is passed over or refused
  // as the policy says.
  static OrvErrorPtr readNameValues(const std::string &path, const OrvLinePolicy &policy, const char *file,
                                    const NameValueHandler &handler);
  // "%s = %s" (or a split at the first "=", as the policy says) into two
  // words of at most 255 characters; false when the line gives not both.
  static bool scanNameValue(const char *line, const OrvLinePolicy &policy, char *name, char *value);

 private:
  std::istream &stream;
  const OrvLinePolicy &policy;
  int lineCount = 0;
};
