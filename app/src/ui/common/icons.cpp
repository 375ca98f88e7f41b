/*
 * Draws single glyphs of the icon font into pixmaps and icons. The font's family is looked up once
 * and kept for the process; each pixmap is painted on a transparent canvas, and an icon is two
 * such pixmaps, one at full strength and one faded.
 */
#include "ui/common/icons.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

namespace korvel::ui::icons {
namespace {

QString family() {
  static const QString name = [] {
    const QStringList places = {
        QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"),
        QStringLiteral("/usr/local/share/fonts/MaterialIcons-Regular.ttf"),
    };
    // The first file that loads and names a family wins; one that fails to load is passed over.
    for (const QString &place : places) {
      int id = QFontDatabase::addApplicationFont(place);
      if (id < 0) continue;
      QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) return families.front();
    }
    return QStringLiteral("Material Icons");  // installed for the system, if at all
  }();
  return name;
}

}  // namespace

QFont font(int pixelSize) {
  QFont f(family());
  f.setPixelSize(pixelSize);
  // A glyph the font lacks is not borrowed from another font.
  f.setStyleStrategy(QFont::NoFontMerging);
  return f;
}

QPixmap pixmap(char16_t glyph, int size, QColor colour, int degrees) {
  qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  // At ratio 2, size 16 gives 32 × 32 real pixels, still painted in coordinates 0 to 16.
  QPixmap canvas(QSize(size, size) * ratio);
  canvas.setDevicePixelRatio(ratio);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (degrees != 0) {
    // rotate() turns about the origin, so the origin moves to the centre and back.
    painter.translate(size / 2.0, size / 2.0);
    painter.rotate(degrees);
    painter.translate(-size / 2.0, -size / 2.0);
  }
  painter.setFont(font(size));
  painter.setPen(colour);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(glyph)));
  return canvas;
}

QIcon icon(char16_t glyph, int size, QColor colour, int degrees) {
  QIcon result;
  result.addPixmap(pixmap(glyph, size, colour, degrees), QIcon::Normal);
  QColor dim = colour;
  // Scales the colour's own alpha: 0.5 becomes 0.2.
  dim.setAlphaF(colour.alphaF() * 0.4);
  result.addPixmap(pixmap(glyph, size, dim, degrees), QIcon::Disabled);
  return result;
}

}  // namespace korvel::ui::icons
