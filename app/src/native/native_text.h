// Copies of what the native library returns, each handed back to it at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <deque>
#include <optional>

#include "common/json.h"
#include "native/native_library.h"

namespace korvel::native {

// Copies the NUL-terminated UTF-8 text and frees it with pf_free_string. A
// null pointer gives an empty text.
QString takeText(const Bindings &b, char *text);

// A byte result: the copied bytes, or, when the pointer was null, the text of
// pf_last_error (read on the thread that made the call).
struct ByteResult {
  QByteArray bytes;
  std::optional<QString> error;
};
ByteResult takeBytes(const Bindings &b, uint8_t *bytes, size_t length);

// Decodes a reply: the object when its "ok" is true; KorvelError with its
// "error" (or "failed") otherwise; NativeFault when it is no JSON object.
Json decodeReply(const QString &reply);

// Argument texts of one call, encoded as NUL-terminated UTF-8 and released
// together when the call has returned.
class Arena {
 public:
  const char *text(const QString &value) {
    texts_.push_back(value.toUtf8());
    return texts_.back().constData();
  }
  const char *text(const std::string &value) {
    texts_.push_back(QByteArray::fromStdString(value));
    return texts_.back().constData();
  }

 private:
  std::deque<QByteArray> texts_;
};

}  // namespace korvel::native
