// The six correction sliders of the Adjust step, as one constant table.
#pragma once

#include <QRgb>
#include <QString>
#include <optional>
#include <vector>

namespace korvel {

struct Slider {
  QString id;     // key of the slider in an edit's clicks
  QString label;
  QString key;    // key of the slider's value in the edit JSON
  QString low;    // hint at the negative end
  QString high;   // hint at the positive end
  int unit;       // edit-JSON units per click
  int limit;      // largest number of clicks either way
  std::optional<QRgb> lowColour;
  std::optional<QRgb> highColour;

  // The six sliders in table order: cr, mg, yb, dn, ct, sat.
  static const std::vector<Slider> &all();
  // The slider with that id, or null.
  static const Slider *find(const QString &id);
};

}  // namespace korvel
