/*
 * Draws the step tabs as one strip and turns clicks on them into the chosen signal. A click does
 * not change the current tab by itself: that happens when set is called. Painting, hit testing and
 * the sliding highlight all take their places from tabRect, so they agree on where a tab lies. set
 * starts the slide, and each value of the slide lands in highlight_ and asks for a repaint.
 */
#include "ui/shell/step_tabs.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/common/icons.h"
#include "ui/common/theme.h"

namespace korvel::ui {
namespace {

constexpr std::array<Step, 4> kSteps{Step::Open, Step::Frames, Step::Adjust, Step::Export};
constexpr int kPad = 3;
constexpr int kHeight = 34;

char16_t glyphOf(Step step) {
  switch (step) {
    case Step::Open: return icons::kOpen;
    case Step::Frames: return icons::kFrames;
    case Step::Adjust: return icons::kAdjust;
    case Step::Export: return icons::kExport;
  }
  return icons::kOpen;
}

QFont tabFont(const QFont &base, bool current) {
  QFont f = base;
  f.setPixelSize(13);
  f.setWeight(current ? QFont::DemiBold : QFont::Medium);
  return f;
}

}  // namespace

QString StepTabs::label(Step step) {
  switch (step) {
    case Step::Open: return QStringLiteral("Open");
    case Step::Frames: return QStringLiteral("Frames");
    case Step::Adjust: return QStringLiteral("Adjust");
    case Step::Export: return QStringLiteral("Export");
  }
  return {};
}

StepTabs::StepTabs(QWidget *parent) : QWidget(parent) {
  // Without tracking, Qt sends move events only while a button is down, and the cursor would not
  // change on hover.
  setMouseTracking(true);
  setFixedHeight(kHeight);
  slide_.setDuration(150);
  slide_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    highlight_ = value.toRectF();
    update();
  });
  highlight_ = tabRect(Step::Open);
}

int StepTabs::tabWidth(Step step) const {
  // Measured in the heavier weight of the current tab whichever tab it is, so the widths stay put
  // when another tab becomes current. 16 is the icon, 6 the gap to the text and 14 the padding at
  // each side: a label of 40 px gives a tab of 90.
  return QFontMetrics(tabFont(font(), true)).horizontalAdvance(label(step)) + 16 + 6 + 2 * 14;
}

QSize StepTabs::sizeHint() const {
  int width = 2 * kPad;
  for (Step step : kSteps) width += tabWidth(step);
  return {width, kHeight};
}

QRectF StepTabs::tabRect(Step step) const {
  double x = kPad;
  for (Step s : kSteps) {
    if (s == step) return QRectF(x, kPad, tabWidth(s), kHeight - 2 * kPad);
    x += tabWidth(s);
  }
  return {};
}

void StepTabs::set(Step current, bool open) {
  open_ = open;
  if (current != current_) {
    current_ = current;
    slide_.stop();
    // Starts from where the highlight is now, even halfway through an earlier slide, so that it
    // does not jump.
    slide_.setStartValue(highlight_);
    slide_.setEndValue(tabRect(current));
    slide_.start();
  }
  setFixedWidth(sizeHint().width());
  update();
}

std::optional<Step> StepTabs::stepAt(QPointF p) const {
  // QRectF::contains counts the edges as inside, so a point on the edge that two tabs share goes
  // to the left one.
  for (Step step : kSteps)
    if (tabRect(step).contains(p)) return step;
  return std::nullopt;
}

void StepTabs::mouseMoveEvent(QMouseEvent *event) {
  std::optional<Step> step = stepAt(event->position());
  setCursor(step && isEnabled(*step) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StepTabs::leaveEvent(QEvent *) { unsetCursor(); }

void StepTabs::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  std::optional<Step> step = stepAt(event->position());
  if (step && isEnabled(*step)) emit chosen(*step);
}

void StepTabs::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme::colour(theme::kMuted));
  painter.drawRoundedRect(QRectF(rect()), theme::kRadius, theme::kRadius);
  // The current tab: background colour with a border.
  painter.setBrush(theme::colour(theme::kBackground));
  painter.setPen(QPen(theme::colour(0xFF3F3F46), 1));
  painter.drawRoundedRect(highlight_.adjusted(0.5, 0.5, -0.5, -0.5), theme::kRadius - 2, theme::kRadius - 2);

  for (Step step : kSteps) {
    bool current = step == current_;
    QColor colour = theme::colour(current ? theme::kForeground : theme::kMutedText);
    if (!isEnabled(step)) colour.setAlphaF(0.4);
    QRectF r = tabRect(step);
    QFont font = tabFont(this->font(), current);
    int textWidth = QFontMetrics(font).horizontalAdvance(label(step));
    // Centres icon, gap and text as one group: with the tab's centre at 60 and a text of 38 px, x
    // is 30 and the text starts at 52.
    double x = r.center().x() - (16 + 6 + textWidth) / 2.0;
    painter.drawPixmap(QPointF(x, r.center().y() - 8), icons::pixmap(glyphOf(step), 16, colour));
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(x + 22, r.top(), textWidth + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, label(step));
  }
}

}  // namespace korvel::ui
