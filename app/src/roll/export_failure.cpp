/*
 * Chooses the title and advice for a failed export by comparing the end of the library's message
 * with the system's error texts, as no error number comes with it.
 */
#include "roll/export_failure.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

namespace korvel {
namespace {

// The library ends a failed write's message with the system's reason, as
// strerror(3) gives it.
bool endsWithReason(const QString &message, std::initializer_list<int> errors) {
  // The texts are compared in the current locale's wording. The leading ": " makes the whole
  // reason match, as in "a.tif: No space left on device".
  for (int error : errors)
    if (message.endsWith(QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)))) return true;
  return false;
}

}  // namespace

ExportFailure ExportFailure::of(const QString &message) {
  if (endsWithReason(message, {ENOSPC, EDQUOT}))
    return {message, QStringLiteral("Export failed: the disk is full"),
            QStringLiteral("Free some space on the disk, or choose another folder with \u201CChange\u201D on the "
                           "Export step, and export again")};
  if (endsWithReason(message, {EROFS, EACCES, EPERM}))
    return {message, QStringLiteral("Export failed: the folder cannot be written"),
            QStringLiteral("Choose another folder with \u201CChange\u201D on the Export step, and export again")};
  // With empty advice, told() gives the message alone.
  return {message, QStringLiteral("Export failed"), QString()};
}

}  // namespace korvel
