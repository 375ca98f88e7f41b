/*
 * Turns the native library's raw results into Qt values and its JSON replies into an object or an
 * exception, copying text and bytes before their pointer goes to the matching free function.
 */
#include "native/native_text.h"

#include "native/korvel_error.h"

namespace korvel::native {

QString takeText(const Bindings &b, char *text) {
  if (text == nullptr) return {};
  QString copy = QString::fromUtf8(text);
  need(b.freeString, "pf_free_string")(text);
  return copy;
}

ByteResult takeBytes(const Bindings &b, uint8_t *bytes, size_t length) {
  // Null alone means failure; a pointer with length 0 gives empty bytes with no error set.
  if (bytes == nullptr) return {{}, takeText(b, need(b.lastError, "pf_last_error")())};
  QByteArray copy(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(length));
  need(b.freeBytes, "pf_free_bytes")(bytes, length);
  return {std::move(copy), std::nullopt};
}

Json decodeReply(const QString &reply) {
  Json object = Json::parse(reply.toStdString(), nullptr, false);
  if (!object.is_object()) throw NativeFault("the native library's reply is not a JSON object: " + reply.left(200).toStdString());
  // Only the boolean true passes; a 1 or a text "true" is treated as a failed reply.
  if (member(object, "ok") == Json(true)) return object;
  const Json &error = member(object, "error");
  if (error.is_null()) throw KorvelError(QStringLiteral("failed"));
  if (!error.is_string()) throw NativeFault("the native library's \"error\" is not a text");
  throw KorvelError(qtext(error.get<std::string>()));
}

}  // namespace korvel::native
