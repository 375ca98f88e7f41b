/*
 * Turns settings into render requests and paints the answers. Every change goes through want(),
 * which compares key() with lastKey_ and either calls go() or, while a request runs, only notes in
 * again_ that something changed. The answer sets the picture or the error, emits updated(), and
 * then starts the request that was held back, if it is still wanted. Clicks are handed to the pick
 * handler as fractions of the picture's rectangle.
 */
#include "ui/preview/frame_preview.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStringList>

#include "native/korvel_error.h"
#include "roll/roll.h"
#include "roll/roll_async.h"
#include "ui/common/theme.h"
#include "ui/preview/picture_bytes.h"

namespace korvel::ui {

FramePreview::FramePreview(Roll &roll, Settings settings, Fit fit, QWidget *parent)
    : QWidget(parent), roll_(roll), settings_(std::move(settings)), fit_(fit), bar_(thinBar(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setMinimumSize(8, 8);
  // lastKey_ starts empty and key() never is, so this asks for the first picture at once.
  want();
}

FramePreview::~FramePreview() = default;

// The roll's sharpening counts only when these settings sharpen. `urgent` is left out, so changing
// it alone asks for nothing new.
QString FramePreview::key() const {
  return QStringList{QString::number(roll_.generation()), QString::number(settings_.frame), settings_.edit.key(),
                     settings_.sharpen ? roll_.sharpen() : QString(), QString::number(settings_.size)}
      .join('|');
}

void FramePreview::setSettings(Settings settings) {
  if (settings.frame != settings_.frame) {
    // Another frame: its picture must not stand in for the new one.
    picture_ = QImage();
    shownKey_.clear();
    aspect_.reset();
    error_.reset();
    update();
  }
  settings_ = std::move(settings);
  want();
  placeBar();
}

void FramePreview::setOnPick(OnPick onPick) {
  onPick_ = std::move(onPick);
  setCursor(onPick_ ? Qt::CrossCursor : Qt::ArrowCursor);
  // A press made under the handler before must not end as a pick for this one.
  pressedAt_.reset();
}

void FramePreview::want() {
  if (key() == lastKey_) return;
  if (inFlight_) {
    again_ = true;
    return;
  }
  go();
}

void FramePreview::go() {
  lastKey_ = key();
  inFlight_ = true;
  QFuture<QByteArray> request =
      roll_.render(settings_.frame, settings_.edit, settings_.size, settings_.sharpen, settings_.urgent);
  // The key is captured with the request, since the settings may have moved on by the time
  // shownKey_ is set from it.
  detail::whenDone(request, this, [this, requested = lastKey_](QFuture<QByteArray> done) {
    try {
      QByteArray bytes = done.result();
      QSize size = encodedSize(bytes);
      if (!size.isValid() || size.height() <= 0) throw KorvelError(QStringLiteral("The picture could not be read"));
      QImage image = QImage::fromData(bytes);
      if (image.isNull()) throw KorvelError(QStringLiteral("The picture could not be read"));
      picture_ = image;
      shownKey_ = requested;
      aspect_ = double(size.width()) / size.height();
      error_.reset();
    } catch (const KorvelError &failure) {
      error_ = failure.message();
    } catch (const std::exception &failure) {
      error_ = QString::fromUtf8(failure.what());
    }
    // A picture that failed was not had: the next change of the roll asks for
    // it again, instead of leaving the picture before it on screen as if it
    // were the one wanted.
    if (error_) lastKey_.clear();
    inFlight_ = false;
    placeBar();
    update();
    emit updated();
    if (again_) {
      again_ = false;
      // The settings may have been changed back meanwhile, or a listener of updated() may have
      // started the request already; the keys are then equal and no second one starts. After a
      // failure lastKey_ is empty, so a change noted in again_ always asks again.
      if (key() != lastKey_) go();
    }
  });
  placeBar();
}

QRectF FramePreview::pictureRect() const {
  if (picture_.isNull()) return {};
  QRectF area = rect();
  if (fit_ == Fit::Stretch || !aspect_) return area;
  // Example: in a widget of 400 by 300, an aspect of 1.5 gives 400 by 266.7, and one of 0.8 gives
  // 240 by 300, both centred.
  double a = *aspect_;
  double w = area.width(), h = area.height();
  if (w / h > a) w = h * a;
  else h = w / a;
  return QRectF(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
}

void FramePreview::placeBar() {
  // With an older picture or an error on screen the bar stays hidden, even while a request runs.
  bool waiting = picture_.isNull() && !error_;
  bar_->setVisible(waiting);
  bar_->move((width() - bar_->width()) / 2, (height() - bar_->height()) / 2);
}

void FramePreview::resizeEvent(QResizeEvent *) { placeBar(); }

void FramePreview::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (!picture_.isNull()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), picture_);
  }
  if (!error_) return;
  QFont f = font();
  f.setPixelSize(12);
  painter.setFont(f);
  if (picture_.isNull()) {
    painter.setPen(theme::colour(theme::kDestructive));
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, *error_);
    return;
  }
  // The picture on screen is an older one: say why the wanted one is missing.
  QRectF band = pictureRect().adjusted(8, 8, -8, -8);
  QRectF text = painter.boundingRect(band, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, *error_);
  painter.fillRect(text.adjusted(-6, -3, 6, 3), theme::colour(theme::kBackground));
  painter.setPen(theme::colour(theme::kDestructive));
  painter.drawText(band, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, *error_);
}

void FramePreview::mousePressEvent(QMouseEvent *event) {
  if (!onPick_ || !aspect_) return QWidget::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) pressedAt_ = event->position();
  else pressedAt_.reset();
}

void FramePreview::mouseReleaseEvent(QMouseEvent *event) {
  if (!onPick_ || !aspect_) return QWidget::mouseReleaseEvent(event);
  if (!pressedAt_ || event->button() != Qt::LeftButton) return;
  QPointF start = *pressedAt_;
  pressedAt_.reset();
  QPointF end = event->position();
  // A pointer that moved more than 8 pixels was dragging, not picking.
  if (QLineF(start, end).length() > 8) return;
  QRectF box = pictureRect();
  if (box.width() <= 0 || box.height() <= 0) return;
  // With the box at x = 50 and 200 wide, a click at 100 gives 0.25; one at 10, beside the picture,
  // is held to 0.
  double x = std::clamp((end.x() - box.left()) / box.width(), 0.0, 1.0);
  double y = std::clamp((end.y() - box.top()) / box.height(), 0.0, 1.0);
  // The pick may take this preview's pick handler away while it runs.
  OnPick pick = onPick_;
  pick(x, y);
}

}  // namespace korvel::ui
