/*
 * Reads a picture's size through QImageReader and builds the busy bar that the preview widgets
 * share.
 */
#include "ui/preview/picture_bytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QProgressBar>

#include "ui/common/theme.h"

namespace korvel::ui {

QSize encodedSize(const QByteArray &bytes) {
  // QBuffer wants a non-const array; the copy shares its data, so no bytes are duplicated.
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.size();
}

QProgressBar *thinBar(QWidget *parent) {
  auto *bar = new QProgressBar(parent);
  // An empty range makes Qt show a busy bar without a percentage.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  bar->setFixedSize(48, 3);
  bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 1px; max-height: 3px; }"
                                    "QProgressBar::chunk { background: %2; border-radius: 1px; }")
                         .arg(theme::css(theme::kMuted, 0.5), theme::css(theme::kMuted)));
  bar->setAttribute(Qt::WA_TransparentForMouseEvents);
  return bar;
}

}  // namespace korvel::ui
