/*
 * Lists for each step the key caps and the short words that tell what those keys do. stepHints
 * picks the list by step, and hint turns the literals of one entry into Qt strings. Nothing here
 * handles a key: the lists are text alone, so a change to a step's key handler needs the matching
 * entry changed here too.
 */
#include "ui/shell/step_hints.h"

#include "ui/common/modifiers.h"

namespace korvel::ui {
namespace {

Hint hint(std::initializer_list<const char16_t *> keys, const char *text) {
  QStringList caps;
  for (const char16_t *key : keys) caps << keyNames(QString::fromUtf16(key));
  // Narrow literals below hold signs such as ×, so they must be compiled as UTF-8 for this
  // conversion to read them.
  return {caps, QString::fromUtf8(text)};
}

}  // namespace

Hints stepHints(Step step) {
  switch (step) {
    case Step::Open:
      return {};
    case Step::Frames:
      return {hint({u"\u2190", u"\u2192"}, "frame"),
              hint({u"\u2325", u"Arrows"}, "move"),
              hint({u"\u2318", u"Arrows"}, "size"),
              hint({u"[", u"]"}, "straighten"),
              hint({u"\u21E7"}, "\u00D710"),
              hint({u"A"}, "reset"),
              hint({u"\u2318", u"C", u"V"}, "copy box"),
              hint({u"0"}, "level"),
              hint({u"Home", u"End"}, "first, last")};
    case Step::Adjust:
      // ⇧ and ⌥ stand here as modifiers of the letter keys above them: in AdjustStep, R alone is 1
      // click, ⌥ with R is 5, and ⇧ makes the count negative.
      return {hint({u"\u2190", u"\u2192"}, "frame"),
              hint({u"R", u"G", u"B"}, "colour"),
              hint({u"D", u"C", u"S"}, "density, contrast, saturation"),
              hint({u"\u21E7"}, "less"),
              hint({u"\u2325"}, "\u00D75"),
              hint({u"W"}, "pick grey"),
              hint({u"Space"}, "grid"),
              hint({u"\\"}, "original"),
              hint({u"0"}, "reset"),
              hint({u"[", u"]"}, "turn"),
              hint({u"H", u"V"}, "mirror"),
              hint({u"\u21E7", u"\u2190", u"\u2192"}, "pick a run"),
              hint({u"\u21E7", u"Click"}, "a run"),
              hint({u"\u2318", u"Click"}, "one more"),
              hint({u"\u2318", u"A"}, "all"),
              hint({u"\u2318", u"C", u"V"}, "copy colour"),
              hint({u"Home", u"End"}, "first, last"),
              hint({u"Esc"}, "cancel picking")};
    case Step::Export:
      return {hint({u"Click"}, "include or skip"), hint({u"\u2318", u"A"}, "all")};
  }
  return {};
}

}  // namespace korvel::ui
