/*
 * Shows one scan of the roll, stretched over the whole widget. Each request takes a new ticket and
 * goes out at once, without waiting for the one before; the answer to the newest ticket alone is
 * used, and ends in a repaint and updated().
 */
#include "ui/preview/scan_image.h"

#include <QPainter>
#include <QProgressBar>

#include "native/korvel_error.h"
#include "roll/roll.h"
#include "roll/roll_async.h"
#include "ui/common/theme.h"
#include "ui/preview/picture_bytes.h"

namespace korvel::ui {

ScanImage::ScanImage(Roll &roll, int frame, int size, QWidget *parent)
    : QWidget(parent), roll_(roll), frame_(frame), size_(size), opened_(roll.opened()), bar_(thinBar(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  request();
}

void ScanImage::setRequest(int frame, int size) {
  // An error counts as an answer too: asking for the same frame and size after a failure does not
  // try again.
  if (frame == frame_ && size == size_ && opened_ == roll_.opened() && (pending_ || !picture_.isNull() || error_))
    return;
  frame_ = frame;
  size_ = size;
  request();
}

void ScanImage::request() {
  // If request 2 goes out before request 1 is answered, ticket_ is 2 and the answer to 1 is
  // dropped whenever it comes; pending_ stays set until 2 is answered.
  int ticket = ++ticket_;
  // A picture of the roll before is of another raw: it goes at once.
  if (opened_ != roll_.opened()) {
    opened_ = roll_.opened();
    picture_ = QImage();
    error_.reset();
    update();
  }
  pending_ = true;
  placeBar();
  detail::whenDone(roll_.scanImage(frame_, size_), this, [this, ticket](QFuture<QByteArray> done) {
    if (ticket != ticket_) return;  // an answer to an earlier request
    pending_ = false;
    try {
      QImage image = QImage::fromData(done.result());
      if (image.isNull()) throw KorvelError(QStringLiteral("The picture could not be read"));
      picture_ = image;  // replaces the earlier picture without a gap
      error_.reset();
    } catch (const KorvelError &failure) {
      error_ = failure.message();
    } catch (const std::exception &failure) {
      error_ = QString::fromUtf8(failure.what());
    }
    placeBar();
    update();
    emit updated();
  });
}

void ScanImage::placeBar() {
  bar_->setVisible(pending_ && picture_.isNull());
  bar_->move((width() - bar_->width()) / 2, (height() - bar_->height()) / 2);
}

void ScanImage::resizeEvent(QResizeEvent *) { placeBar(); }

void ScanImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (!picture_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), picture_);
  } else if (error_ && !pending_) {
    painter.setPen(theme::colour(theme::kDestructive));
    QFont f = font();
    f.setPixelSize(12);
    painter.setFont(f);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, *error_);
  }
}

}  // namespace korvel::ui
