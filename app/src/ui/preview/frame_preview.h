// One frame rendered with an edit at a requested size. It asks the roll for
// a picture only when what it must show changes, keeps at most one request in
// flight (only the last change made meanwhile is asked for afterwards), and
// keeps the last picture on screen until the next one arrives.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "edit/edit.h"

class QProgressBar;

namespace korvel {
class Roll;
}

namespace korvel::ui {

enum class Fit { Contain, Stretch };

class FramePreview : public QWidget {
  Q_OBJECT

 public:
  struct Settings {
    int frame = 0;
    int size = 500;
    Edit edit;
    bool sharpen = false;
    bool urgent = false;
  };
  using OnPick = std::function<void(double x, double y)>;

  FramePreview(Roll &roll, Settings settings, Fit fit = Fit::Contain, QWidget *parent = nullptr);
  ~FramePreview() override;

  // New settings (or a new roll state): asks for a picture when the request
  // key changed.
  void setSettings(Settings settings);
  const Settings &settings() const { return settings_; }
  void setOnPick(OnPick onPick);

  // The request key: generation|frame|edit key|sharpening or empty|size.
  QString key() const;

  bool hasPicture() const { return !picture_.isNull(); }
  // The request key of the picture on screen (empty without one).
  const QString &shownKey() const { return shownKey_; }
  const QImage &picture() const { return picture_; }
  std::optional<double> aspect() const { return aspect_; }
  const std::optional<QString> &errorText() const { return error_; }
  bool inFlight() const { return inFlight_; }
  // Where the picture is drawn inside the widget.
  QRectF pictureRect() const;

 signals:
  // A picture or a failure arrived.
  void updated();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void want();
  void go();
  void placeBar();

  Roll &roll_;
  Settings settings_;
  Fit fit_;
  OnPick onPick_;
  QImage picture_;
  std::optional<double> aspect_;
  std::optional<QString> error_;
  bool inFlight_ = false;
  bool again_ = false;
  QString lastKey_;
  QString shownKey_;
  std::optional<QPointF> pressedAt_;
  QProgressBar *bar_;
};

}  // namespace korvel::ui
