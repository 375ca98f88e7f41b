/*
 * Keeps the slider definitions in one constant table, built at the first call, and looks entries
 * up by id in that same table. Pointers and references into it therefore stay good while the
 * program runs normally.
 */
#include "edit/slider.h"

namespace korvel {

// The sign of a slider's unit turns its direction: three clicks on "cr" stand for 3 * 25 = 75
// units, three on "dn" for 3 * -25 = -75. At their limits "cr" reaches 20 * 25 = 500 and "sat" 5 *
// 1 = 5.
const std::vector<Slider> &Slider::all() {
  // Density counts the other way: a darker click sends a negative brightness.
  static const std::vector<Slider> table{
      {QStringLiteral("cr"), QStringLiteral("C \u00B7 R"), QStringLiteral("red"), QStringLiteral("More cyan"),
       QStringLiteral("More red"), 25, 20, qRgb(0x00, 0xAE, 0xEF), qRgb(0xE5, 0x39, 0x35)},
      {QStringLiteral("mg"), QStringLiteral("M \u00B7 G"), QStringLiteral("green"), QStringLiteral("More magenta"),
       QStringLiteral("More green"), 25, 20, qRgb(0xE6, 0x00, 0x7E), qRgb(0x2E, 0x9E, 0x44)},
      {QStringLiteral("yb"), QStringLiteral("Y \u00B7 B"), QStringLiteral("blue"), QStringLiteral("More yellow"),
       QStringLiteral("More blue"), 25, 20, qRgb(0xFF, 0xD5, 0x00), qRgb(0x1E, 0x5B, 0xD8)},
      {QStringLiteral("dn"), QStringLiteral("Density"), QStringLiteral("brightness"), QStringLiteral("Lighter"),
       QStringLiteral("Darker"), -25, 20, std::nullopt, std::nullopt},
      {QStringLiteral("ct"), QStringLiteral("Contrast"), QStringLiteral("contrast"), QStringLiteral("Less contrast"),
       QStringLiteral("More contrast"), 25, 20, std::nullopt, std::nullopt},
      {QStringLiteral("sat"), QStringLiteral("Saturation"), QStringLiteral("saturation"),
       QStringLiteral("Less saturation"), QStringLiteral("More saturation"), 1, 5, std::nullopt, std::nullopt},
  };
  return table;
}

// Matches the id exactly, case included, and not the JSON key: "cr" finds the first entry, "red"
// gives null.
const Slider *Slider::find(const QString &id) {
  for (const Slider &slider : all())
    if (slider.id == id) return &slider;
  return nullptr;
}

}  // namespace korvel
