/*
 * Wraps the shell in a titled root widget, and prepares theme, work folder, leftovers and
 * telemetry, in that order, before building it.
 */
#include "ui/shell/korvel_invert.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

#include "native/folders.h"
#include "roll/export_record.h"
#include "telemetry/telemetry.h"
#include "ui/common/theme.h"
#include "ui/shell/shell.h"

namespace korvel::ui {

KorvelInvert::KorvelInvert(QWidget *parent) : QWidget(parent), shell_(new Shell) {
  setObjectName(QStringLiteral("KorvelInvert"));
  // A plain QWidget subclass needs this to paint a background set by a style sheet.
  setAttribute(Qt::WA_StyledBackground);
  setWindowTitle(QStringLiteral("Korvel Invert"));
  setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(shell_);
}

std::unique_ptr<KorvelInvert> startApplication(QApplication &app) {
  app.setApplicationName(QStringLiteral("Korvel Invert"));
  theme::apply(app);
  native::clearWork();
  // No part an export that stopped before its end left outlasts a start.
  removeStoppedExportParts();
  telemetry().start();
  // The root has no parent, so the returned pointer owns it and must be kept while it shows.
  return std::make_unique<KorvelInvert>();
}

}  // namespace korvel::ui
