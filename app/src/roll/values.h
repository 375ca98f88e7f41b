// The small immutable values of the roll model besides Edit and Box.
#pragma once

#include <QString>

#include "roll/box.h"

namespace korvel {

// One raw of the roll as the native library reported it; `box` is the crop
// box it found, the frame's automatic box.
struct Scan {
  QString name;
  qint64 w = 0;
  qint64 h = 0;
  Box box;
  bool operator==(const Scan &) const = default;
};

// A colour engine on offer.
struct Engine {
  QString id;
  QString name;
  QString about;
  bool operator==(const Engine &) const = default;
};

// The four steps, in order.
enum class Step { Open, Frames, Adjust, Export };
// Layout of the Adjust step: one large frame, or all frames in a grid.
enum class AdjustView { One, Grid };

// "open", "frames", "adjust", "export"
QString stepName(Step step);
// "Step.open", ...
QString toString(Step step);
// "one", "grid"
QString viewName(AdjustView view);
// "AdjustView.one", ...
QString toString(AdjustView view);

// A long operation in progress: the busy layer's headline, step text and
// fraction from 0 to 1.
struct Busy {
  QString title;
  QString step;
  double fraction = 0;
  bool operator==(const Busy &) const = default;
};

// Why the roll's latest edits are not safely in its session file, which
// decides what the user is advised to do about it.
enum class SaveTrouble {
  None,
  NoSpace,        // the disk or the user's quota is full
  NotWritable,    // the folder cannot be written (read-only, permissions, a link)
  FolderGone,     // the roll's folder was removed, moved where it cannot be followed, or its disk went away
  NotSynced,      // roll.json holds the edits, but the disk has not confirmed them
  HeldElsewhere,  // another window holds the roll: this one saves nothing in it
  Changed,        // roll.json changed under this window, and was left as it is
  Other,          // a failing device or anything else
};

}  // namespace korvel
