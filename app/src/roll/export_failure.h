// A failed export as the user is told it: the library's message, a title
// that names the failure, and what to do. A full disk and a folder that
// cannot be written are the user's to mend (free some space, or export to
// another folder); any other failure is told as it came.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "roll/export_record.h"

namespace korvel {

struct ExportFailure {
  QString message;  // the library's: "<file>: <the system's reason>"
  QString title;    // "Export failed: the disk is full", ...
  QString advice;   // what to do; empty when there is nothing to add
  // The frames the export did not write, as its record noted them; none
  // when it had no record to note them in, or never began.
  std::optional<std::vector<ExportedFrame>> notWritten = std::nullopt;
  // The failure the library told with `message`.
  static ExportFailure of(const QString &message);
  // The message with its advice, one text.
  QString told() const { return advice.isEmpty() ? message : message + QStringLiteral(". ") + advice; }
};

}  // namespace korvel
