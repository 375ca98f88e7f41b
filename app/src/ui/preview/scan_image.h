// The preview of one raw as scanned, stretched to fill its place (the caller
// gives it the scan's aspect ratio). The roll keeps these pictures by scan and
// size, failures included, until the next open; the picture is asked again
// once another roll is open, whose raw at the same place is another.
#pragma once

#include <QImage>
#include <QWidget>
#include <optional>

class QProgressBar;

namespace korvel {
class Roll;
}

namespace korvel::ui {

class ScanImage : public QWidget {
  Q_OBJECT

 public:
  ScanImage(Roll &roll, int frame, int size, QWidget *parent = nullptr);

  void setRequest(int frame, int size);
  int frame() const { return frame_; }
  int size() const { return size_; }
  bool hasPicture() const { return !picture_.isNull(); }
  const QImage &picture() const { return picture_; }
  const std::optional<QString> &errorText() const { return error_; }
  bool pending() const { return pending_; }
  // Something is drawn in its place: its picture, or why there is none.
  bool drawn() const { return !picture_.isNull() || (error_.has_value() && !pending_); }

 signals:
  void updated();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void request();
  void placeBar();

  Roll &roll_;
  int frame_;
  int size_;
  int opened_;  // the roll's open the picture was asked of (Roll::opened)
  int ticket_ = 0;
  bool pending_ = false;
  QImage picture_;
  std::optional<QString> error_;
  QProgressBar *bar_;
};

}  // namespace korvel::ui
