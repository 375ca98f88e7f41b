#include "ui/common/elided_path.h"

namespace korvel::ui {

QString elidedPath(const QString &path, const QFontMetrics &metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  const QChar more(0x2026);
  // The last two components, with the slash before them.
  qsizetype cut = path.lastIndexOf('/', path.size() - 2);
  if (cut > 0) cut = path.lastIndexOf('/', cut - 1);
  if (cut <= 0) return metrics.elidedText(path, Qt::ElideMiddle, width);
  const QString tail = path.mid(cut);
  const QString head = path.left(cut);
  // As many whole components of the start as fit before the cut, else as
  // much of it as fits.
  auto fits = [&](qsizetype kept) { return metrics.horizontalAdvance(head.left(kept) + more + tail) <= width; };
  for (qsizetype kept = head.lastIndexOf('/'); kept > 0; kept = head.lastIndexOf('/', kept - 1))
    if (fits(kept + 1)) return head.left(kept + 1) + more + tail;
  for (qsizetype kept = head.size() - 1; kept > 0; --kept)
    if (fits(kept)) return head.left(kept) + more + tail;
  return metrics.elidedText(more + tail, Qt::ElideLeft, width);
}

}  // namespace korvel::ui
