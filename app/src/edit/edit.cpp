/*
 * Holds one picture's edit as slider clicks, a rotation and two mirror flags, and turns it into
 * its other forms. The changing methods leave the object alone and return a new Edit. key() and
 * toJson() walk Slider::all(), so a click under an unlisted id shows in neither, while toSession()
 * writes the stored list as it is and fromSession() reads it back.
 */
#include "edit/edit.h"

#include <QStringList>
#include <algorithm>

#include "edit/slider.h"

namespace korvel {

Edit::Edit(Clicks clicks, int rotate, bool flipH, bool flipV)
    : clicks_(std::move(clicks)), rotate_(rotate), flipH_(flipH), flipV_(flipV) {}

int Edit::operator[](const QString &id) const {
  for (const auto &[slider, value] : clicks_)
    if (slider == id) return value;
  return 0;
}

// The fixed slider order makes edits with equal values share a key, whatever order their sliders
// were first moved in.
QString Edit::key() const {
  QStringList values;
  for (const Slider &slider : Slider::all()) values << QString::number((*this)[slider.id]);
  auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
  return values.join(',') + '|' + QString::number(rotate_) + '|' + flag(flipH_) + '|' + flag(flipV_);
}

Edit Edit::withClicks(const QString &id, int value) const {
  Clicks clicks = clicks_;
  auto it = std::find_if(clicks.begin(), clicks.end(), [&](const auto &entry) { return entry.first == id; });
  if (it != clicks.end()) it->second = value;
  else clicks.emplace_back(id, value);
  // A slider back at 0 leaves the list, so it reads the same as one never moved.
  std::erase_if(clicks, [](const auto &entry) { return entry.second == 0; });
  return Edit(std::move(clicks), rotate_, flipH_, flipV_);
}

Edit Edit::withColourOf(const Edit &other) const { return Edit(other.clicks_, rotate_, flipH_, flipV_); }

// Unequal flags act as a toggle: mirroring twice on one axis restores the edit.
Edit Edit::flipped(Mirrors axes) const { return Edit(clicks_, rotate_, flipH_ != axes.h, flipV_ != axes.v); }

Edit Edit::turned(int degrees) const {
  int sum = (rotate_ + degrees) % 360;
  // The remainder keeps the sign of the sum: 0 turned by -90 gives -90, stored as 270.
  if (sum < 0) sum += 360;
  return Edit(clicks_, sum, flipH_, flipV_);
}

// Values go out in each slider's unit, not in clicks; without `colour` only the rotation and
// mirrors are written.
Json Edit::toJson(bool colour) const {
  Json json = Json::object();
  if (colour) {
    for (const Slider &slider : Slider::all()) {
      int clicks = (*this)[slider.id];
      if (clicks != 0) json[utf8(slider.key)] = clicks * slider.unit;
    }
  }
  if (rotate_ != 0) json["rotate"] = rotate_;
  if (flipH_) json["flip_h"] = true;
  if (flipV_) json["flip_v"] = true;
  return json;
}

Json Edit::toSession() const {
  Json json = Json::object();
  if (!clicks_.empty()) {
    Json clicks = Json::object();
    for (const auto &[id, value] : clicks_) clicks[utf8(id)] = value;
    json["clicks"] = std::move(clicks);
  }
  json["rotate"] = rotate_;
  if (flipH_) json["flip_h"] = true;
  if (flipV_) json["flip_v"] = true;
  return json;
}

Edit Edit::fromSession(const Json &value) {
  if (!value.is_object()) throw FormatError("an \"edit\" is not an object");
  Clicks clicks;
  const Json &clickObject = member(value, "clicks");
  if (!clickObject.is_null()) {
    if (!clickObject.is_object()) throw FormatError("\"clicks\" is not an object");
    for (const auto &[id, number] : clickObject.items())
      clicks.emplace_back(qtext(id), truncatedInt(number, "a click count"));
  }
  const Json &rotateValue = member(value, "rotate");
  int rotate = rotateValue.is_null() ? 0 : truncatedInt(rotateValue, "\"rotate\"");
  // Only a literal true sets a mirror; a missing member or any other value reads as false, whereas
  // a malformed click count or rotation throws.
  bool flipH = member(value, "flip_h") == Json(true);
  bool flipV = member(value, "flip_v") == Json(true);
  return Edit(std::move(clicks), rotate, flipH, flipV);
}

}  // namespace korvel
