/*
 * Gives steps and adjust views their text, as a bare name and as that name behind its type, such
 * as "Step.open".
 */
#include "roll/values.h"

namespace korvel {

QString stepName(Step step) {
  switch (step) {
    case Step::Open: return QStringLiteral("open");
    case Step::Frames: return QStringLiteral("frames");
    case Step::Adjust: return QStringLiteral("adjust");
    case Step::Export: return QStringLiteral("export");
  }
  // Reached only by a value outside the cases above; toString then gives just "Step.".
  return {};
}

QString toString(Step step) { return QStringLiteral("Step.") + stepName(step); }

QString viewName(AdjustView view) {
  return view == AdjustView::One ? QStringLiteral("one") : QStringLiteral("grid");
}

QString toString(AdjustView view) { return QStringLiteral("AdjustView.") + viewName(view); }

}  // namespace korvel
