// A path cut in its middle to fit a width, keeping its last two
// components whole where they fit: "/media/…/roll-12/positives" says which
// roll's folder it is, where a plain middle cut can take the roll's own
// name ("…l/positives").
#pragma once

#include <QFontMetrics>
#include <QString>

namespace korvel::ui {

// `path` as it fits in `width` pixels of `metrics`: whole, or its start cut
// short before its last two components, or, where even they do not fit,
// their end.
QString elidedPath(const QString &path, const QFontMetrics &metrics, int width);

}  // namespace korvel::ui
