// The keyboard hints of each step, as the step bar shows them.
#pragma once

#include "roll/values.h"
#include "ui/common/hint.h"

namespace korvel::ui {

Hints stepHints(Step step);

}  // namespace korvel::ui
