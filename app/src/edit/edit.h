// A frame's corrections: slider clicks, rotation and mirrors. Immutable: every
// change makes a new Edit.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "common/json.h"

namespace korvel {

class Edit {
 public:
  // Slider id to clicks, in the order in which the entries were first set.
  using Clicks = std::vector<std::pair<QString, int>>;

  struct Mirrors {
    bool h = false;
    bool v = false;
  };

  Edit() = default;
  Edit(Clicks clicks, int rotate, bool flipH, bool flipV);
  // An edit without clicks or mirrors, turned to `rotate` degrees.
  static Edit upright(int rotate) { return Edit({}, rotate, false, false); }

  const Clicks &clicks() const { return clicks_; }
  int rotate() const { return rotate_; }
  bool flipH() const { return flipH_; }
  bool flipV() const { return flipV_; }

  // Clicks of one slider, 0 when it has none.
  int operator[](const QString &id) const;
  // Equal for edits that render alike.
  QString key() const;
  // True when any slider has an entry (even one of 0 read from a session).
  bool hasColour() const { return !clicks_.empty(); }

  Edit withClicks(const QString &id, int value) const;
  Edit withColourOf(const Edit &other) const;
  Edit flipped(Mirrors axes) const;
  Edit turned(int degrees) const;

  // The object the native library reads as a frame's corrections; without
  // slider keys when `colour` is false.
  Json toJson(bool colour = true) const;
  // The session file's form, and its reader (FormatError on a wrong type).
  Json toSession() const;
  static Edit fromSession(const Json &value);

  bool operator==(const Edit &) const = default;

 private:
  Clicks clicks_;
  int rotate_ = 0;
  bool flipH_ = false;
  bool flipV_ = false;
};

}  // namespace korvel
