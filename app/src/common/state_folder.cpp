/*
 * Builds the path afresh from the environment on each call and creates no folder.
 */
#include "common/state_folder.h"

#include <QDir>

namespace korvel {

QString programState() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty()) state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/korvel-invert");
}

}  // namespace korvel
