/*
 * Lets the pointer edit one frame's crop box over its scan. A press is only remembered; once the
 * pointer has travelled far enough, a BoxDrag is built from the box shown, and each move after
 * that stores its result in pending_, which shownBox() prefers to the roll's box. Release, a lost
 * grab or window deactivation leads to finishDrag(), the one place here that writes to the roll.
 * Pointer positions pass through toPicture() first, because the box geometry counts from the
 * picture's top left.
 */
#include "ui/box_editor/box_editor.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "roll/roll.h"
#include "ui/box_editor/box_overlay.h"
#include "ui/common/theme.h"
#include "ui/preview/scan_image.h"

namespace korvel::ui {
namespace {

// Pointer travel before a press becomes a drag: that of a precise pointer.
constexpr double kDragSlop = 2;

// The overlay paints the box over the picture; the editor handles the pointer.
class OverlayLayer : public QWidget {
 public:
  explicit OverlayLayer(BoxEditor *editor) : QWidget(editor), editor_(editor) {
    // The layer covers the whole editor, so without this it would take the pointer events meant
    // for the editor.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QRectF picture = editor_->pictureRect();
    if (picture.isEmpty()) return;
    QPainter painter(this);
    painter.translate(picture.topLeft());
    BoxOverlay overlay{editor_->shownBox(), theme::colour(theme::kPrimary), 0.55, true,
                       false};
    // Dynamic property set by mouseMoveEvent() when a drag starts and cleared in finishDrag();
    // true only for a drag by the knob.
    overlay.rotating = editor_->property("rotating").toBool();
    overlay.paint(painter, picture.size());
  }

 private:
  BoxEditor *editor_;
};

}  // namespace

BoxEditor::BoxEditor(Roll &roll, int frame, QWidget *parent)
    : QWidget(parent), roll_(roll), frame_(frame), image_(new ScanImage(roll, frame, 600, this)),
      overlay_(new OverlayLayer(this)) {
  // Without tracking, moves arrive only while a button is held, and the hover cursor could not
  // follow the grips.
  setMouseTracking(true);
  setCursor(hover_);
  setMinimumSize(120, 120);
}

Box BoxEditor::shownBox() const {
  if (pending_) return *pending_;
  const auto &boxes = roll_.boxes();
  return frame_ >= 0 && frame_ < static_cast<int>(boxes.size()) ? boxes[static_cast<std::size_t>(frame_)] : Box();
}

int BoxEditor::pictureSize() const {
  double ratio = devicePixelRatioF();
  // Rounded up to steps of 600 pixels, so that small resizes mostly ask for the same size: 1000
  // points at ratio 2 are 2000 pixels, 3.33 steps, hence 2400.
  int size = static_cast<int>(std::ceil(std::max(width(), height()) * ratio / 600.0)) * 600;
  return std::clamp(size, 600, 3000);
}

QRectF BoxEditor::pictureRect() const {
  const auto &scans = roll_.scans();
  if (frame_ < 0 || frame_ >= static_cast<int>(scans.size())) return {};
  const Scan &scan = scans[static_cast<std::size_t>(frame_)];
  if (scan.w <= 0 || scan.h <= 0) return {};
  double s = double(scan.w) / double(scan.h);
  double w = std::max(width() - 2.0 * kMargin, 50.0);
  double h = std::max(height() - 2.0 * kMargin, 50.0);
  // The limiting side decides: a 3:2 scan in 1000 by 600 points is too wide a space (1.67 > 1.5),
  // so the width shrinks to 900.
  if (w / h > s) w = h * s;
  else h = w / s;
  return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

QPointF BoxEditor::toPicture(QPointF widgetPoint) const { return widgetPoint - pictureRect().topLeft(); }

void BoxEditor::layoutPicture() {
  image_->setRequest(frame_, pictureSize());
  image_->setGeometry(pictureRect().toRect());
  overlay_->setGeometry(rect());
  overlay_->raise();
}

void BoxEditor::refresh() {
  layoutPicture();
  overlay_->update();
}

void BoxEditor::resizeEvent(QResizeEvent *) { layoutPicture(); }

void BoxEditor::paintEvent(QPaintEvent *) {}

void BoxEditor::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  pressedAt_ = event->position();
}

void BoxEditor::mouseMoveEvent(QMouseEvent *event) {
  QRectF picture = pictureRect();
  // Also guards the conversions below, which divide by the picture's size.
  if (picture.isEmpty()) return;
  if (pressedAt_ && !drag_ && (event->buttons() & Qt::LeftButton) &&
      QLineF(*pressedAt_, event->position()).length() >= kDragSlop) {
    // The drag starts where it is recognised.
    drag_.emplace(PxBox::of(shownBox(), picture.size()), toPicture(event->position()));
    setProperty("rotating", drag_->grip().rotate);
    setCursor(drag_->drawsNew() ? Qt::CrossCursor : cursorFor(drag_->grip(), PxBox::of(shownBox(), picture.size()).angle));
  }
  if (drag_) {
    pending_ = drag_->update(toPicture(event->position()), picture.size()).toBox(picture.size());
    overlay_->update();
    return;
  }
  // Hovering: the cursor of the grip under the pointer.
  PxBox box = PxBox::of(shownBox(), picture.size());
  std::optional<Grip> grip = hitTest(box, toPicture(event->position()));
  Qt::CursorShape shape = grip ? cursorFor(*grip, box.angle) : Qt::CrossCursor;
  if (shape != hover_) {
    hover_ = shape;
    setCursor(shape);
  }
}

void BoxEditor::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  pressedAt_.reset();
  finishDrag();
}

bool BoxEditor::event(QEvent *event) {
  // A lost pointer grab ends the drag like a release.
  if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate) {
    pressedAt_.reset();
    finishDrag();
  }
  return QWidget::event(event);
}

void BoxEditor::finishDrag() {
  if (!drag_) return;
  // From here on a second call returns at once, so a release and a lost grab may both arrive.
  drag_.reset();
  setProperty("rotating", false);
  std::optional<Box> box = std::move(pending_);
  // A moved-from optional still counts as holding a value; unless it is reset, shownBox() below
  // would return it instead of the roll's box.
  pending_.reset();
  setCursor(hover_);
  // A drag that ends where it began leaves the roll untouched.
  if (box && *box != shownBox()) roll_.setBox(frame_, *box);
  overlay_->update();
}

}  // namespace korvel::ui
