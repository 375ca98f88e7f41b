#include "ui/filmstrip/filmstrip.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "roll/roll.h"
#include "ui/common/theme.h"
#include "ui/filmstrip/changed_dot.h"
#include "ui/filmstrip/frame_badge.h"

namespace korvel::ui {

// ---- one item ---------------------------------------------------------------

FilmstripItem::FilmstripItem(int index, QWidget *thumbnail, QWidget *parent)
    : QFrame(parent), index_(index), thumbWell_(new QWidget), thumbnail_(thumbnail), name_(new QLabel) {
  setCursor(Qt::PointingHandCursor);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  auto *well = new QVBoxLayout(thumbWell_);
  well->setContentsMargins(0, 0, 0, 0);
  thumbnail_->setParent(thumbWell_);
  thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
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
  if (state != state_) {
    state_ = state;
    update();
  }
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
  double line = state_ == State::Plain ? 1.0 : 1.5;
  QRgb border = state_ == State::Current ? theme::kPrimary : state_ == State::Marked ? theme::kMutedText : theme::kBorder;
  QRgb fill = state_ == State::Plain ? theme::kBackground : theme::kSecondary;
  painter.setPen(QPen(theme::colour(border), line));
  painter.setBrush(theme::colour(fill));
  double half = line / 2;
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
  if (n != count()) {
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
  QTimer::singleShot(0, this, &Filmstrip::follow);
}

int Filmstrip::targetOffset() const {
  return scroll_->state() == QAbstractAnimation::Running ? scroll_->endValue().toInt() : horizontalScrollBar()->value();
}

void Filmstrip::follow() {
  int index = roll_.current();
  int viewportWidth = viewport()->width();
  if (index == followed_ || viewportWidth <= 0 || count() == 0) return;
  followed_ = index;
  int offset = targetOffset();
  int left = index * kItemWidth + kEnds;
  if (left >= offset && left + kItemWidth <= offset + viewportWidth) return;
  int target = std::clamp(left - (viewportWidth - kItemWidth) / 2, 0, horizontalScrollBar()->maximum());
  scroll_->stop();
  scroll_->setStartValue(horizontalScrollBar()->value());
  scroll_->setEndValue(target);
  scroll_->start();
}

}  // namespace korvel::ui
