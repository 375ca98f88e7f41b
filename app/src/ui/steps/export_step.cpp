/*
 * Runs the Export screen: a grid where a click includes or skips a frame, and a panel with the
 * count, the folder, the formats and what there is to tell before and after an export. The choices
 * are kept in the roll: the handlers here change the roll, and refresh fills the widgets from it
 * in one pass. The notice about replaced files depends on the folder, the formats and the included
 * frames together, so refresh works it out anew each time. No control of the panel starts the
 * export.
 */
#include "ui/steps/export_step.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "common/first_named.h"
#include "roll/export_pictures.h"
#include "roll/roll.h"
#include "ui/common/buttons.h"
#include "ui/common/desktop.h"
#include "ui/common/elided_path.h"
#include "ui/common/icons.h"
#include "ui/common/info_tip.h"
#include "ui/common/panel_group.h"
#include "ui/common/panel_row.h"
#include "ui/common/theme.h"
#include "ui/steps/roll_grid.h"
#include "ui/steps/side_panel.h"

namespace korvel::ui {
namespace {

// The round badge with a check mark of an included frame.
QWidget *checkBadge() {
  auto *badge = new QLabel;
  badge->setFixedSize(20, 20);
  badge->setAlignment(Qt::AlignCenter);
  badge->setPixmap(icons::pixmap(icons::kCheck, 14, theme::colour(theme::kPrimaryText)));
  // A radius of 10 on a square of 20 px makes the background a full circle.
  badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(theme::css(theme::kPrimary)));
  return badge;
}

QCheckBox *formatBox(const QString &name, const QString &note) {
  auto *box = new QCheckBox(name);
  // A click on the box leaves the keyboard focus where it is, so the step goes on receiving its
  // keys.
  box->setFocusPolicy(Qt::NoFocus);
  box->setCursor(Qt::PointingHandCursor);
  box->setToolTip(note);
  return box;
}

// A line of the panel that tells something about the export, wrapped to
// the panel's width, in the theme's `role` and, when given, its colour.
QLabel *panelLine(const QString &role, std::optional<QRgb> colour = std::nullopt) {
  auto *line = new QLabel;
  line->setWordWrap(true);
  line->setProperty("role", role);
  if (colour) line->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(*colour)));
  return line;
}

// The files the replaced line's tooltip names, at most.
constexpr qsizetype kNamedReplaced = 12;

}  // namespace

#ifdef Q_OS_MACOS
const QString ExportStep::kShowText = QStringLiteral("Show in Finder");
#else
const QString ExportStep::kShowText = QStringLiteral("Show in folder");
#endif

QString ExportStep::shortForm(const QString &path) {
  QString home = qEnvironmentVariable("HOME");
  // An empty HOME would count as the start of any path and put a "~" before it, hence the first
  // test. With HOME at /home/a, the path /home/a/out becomes ~/out.
  if (!home.isEmpty() && path.startsWith(home)) return QStringLiteral("~") + path.mid(home.size());
  return path;
}

ExportStep::ExportStep(Roll &roll, QWidget *parent) : StepScreen(roll, parent) {
  setFocusPolicy(Qt::StrongFocus);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  RollGrid::Options options;
  options.showCurrent = false;
  options.onClick = [this](int index) { roll_.toggleChecked(index); };
  // No frame is marked as picked in this step: the dimming and the badge tell what the export
  // includes.
  options.isPicked = [](int) { return false; };
  options.isDimmed = [this](int index) { return !roll_.checked().contains(index); };
  options.makeCorner = [](int) { return checkBadge(); };
  // The badge is made whether or not the frame is included, and is then shown or hidden here. It
  // follows the same set as isDimmed, so a tile has either the badge or the dimming.
  options.updateCorner = [this](int index, QWidget *corner) { corner->setVisible(roll_.checked().contains(index)); };
  grid_ = new RollGrid(roll_, std::move(options));
  row->addWidget(makeStage(12, grid_), 1);

  auto *side = new SidePanel;
  group_ = new PanelGroup(QStringLiteral("Export"));
  group_->setInfo(QString());

  auto *countBox = new QWidget;
  auto *countRow = new QHBoxLayout(countBox);
  countRow->setContentsMargins(0, 0, 0, 0);
  countRow->setSpacing(8);
  count_ = new QLabel;
  all_ = makeButton(QString(), Look::Ghost, Size::Small);
  countRow->addWidget(count_);
  countRow->addWidget(all_);
  group_->addBody(new PanelRow(QStringLiteral("Frames"), std::nullopt, countBox));
  connect(all_, &QPushButton::clicked, this, [this] {
    // With 12 of 12 frames included the click clears them all; with 11 of 12, or none, it includes
    // them all. refresh names the button by the same comparison, so its text tells what the click
    // will do.
    bool every = static_cast<int>(roll_.checked().size()) == static_cast<int>(roll_.scans().size());
    roll_.checkAll(!every);
  });

  auto *folderTitle = new QLabel(QStringLiteral("Folder"));
  group_->addBody(folderTitle);
  auto *line = new QFrame;
  line->setObjectName(QStringLiteral("FolderLine"));
  folderLine_ = line;
  auto *lineRow = new QHBoxLayout(line);
  lineRow->setContentsMargins(8, 4, 4, 4);
  lineRow->setSpacing(6);
  auto *folderIcon = new QLabel;
  folderIcon->setPixmap(icons::pixmap(icons::kFolder, 16, theme::colour(theme::kMutedText)));
  folder_ = new QLabel;
  // The length of the path does not count for the layout, so a deep folder cannot widen the panel;
  // refresh cuts the text to the width it gets.
  folder_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  change_ = makeButton(QStringLiteral("Change"), Look::Ghost, Size::Small);
  lineRow->addWidget(folderIcon);
  lineRow->addWidget(folder_, 1);
  lineRow->addWidget(change_);
  group_->addBody(line);
  connect(change_, &QPushButton::clicked, this, [this] {
    std::optional<QString> chosen = chooseFolder(window(), QStringLiteral("Choose"), roll_.folder());
    // An empty result leaves the export folder as it was.
    if (chosen) roll_.setExportDir(*chosen);
  });

  auto *formats = new QWidget;
  auto *formatRow = new QHBoxLayout(formats);
  formatRow->setContentsMargins(0, 4, 0, 0);
  formatRow->setSpacing(6);
  tiff_ = formatBox(QStringLiteral("TIFF"), QStringLiteral("16-bit"));
  jpeg_ = formatBox(QStringLiteral("JPEG"), QStringLiteral("8-bit"));
  auto note = [](const QString &text) {
    auto *label = new QLabel(text);
    label->setProperty("role", QStringLiteral("small"));
    return label;
  };
  formatRow->addWidget(tiff_);
  formatRow->addWidget(note(QStringLiteral("16-bit")));
  formatRow->addSpacing(18);
  formatRow->addWidget(jpeg_);
  formatRow->addWidget(note(QStringLiteral("8-bit")));
  formatRow->addStretch(1);
  group_->addBody(formats);
  // The clicked signal does not fire on setChecked. The toggled signal would, and each change that
  // refresh makes to a box would then flip the format in the roll again.
  connect(tiff_, &QCheckBox::clicked, this, [this] { roll_.toggleFormat(QStringLiteral("tiff")); });
  connect(jpeg_, &QCheckBox::clicked, this, [this] { roll_.toggleFormat(QStringLiteral("jpeg")); });

  pickFormat_ = new QLabel(QStringLiteral("Pick a format"));
  pickFormat_->setProperty("role", QStringLiteral("warning"));
  group_->addBody(pickFormat_);
  // What is to be said about the folder comes under the controls, so that
  // a line shown for one roll and not for another moves none of them.
  folderProblem_ = panelLine(QStringLiteral("small"), theme::kDestructive);
  group_->addBody(folderProblem_);
  // The export replaces a file of the same name, as it always has: this
  // says so before it starts, also over the roll's own earlier pictures.
  replaced_ = panelLine(QStringLiteral("small"), theme::kForeground);
  group_->addBody(replaced_);
  side->add(group_);

  exported_ = new QWidget;
  auto *exportedRow = new QHBoxLayout(exported_);
  exportedRow->setContentsMargins(16, 12, 16, 12);
  exportedRow->setSpacing(6);
  auto *check = new QLabel;
  check->setPixmap(icons::pixmap(icons::kCheck, 16, theme::colour(theme::kForeground)));
  exportedText_ = new QLabel;
  show_ = makeButton(kShowText, Look::Link);
  exportedRow->addWidget(check);
  exportedRow->addWidget(exportedText_);
  exportedRow->addStretch(1);
  exportedRow->addWidget(show_);
  side->add(exported_);
  // A failed export stays readable here after its toast has gone (a failed
  // session save's toast may follow it within a second on a full disk).
  failed_ = panelLine(QStringLiteral("warning"));
  failed_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  failed_->setContentsMargins(16, 12, 16, 12);
  side->add(failed_);
  recordProblem_ = panelLine(QStringLiteral("small"));
  recordProblem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  recordProblem_->setContentsMargins(16, 0, 16, 12);
  side->add(recordProblem_);
  side->addStretch();
  connect(show_, &QPushButton::clicked, this, [this] {
    if (!roll_.lastExport()) return;
    // Copied, because the callback may run after the roll has got another last export, and the
    // signal has to name the folder that was tried.
    QString folder = roll_.lastExport()->folder;
    openFolder(folder, this, [this, folder](bool opened) {
      if (!opened) emit folderNotShown(folder);
    });
  });
  row->addWidget(side);
  refresh();
}

QString ExportStep::replacedText(qsizetype files) {
  // A single file needs its own verb and pronoun. A count of 0 would read "0 files", but refresh
  // hides the line then.
  return files == 1 ? QStringLiteral("1 file of these names is in this folder already: the export replaces it")
                    : QStringLiteral("%1 files of these names are in this folder already: the export replaces them")
                          .arg(files);
}

QString ExportStep::infoText() const {
  QString sharpening;
  // Sharpening is left out of the sentence when the roll is not adjustable or the setting is
  // "off"; otherwise the setting's own word goes into it.
  if (roll_.adjustable() && roll_.sharpen() != QStringLiteral("off"))
    sharpening = QStringLiteral(", ") + roll_.sharpen() + QStringLiteral(" sharpening");
  return QStringLiteral("Full resolution, with each frame's adjustments") + sharpening +
         QStringLiteral(". Files are named after the raws; a file of the same name is replaced.");
}

void ExportStep::refresh() {
  int all = static_cast<int>(roll_.scans().size());
  int included = static_cast<int>(roll_.checked().size());
  group_->setInfo(infoText());
  count_->setText(QStringLiteral("%1 of %2").arg(included).arg(all));
  all_->setText(included == all ? QStringLiteral("None") : QStringLiteral("All"));
  QString folder = roll_.exportTo();
  QString shortened = shortForm(folder);
  // Cut in the middle: the start says where the folder is, its end which
  // one it is (many are called "positives", so the roll's own name stays).
  folder_->setText(elidedPath(shortened, folder_->fontMetrics(), std::max(60, folder_->width())));
  // The label's text may be cut, so the uncut short form is kept as a property; the tooltips give
  // the full path without the "~".
  folder_->setProperty("shortText", shortened);
  folderLine_->setToolTip(folder);
  folder_->setToolTip(folder);
  std::optional<QString> problem = roll_.exportFolderProblem();
  folderProblem_->setVisible(problem.has_value());
  if (problem)
    folderProblem_->setText(QStringLiteral("This folder cannot be written (%1): choose another with \u201CChange\u201D")
                                .arg(*problem));
  QStringList raws;
  // The checked frames are indexes into the scans and have to be below their number, as operator[]
  // does not test it.
  for (int frame : roll_.checked()) raws << roll_.scans()[static_cast<std::size_t>(frame)].name;
  // While an export runs, the files it has written itself are none of
  // those it replaces.
  const QStringList there = roll_.exporting() ? roll_.replacing() : picturesInPlace(folder, roll_.formats(), raws);
  replaced_->setVisible(!there.isEmpty());
  replaced_->setText(replacedText(there.size()));
  QStringList named;
  // Drops the folder and the separator after it: for the folder /out, of 4 characters, mid(5)
  // turns /out/a.tif into a.tif. This needs each path to begin with the folder in the same
  // spelling and without a trailing separator.
  for (const QString &picture : there) named << picture.mid(folder.size() + 1);
  replaced_->setToolTip(firstNamed(named, kNamedReplaced, QStringLiteral("and %1 more")).join('\n'));
  // A click has already flipped the box on its own; setting it from the roll makes the roll's
  // formats decide what it shows.
  tiff_->setChecked(roll_.formats().contains(QStringLiteral("tiff")));
  jpeg_->setChecked(roll_.formats().contains(QStringLiteral("jpeg")));
  pickFormat_->setVisible(roll_.formats().isEmpty());
  const auto &last = roll_.lastExport();
  // The notice of a finished export and that of a failed one follow separate values of the roll,
  // so both can be visible at once.
  exported_->setVisible(last.has_value());
  if (last) exportedText_->setText(QStringLiteral("Exported ") + QString::number(last->count));
  const auto &failure = roll_.exportFailure();
  failed_->setVisible(failure.has_value());
  if (failure) failed_->setText(QStringLiteral("The export failed: ") + failure->told());
  recordProblem_->setVisible(roll_.exportRecordProblem().has_value());
  // Set without a problem too, so that the hidden line keeps no old message.
  recordProblem_->setText(roll_.exportRecordProblem().value_or(QString()));
  grid_->refresh();
}

void ExportStep::showEvent(QShowEvent *event) {
  StepScreen::showEvent(event);
  // Gives the step the keyboard, so that its pick-all key works without a click first.
  setFocus(Qt::OtherFocusReason);
  refresh();  // the folder line knows its width now
}

void ExportStep::keyPressEvent(QKeyEvent *event) {
  bool mod = event->modifiers().testFlag(Qt::ControlModifier) || event->modifiers().testFlag(Qt::MetaModifier);
  if (mod && event->key() == Qt::Key_A) {
    // Unlike the button, which clears the choice when all frames are included, the key includes
    // all of them each time.
    roll_.checkAll(true);
    event->accept();
    return;
  }
  // The base class gets the keys not used here; accepting them would keep them from it.
  StepScreen::keyPressEvent(event);
}

}  // namespace korvel::ui
