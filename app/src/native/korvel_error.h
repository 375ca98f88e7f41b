// The one exception for failures that the native library reports, and for a
// native library or resource folder that is missing. Its message is shown to
// the user as it stands.
#pragma once

#include <QString>
#include <stdexcept>

namespace korvel {

class KorvelError : public std::runtime_error {
 public:
  explicit KorvelError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

 private:
  QString message_;
};

// A programming fault at the border with the native library: a symbol that
// is not exported, or a reply that is not a JSON object. Never a KorvelError,
// so the roll model does not take it for a user-facing failure.
class NativeFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace korvel
