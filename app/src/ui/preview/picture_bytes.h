// Helpers for encoded pictures and the waiting bar of the picture elements.
#pragma once

#include <QByteArray>
#include <QSize>

class QProgressBar;
class QWidget;

namespace korvel::ui {

// Width and height from the picture's header, without decoding its pixels;
// invalid when the header cannot be read.
QSize encodedSize(const QByteArray &bytes);

// The thin indeterminate bar (48 points wide, muted) shown while a picture is
// on its way.
QProgressBar *thinBar(QWidget *parent);

}  // namespace korvel::ui
