// The one dark theme of the application: its colour roles, the corner
// radius, and the application style sheet built from them. The window is
// always dark, whatever the system's appearance.
#pragma once

#include <QColor>
#include <QString>

class QApplication;

namespace korvel::ui::theme {

inline constexpr QRgb kBackground = 0xFF09090B;
inline constexpr QRgb kForeground = 0xFFFAFAFA;
inline constexpr QRgb kCard = 0xFF0F0F12;
inline constexpr QRgb kCardText = 0xFFFAFAFA;
inline constexpr QRgb kPopover = 0xFF111114;
inline constexpr QRgb kPopoverText = 0xFFFAFAFA;
inline constexpr QRgb kPrimary = 0xFFFAFAFA;
inline constexpr QRgb kPrimaryText = 0xFF18181B;
inline constexpr QRgb kSecondary = 0xFF27272A;
inline constexpr QRgb kSecondaryText = 0xFFFAFAFA;
inline constexpr QRgb kMuted = 0xFF27272A;
inline constexpr QRgb kMutedText = 0xFFA1A1AA;
inline constexpr QRgb kAccent = 0xFF27272A;
inline constexpr QRgb kAccentText = 0xFFFAFAFA;
inline constexpr QRgb kDestructive = 0xFFEF4444;
inline constexpr QRgb kDestructiveText = 0xFFFAFAFA;
inline constexpr QRgb kBorder = 0xFF27272A;
inline constexpr QRgb kInput = 0xFF27272A;
inline constexpr QRgb kFocusRing = 0xFFD4D4D8;
inline constexpr QRgb kSelection = 0xFF355172;
// A second version of a box drawn over the same picture (a kept edit's).
inline constexpr QRgb kSecondBox = 0xFFFBBF24;
inline constexpr int kRadius = 8;

// The near-black surface under pictures on the Frames and Adjust stages.
inline constexpr QRgb kStage = 0xFF050506;

inline QColor colour(QRgb argb) { return QColor::fromRgba(argb); }
// "#rrggbb", or "rgba(r, g, b, a)" when not opaque.
QString css(QRgb argb);
QString css(QRgb rgb, double opacity);

// The application style sheet: every widget of the interface takes its look
// from it, by class, object name and the properties "look" (primary,
// secondary, outline, ghost, link) and "size" (sm, lg) of buttons.
QString styleSheet();

// Style sheet, palette and font of the application.
void apply(QApplication &app);

}  // namespace korvel::ui::theme
