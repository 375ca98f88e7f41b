/*
 * Lays out one clickable item per scan in a scrolling row and keeps it in step with the roll.
 * refresh() makes the items anew when the number of scans has changed, gives each its state, name
 * and dot text, and leaves the scrolling to follow(). An item eases from look to look with its own
 * animation and sends a click up through parts_.onSelect. The click alone changes nothing here: a
 * new current frame shows once refresh() runs again and reads roll_.current().
 */
#include "ui/filmstrip/filmstrip.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "roll/roll.h"
#include "ui/common/theme.h"
#include "ui/filmstrip/changed_dot.h"
#include "ui/filmstrip/frame_badge.h"

namespace korvel::ui {

// ---- rounded thumbnails -----------------------------------------------------

QPainterPath RoundedClip::outline(const QRectF &area) {
  QPainterPath path;
  path.addRoundedRect(area, kRadius, kRadius);
  return path;
}

void RoundedClip::draw(QPainter *painter) {
  QPoint offset;
  QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
  if (picture.isNull()) return;
  // The outline needs logical units, as the offset has: at a device pixel ratio of 2, a pixmap 264
  // pixels wide gives an outline 132 wide.
  QSizeF size = picture.deviceIndependentSize();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setClipPath(outline(QRectF(offset, size)), Qt::IntersectClip);
  painter->drawPixmap(offset, picture);
  painter->restore();
}

// ---- one item ---------------------------------------------------------------

namespace {

QColor blend(const QColor &a, const QColor &b, double t) {
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF())), static_cast<float>(mix(a.greenF(), b.greenF())),
                          static_cast<float>(mix(a.blueF(), b.blueF())),
                          static_cast<float>(mix(a.alphaF(), b.alphaF())));
}

}  // namespace

FilmstripItem::Look FilmstripItem::lookOf(State state) {
  switch (state) {
    case State::Current:
      return {theme::colour(theme::kPrimary), theme::colour(theme::kSecondary), 1.5};
    case State::Marked:
      return {theme::colour(theme::kMutedText), theme::colour(theme::kSecondary), 1.5};
    case State::Plain:
      break;
  }
  return {theme::colour(theme::kBorder), theme::colour(theme::kBackground), 1.0};
}

// The thumbnail must not be null; thumbWell_ becomes its parent and owner. The badge and the dot
// are its siblings, outside the well's layout, so RoundedClip does not cut them and placeMarks()
// has to place them.
FilmstripItem::FilmstripItem(int index, QWidget *thumbnail, QWidget *parent)
    : QFrame(parent), index_(index), lookAnimation_(new QVariantAnimation(this)), thumbWell_(new QWidget),
      thumbnail_(thumbnail), name_(new QLabel) {
  setCursor(Qt::PointingHandCursor);
  // What is animated is a plain fraction from 0 to 1; shownLook() turns it into a look between
  // from_ and the target.
  lookAnimation_->setDuration(kLookMs);
  lookAnimation_->setStartValue(0.0);
  lookAnimation_->setEndValue(1.0);
  lookAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(lookAnimation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(lookAnimation_, &QVariantAnimation::finished, this, [this] { from_ = lookOf(state_); update(); });
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto *well = new QVBoxLayout(thumbWell_);
  well->setContentsMargins(0, 0, 0, 0);
  thumbnail_->setParent(thumbWell_);
  thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
  thumbnail_->setGraphicsEffect(new RoundedClip(thumbnail_));
  well->addWidget(thumbnail_);
  layout->addWidget(thumbWell_, 1);
  QFont small = name_->font();
  small.setPointSizeF(10.5 * 0.75);  // 10.5 points of the interface at 96 dpi
  small.setPixelSize(11);
  name_->setFont(small);
  name_->setMinimumWidth(0);
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(name_);
  badge_ = new FrameBadge(index + 1, false, thumbWell_);
  dot_ = new ChangedDot(QString(), thumbWell_);
  dot_->hide();
}

void FilmstripItem::set(State state, const QString &name, const std::optional<QString> &changed) {
  // refresh() calls this for every item each time, so an unchanged state must not start the
  // animation again.
  if (state != state_) animateTo(state);
  QString elided = name_->fontMetrics().elidedText(name, Qt::ElideRight, 130);
  name_->setText(elided);
  name_->setToolTip(name);
  name_->setStyleSheet(QStringLiteral("color: %1;").arg(
      theme::css(state == State::Current ? theme::kForeground : theme::kMutedText)));
  badge_->set(index_ + 1, state != State::Plain);
  dot_->setVisible(changed.has_value());
  if (changed) dot_->setText(*changed);
  placeMarks();
}

void FilmstripItem::animateTo(State state) {
  // A change while another runs starts from what is on screen now.
  from_ = shownLook();
  // Only now may state_ change: shownLook() takes its target from it, so from_ has to be read
  // first.
  state_ = state;
  lookAnimation_->stop();
  lookAnimation_->start();
}

// Example: 60 ms into Plain to Current the eased fraction is 0.5, so the line is 1.0 + (1.5 - 1.0)
// * 0.5 = 1.25.
FilmstripItem::Look FilmstripItem::shownLook() const {
  Look to = lookOf(state_);
  if (lookAnimation_->state() != QAbstractAnimation::Running) return to;
  double t = lookAnimation_->currentValue().toDouble();
  return {blend(from_.border, to.border, t), blend(from_.fill, to.fill, t), from_.line + (to.line - from_.line) * t};
}

// The offsets allow for the dot's circle being smaller than its widget: in a well 132 wide the
// widget starts at x = 118 and the circle spans 120 to 127, 5 short of the edge.
void FilmstripItem::placeMarks() {
  badge_->move(4, 4);
  dot_->move(thumbWell_->width() - 5 - 9, 5 - 2);
  badge_->raise();
  dot_->raise();
}

void FilmstripItem::resizeEvent(QResizeEvent *) { placeMarks(); }

void FilmstripItem::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  Look look = shownLook();
  painter.setPen(QPen(look.border, look.line));
  painter.setBrush(look.fill);
  // The pen is centred on the outline, so without this inset its outer half would be cut off at
  // the widget's edge.
  double half = look.line / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 8, 8);
}

void FilmstripItem::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(index_);
}

// ---- the strip --------------------------------------------------------------

Filmstrip::Filmstrip(Roll &roll, Parts parts, QWidget *parent)
    : QScrollArea(parent), roll_(roll), parts_(std::move(parts)), row_(new QWidget) {
  setObjectName(QStringLiteral("Filmstrip"));
  setFixedHeight(140);
  setFrameShape(QFrame::NoFrame);
  // A click on a thumbnail leaves the keyboard focus with the step, whose
  // keys the arrows are: a focused scroll area would take them for scrolling.
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  auto *layout = new QHBoxLayout(row_);
  layout->setContentsMargins(kEnds, 10, kEnds, 10);
  layout->setSpacing(0);
  setWidget(row_);
  scroll_ = new QPropertyAnimation(horizontalScrollBar(), "value", this);
  scroll_->setDuration(200);
  scroll_->setEasingCurve(QEasingCurve::OutCubic);
  refresh();
}

void Filmstrip::refresh() {
  int n = static_cast<int>(roll_.scans().size());
  // The count alone decides on a rebuild; otherwise the items stay, running animations included,
  // and the loop below updates them.
  if (n != count()) {
    // The parent is the item's slot: deleting it takes the item and its thumbnail along and
    // empties its place in the layout.
    for (FilmstripItem *item : items_) delete item->parentWidget();
    items_.clear();
    auto *layout = static_cast<QHBoxLayout *>(row_->layout());
    for (int i = 0; i < n; ++i) {
      // 4 points of space on each side of the 140-point box.
      auto *slot = new QWidget;
      slot->setFixedWidth(kItemWidth);
      auto *slotLayout = new QHBoxLayout(slot);
      slotLayout->setContentsMargins(4, 0, 4, 0);
      auto *item = new FilmstripItem(i, parts_.makeThumbnail(i));
      connect(item, &FilmstripItem::clicked, this, [this](int index) {
        if (parts_.onSelect) parts_.onSelect(index);
      });
      slotLayout->addWidget(item);
      layout->addWidget(slot);
      items_.push_back(item);
    }
    row_->setFixedSize(n * kItemWidth + 2 * kEnds, 140 - 2);
  }
  for (int i = 0; i < n; ++i) {
    bool current = i == roll_.current();
    bool marked = parts_.isMarked && parts_.isMarked(i);
    auto state = current ? FilmstripItem::State::Current
                         : marked ? FilmstripItem::State::Marked : FilmstripItem::State::Plain;
    std::optional<QString> changed = parts_.changed ? parts_.changed(i) : std::nullopt;
    items_[static_cast<std::size_t>(i)]->set(state, roll_.scans()[static_cast<std::size_t>(i)].name, changed);
    if (parts_.updateThumbnail) parts_.updateThumbnail(i, items_[static_cast<std::size_t>(i)]->thumbnail());
  }
  // Put off to the event loop, so that a new row's layout and scroll range can settle before
  // follow() measures them.
  QTimer::singleShot(0, this, &Filmstrip::follow);
}

// While a scroll runs its end counts, so follow() judges what is in view by where the strip will
// come to rest.
int Filmstrip::targetOffset() const {
  return scroll_->state() == QAbstractAnimation::Running ? scroll_->endValue().toInt() : horizontalScrollBar()->value();
}

void Filmstrip::follow() {
  int index = roll_.current();
  int viewportWidth = viewport()->width();
  // Each new current frame is followed once, which leaves the user's own scrolling alone on later
  // refreshes. Without a width or items followed_ stays as it was, so a later call tries again.
  if (index == followed_ || viewportWidth <= 0 || count() == 0) return;
  followed_ = index;
  int offset = targetOffset();
  int left = index * kItemWidth + kEnds;
  if (left >= offset && left + kItemWidth <= offset + viewportWidth) return;
  // Centres the item as far as the ends allow. With 20 scans and a viewport 1000 wide, frame 10
  // starts at 1492, so the target is 1492 - 426 = 1066, within the maximum of 1984.
  int target = std::clamp(left - (viewportWidth - kItemWidth) / 2, 0, horizontalScrollBar()->maximum());
  scroll_->stop();
  scroll_->setStartValue(horizontalScrollBar()->value());
  scroll_->setEndValue(target);
  scroll_->start();
}

}  // namespace korvel::ui
