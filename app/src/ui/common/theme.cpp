/*
 * Turns the colour roles into the two forms Qt reads, a style sheet and a palette, and installs
 * both together with a style based on Fusion. Control starts in apply, which sets the style, then
 * the palette, then the sheet; styleSheet builds that sheet by filling colours, written out by
 * css, into a text template. The layers share the work: sheet rules win where they exist,
 * KorvelStyle paints the check box indicator, and the palette serves what neither covers.
 */
#include "ui/common/theme.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>

namespace korvel::ui::theme {

QString css(QRgb argb) {
  QColor c = colour(argb);
  // The HexRgb form has no place for alpha, so only opaque colours may take it: 0xFF27272A gives
  // "#27272a".
  if (c.alpha() == 255) return c.name(QColor::HexRgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The opacity replaces whatever alpha the colour carried. It is not clamped, so it must lie
// between 0 and 1; 0.45 becomes 115 of 255.
QString css(QRgb rgb, double opacity) {
  QColor c = colour(rgb);
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(qRound(opacity * 255));
}

// A button without a "look", or with one that has no rule here, falls back to the plain
// QPushButton rules, which are the secondary look. Qt matches the property selectors when it
// polishes a widget, so a property changed later shows only after the widget is restyled.
QString styleSheet() {
  // Between rules of equal weight the later one wins, so the order of the blocks matters: the
  // "size" rules follow the "look" rules, and a small link button gets the 3px 9px padding of its
  // size, not the 0px of its look.
  QString sheet = QStringLiteral(R"(
* { color: @foreground; font-size: 13px; }
QWidget#KorvelInvert, QWidget#Shell { background: @background; }
QToolTip { background: @popover; color: @popoverText; border: 1px solid @border; border-radius: 6px; padding: 4px 7px; font-size: 12px; }
QLabel { background: transparent; }
QLabel[role="muted"] { color: @mutedText; }
QLabel[role="heading"] { font-size: 18px; font-weight: 600; }
QLabel[role="title"] { font-weight: 600; }
QLabel[role="warning"] { color: @destructive; }
QLabel[role="small"] { font-size: 12px; color: @mutedText; }
QLabel[role="badge"] { border: 1px solid @border; border-radius: 6px; padding: 1px 7px; font-size: 11px; font-weight: 500; }

QPushButton { background: @secondary; color: @secondaryText; border: 1px solid transparent; border-radius: @radiuspx; padding: 6px 12px; font-weight: 500; }
QPushButton:hover { background: #323236; }
QPushButton:disabled { color: rgba(250, 250, 250, 0.45); background: rgba(39, 39, 42, 0.5); }
QPushButton:focus { outline: none; }
QPushButton[look="primary"] { background: @primary; color: @primaryText; }
QPushButton[look="primary"]:hover { background: #e4e4e7; }
QPushButton[look="primary"]:disabled { background: rgba(250, 250, 250, 0.45); color: @primaryText; }
QPushButton[look="destructive"] { background: @destructive; color: @destructiveText; }
QPushButton[look="outline"] { background: @background; border: 1px solid @border; }
QPushButton[look="outline"]:hover { background: @accent; }
QPushButton[look="outline"]:disabled { background: @background; color: rgba(250, 250, 250, 0.45); }
QPushButton[look="ghost"] { background: transparent; border: 1px solid transparent; }
QPushButton[look="ghost"]:hover { background: @accent; }
QPushButton[look="ghost"]:disabled { background: transparent; color: rgba(250, 250, 250, 0.40); }
QPushButton[look="link"] { background: transparent; border: none; padding: 0px; text-decoration: underline; }
QPushButton[size="sm"] { padding: 3px 9px; font-size: 12px; border-radius: 6px; }
QPushButton[size="lg"] { padding: 10px 22px; font-size: 15px; }
QPushButton[size="icon"] { padding: 0px; }

/* A select's list drops below it, not over its chosen entry, so that the entries stay where they were after a choice. */
QComboBox { background: @background; border: 1px solid @input; border-radius: 6px; padding: 3px 8px; combobox-popup: 0; }
QComboBox:disabled { color: rgba(250, 250, 250, 0.45); }
QComboBox::drop-down { border: none; width: 18px; }
QComboBox QAbstractItemView { background: @popover; color: @popoverText; border: 1px solid @border; selection-background-color: @accent; outline: none; }

QCheckBox { spacing: 7px; background: transparent; }
QCheckBox:disabled { color: @mutedText; }

QProgressBar { background: @muted; border: none; border-radius: 3px; height: 6px; max-height: 6px; text-align: center; }
QProgressBar::chunk { background: @primary; border-radius: 3px; }

QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:horizontal { background: transparent; height: 8px; margin: 0px; }
QScrollBar::handle:horizontal { background: #3f3f46; border-radius: 4px; min-width: 24px; }
QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }
QScrollBar::handle:vertical { background: #3f3f46; border-radius: 4px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QWidget#SidePanel { background: @card; border-left: 1px solid @border; }
QWidget#TopBar { background: @background; border-bottom: 1px solid @border; }
QWidget#StepBar { background: @background; border-top: 1px solid @border; }
QWidget#Filmstrip { background: @card; border-top: 1px solid @border; }
QWidget#Stage { background: @stage; }
QFrame#Card { background: @card; border: 1px solid @border; border-radius: @radiuspx; }
QFrame#Popover { background: @popover; border: 1px solid @border; border-radius: @radiuspx; }
QFrame#FolderLine { background: @background; border: 1px solid @border; border-radius: 6px; }
QFrame#StageTools { background: rgba(15, 15, 18, 0.9); border: 1px solid @border; border-radius: @radiuspx; }
QFrame#PanelGroup { border: none; border-bottom: 1px solid @border; }
QFrame#OpenIcon { background: @secondary; border: 1px solid @border; border-radius: 14px; }
QFrame#Divider { background: @border; }
)");
  // Names are replaced as plain text in this order, so a name that begins with another must come
  // before it: with "@card" first, "@cardText" would turn into "#0f0f12Text". "@radius" is written
  // before "px" in the template, so "@radiuspx" ends up as "8px".
  const std::pair<const char *, QString> roles[] = {
      {"@background", css(kBackground)}, {"@foreground", css(kForeground)}, {"@cardText", css(kCardText)},
      {"@card", css(kCard)},             {"@popoverText", css(kPopoverText)}, {"@popover", css(kPopover)},
      {"@primaryText", css(kPrimaryText)}, {"@primary", css(kPrimary)}, {"@secondaryText", css(kSecondaryText)},
      {"@secondary", css(kSecondary)},   {"@mutedText", css(kMutedText)}, {"@muted", css(kMuted)},
      {"@accentText", css(kAccentText)}, {"@accent", css(kAccent)},   {"@destructiveText", css(kDestructiveText)},
      {"@destructive", css(kDestructive)}, {"@border", css(kBorder)}, {"@input", css(kInput)},
      {"@stage", css(kStage)},           {"@radius", QString::number(kRadius)},
  };
  // Each pass replaces every occurrence of its name. A name used in the template but absent from
  // the list would stay in the sheet as it stands.
  for (const auto &[name, value] : roles) sheet.replace(QString::fromLatin1(name), value);
  return sheet;
}

namespace {

// Fusion with the theme's own check boxes: a rounded square in the input
// colour, filled with the primary colour and a check mark when ticked.
class KorvelStyle : public QProxyStyle {
 public:
  // Given a style name, QProxyStyle creates that style as its base, so controls look alike on
  // every platform instead of following the native style.
  KorvelStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override {
    // The sheet has no QCheckBox::indicator rule; adding one would take this drawing over from
    // here.
    if (element != PE_IndicatorCheckBox) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The painter is shared with whatever is drawn next, so its pen, brush and hints are put back
    // at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1-wide outline on whole pixels: a 16-wide rectangle gives a box from
    // 1.5 to 14.5, whose left line covers 1 to 2.
    QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    bool on = option->state & State_On;
    bool enabled = option->state & State_Enabled;
    QColor fill = on ? colour(kPrimary) : colour(kBackground);
    // Only the fill fades when the box is disabled; the outline and the mark keep their full
    // colour.
    if (!enabled) fill.setAlphaF(0.45);
    painter->setPen(QPen(on ? colour(kPrimary) : QColor(0x52, 0x52, 0x5b), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, 4, 4);
    if (on) {
      QPainterPath mark;
      // The points are fractions of the box, so the mark scales with it. In the 13-wide box at 1.5
      // it runs from about (4.4, 8.3) down to (7.0, 10.9) and up to (11.6, 5.4).
      mark.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
      mark.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
      mark.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
      painter->setPen(QPen(colour(kPrimaryText), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      // drawPath fills as well as strokes; with the box's brush still set, the open mark would be
      // filled as a triangle.
      painter->setBrush(Qt::NoBrush);
      painter->drawPath(mark);
    }
    painter->restore();
  }

  int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override {
    // Width and height must stay equal for a square box; layout reserves this room, and
    // drawPrimitive fits the box into the rectangle it is given.
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) return 16;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

void apply(QApplication &app) {
  // The application takes ownership of the style, so nothing here deletes it.
  app.setStyle(new KorvelStyle);
  QPalette palette;
  // setColor without a colour group sets the active, inactive and disabled groups alike. The faded
  // look of disabled controls therefore comes from the sheet's :disabled rules and from
  // drawPrimitive, not from the palette.
  palette.setColor(QPalette::Window, colour(kBackground));
  palette.setColor(QPalette::WindowText, colour(kForeground));
  palette.setColor(QPalette::Base, colour(kBackground));
  palette.setColor(QPalette::AlternateBase, colour(kCard));
  palette.setColor(QPalette::Text, colour(kForeground));
  palette.setColor(QPalette::Button, colour(kSecondary));
  palette.setColor(QPalette::ButtonText, colour(kSecondaryText));
  // This marks selected text; the list of a combo box uses the accent colour instead, through its
  // own sheet rule.
  palette.setColor(QPalette::Highlight, colour(kSelection));
  palette.setColor(QPalette::HighlightedText, colour(kForeground));
  palette.setColor(QPalette::ToolTipBase, colour(kPopover));
  palette.setColor(QPalette::ToolTipText, colour(kPopoverText));
  palette.setColor(QPalette::PlaceholderText, colour(kMutedText));
  app.setPalette(palette);
  // With a sheet set, Qt puts its own style in front of KorvelStyle and passes on to it what no
  // rule covers.
  app.setStyleSheet(styleSheet());
}

}  // namespace korvel::ui::theme
