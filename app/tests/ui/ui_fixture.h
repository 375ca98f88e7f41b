// A roll over the fake native library for the interface suites, with picture
// replies that decode, and helpers for keys and pointer input.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QTest>

#include "roll_fixture.h"

namespace korvel::testing {

// A PNG of w × h pixels of one colour, grey unless told.
inline std::string pngBytes(int w, int h, QColor colour = QColor(90, 90, 90)) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

class UiFixture : public RollFixture {
 protected:
  void SetUp() override {
    RollFixture::SetUp();
    FakeReply picture;
    picture.bytes = pngBytes(60, 40);
    fake().setDefault("pf_preview", picture);
    fake().setDefault("pf_scan_preview", picture);
  }

  static void key(QWidget *widget, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(widget, k, mods);
  }
};

}  // namespace korvel::testing
