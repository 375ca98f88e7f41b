// The strip of frame thumbnails along the bottom of the Frames and Adjust
// steps: one 148-point item per scan with its number and changed dot, the
// current and marked frames set apart; it scrolls by itself to bring a new
// current frame into view.
#pragma once

#include <QColor>
#include <QFrame>
#include <QGraphicsEffect>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPropertyAnimation;
class QVariantAnimation;

namespace korvel {
class Roll;
}

namespace korvel::ui {

class ChangedDot;
class FrameBadge;

// Draws the thumbnail inside a rounded outline so its corners follow the
// item's rounded box instead of poking out square.
class RoundedClip : public QGraphicsEffect {
  Q_OBJECT

 public:
  static constexpr double kRadius = 5;

  explicit RoundedClip(QObject *parent = nullptr) : QGraphicsEffect(parent) {}
  static QPainterPath outline(const QRectF &area);

 protected:
  void draw(QPainter *painter) override;
};

class FilmstripItem : public QFrame {
  Q_OBJECT

 public:
  enum class State { Plain, Marked, Current };

  // What the box looks like in one state; changes between states blend over
  // kLookMs so a new current frame eases in rather than jumping.
  struct Look {
    QColor border;
    QColor fill;
    double line = 1;
    bool operator==(const Look &) const = default;
  };
  static constexpr int kLookMs = 120;
  static Look lookOf(State state);

  FilmstripItem(int index, QWidget *thumbnail, QWidget *parent = nullptr);

  void set(State state, const QString &name, const std::optional<QString> &changed);
  State state() const { return state_; }
  int index() const { return index_; }
  QWidget *thumbnail() const { return thumbnail_; }
  FrameBadge *badge() const { return badge_; }
  ChangedDot *dot() const { return dot_; }
  QLabel *name() const { return name_; }
  // The look painted right now (between two looks while the change runs).
  Look shownLook() const;
  QVariantAnimation *lookAnimation() const { return lookAnimation_; }

 signals:
  void clicked(int index);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void placeMarks();
  void animateTo(State state);

  int index_;
  State state_ = State::Plain;
  Look from_ = lookOf(State::Plain);
  QVariantAnimation *lookAnimation_;
  QWidget *thumbWell_;
  QWidget *thumbnail_;
  FrameBadge *badge_;
  ChangedDot *dot_;
  QLabel *name_;
};

class Filmstrip : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kItemWidth = 148;
  static constexpr int kEnds = 12;

  struct Parts {
    // The picture element of a frame, made once per item.
    std::function<QWidget *(int index)> makeThumbnail;
    // Brings a thumbnail up to date with the roll.
    std::function<void(int index, QWidget *thumbnail)> updateThumbnail;
    std::function<void(int index)> onSelect;
    std::function<bool(int index)> isMarked;                   // optional
    std::function<std::optional<QString>(int index)> changed;  // optional
  };

  Filmstrip(Roll &roll, Parts parts, QWidget *parent = nullptr);

  // Rebuilds the items from the roll and then follows the current frame.
  void refresh();
  int count() const { return static_cast<int>(items_.size()); }
  FilmstripItem *item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  // The scroll offset the strip moves to (or stands at).
  int targetOffset() const;
  int lastFollowed() const { return followed_; }

 private:
  void follow();

  Roll &roll_;
  Parts parts_;
  QWidget *row_;
  std::vector<FilmstripItem *> items_;
  int followed_ = -1;
  QPropertyAnimation *scroll_;
};

}  // namespace korvel::ui
