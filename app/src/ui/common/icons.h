// The interface's icons: glyphs of one icon font (Material Icons, from the
// Debian package fonts-material-design-icons-iconfont), drawn at any size in
// any colour.
#pragma once

#include <QChar>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace korvel::ui::icons {

inline constexpr char16_t kOpen = 0xE2C8;        // folder_open: the Open tab and the open buttons
inline constexpr char16_t kFrames = 0xE3BE;      // crop
inline constexpr char16_t kAdjust = 0xE429;      // tune
inline constexpr char16_t kExport = 0xE6B8;      // ios_share: the Export tab and the export button
inline constexpr char16_t kForward = 0xE5C8;     // arrow_forward
inline constexpr char16_t kKeyboard = 0xE312;    // keyboard
inline constexpr char16_t kTurnLeft = 0xE419;    // rotate_left
inline constexpr char16_t kTurnRight = 0xE41A;   // rotate_right
inline constexpr char16_t kMirror = 0xE3E8;      // flip (drawn turned for top to bottom)
inline constexpr char16_t kOneFrame = 0xE3F4;    // image
inline constexpr char16_t kGrid = 0xE5C3;        // apps
inline constexpr char16_t kMinus = 0xE15B;       // remove
inline constexpr char16_t kPlus = 0xE145;        // add
inline constexpr char16_t kPickGrey = 0xE3B8;    // colorize
inline constexpr char16_t kOriginal = 0xE3B9;    // compare
inline constexpr char16_t kCopy = 0xE14D;        // content_copy
inline constexpr char16_t kPaste = 0xE14F;       // content_paste
inline constexpr char16_t kReset = 0xE042;       // replay
inline constexpr char16_t kCheck = 0xE5CA;       // check
inline constexpr char16_t kFolder = 0xE2C7;      // folder
inline constexpr char16_t kReports = 0xE85C;     // assessment
inline constexpr char16_t kApp = 0xE3B3;         // camera_roll
inline constexpr char16_t kClose = 0xE5CD;       // close: a notice's close button

// The icon font at a pixel size.
QFont font(int pixelSize);
// A glyph as a pixmap of size × size points for the display's pixel ratio,
// turned by `degrees` about its centre.
QPixmap pixmap(char16_t glyph, int size, QColor colour, int degrees = 0);
// A glyph as an icon, with a dimmed look for disabled buttons.
QIcon icon(char16_t glyph, int size, QColor colour, int degrees = 0);

}  // namespace korvel::ui::icons
