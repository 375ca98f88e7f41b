/*
 * Flattens a hint into one line of plain text.
 */
#include "ui/common/hint.h"

namespace korvel::ui {

QString hintLine(const Hint &hint) { return hint.keys.join(' ') + QStringLiteral("   ") + hint.text; }

}  // namespace korvel::ui
