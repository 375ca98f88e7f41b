/*
 * Builds the toolkit's exception and, when first asked, composes its labelled report from the
 * stored parts.
 */
#include "IemError.h"

IemError::IemError(const IemErrorType &type, const std::string &userText, const char *file_, std::int32_t line_,
                   const char *function_)
    : DroskError("IEM", static_cast<std::uint32_t>(type.getId()), file_ == nullptr ? "" : file_, line_),
      errorType(&type),
      function(function_ == nullptr ? "" : function_) {
  setMessage(userText);
}

IemError::~IemError() = default;

// Writes the mutable cache although const. The returned pointer refers to that cache, so it must
// not outlive the error or an assignment to it.
const char *IemError::getMessage() const {
  if (fullText.empty()) {
    fullText = "  Thrown in: " + file + "\n" +
               "   Function: " + function + "\n" +
               "    At line: " + std::to_string(line) + "\n" +
               " Error type: " + errorType->getName() + "\n" +
               "  User text: " + message + "\n";
  }
  return fullText.c_str();
}
