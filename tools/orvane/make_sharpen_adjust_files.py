#!/usr/bin/env python3
"""Writes the sharpen-adjust sets of the colour engine, one per source type.

The folder is sharpenAdjust/ under the engine's parameter root (the install
folder's dataPathItems), which assets/korvel/oem/orvane holds. The engine
installs every orvane-sharpenAdjust-<name>.dpi under the key
sharpenAdjust-<name> and gives a scene the set of its source type, else
sharpenAdjust-default.

  orvane-sharpenAdjust-colorNegative<format>.dpi
      colour negatives of the four formats (35, APS, 120, 110)
  orvane-sharpenAdjust-colorPositive<format>.dpi
      slide films of the four formats
  orvane-sharpenAdjust-digitalCamera.dpi
      digital-camera scenes
  orvane-sharpenAdjust-default.dpi
      every other source: no adjustment

Scanned prints and archive scenes get no adjustment whatever their set
holds, so they have none of their own.

Each set holds three tables of 33 rows by 7 columns. A row is a level from
-8 to 8 in half steps (row 16 is level 0), a column a film-speed class (up to
ISO 25, 50, 100, 200, 400, 800, above 800). A colour negative's weighted
scene measures pick the low, normal or high table; a slide film reads the
normal table's ISO 100 column; a digital camera reads rows 0 to 2 of the
normal table's first column.

The tables are authored, not measured. The adjustment, in sharpening steps
(0: none, positive: sharpen more), is

  a = sharpness + 0.1 * level - speed(column) + table offset

held to -3 .. 3 (every term is a whole number of hundredths, so the
files hold them exactly), with

  sharpness   how much detail the frame carries into the scan: a larger
              frame is enlarged less and takes more sharpening (120: 0.6,
              35 mm: 0.3, APS: 0.1, 110: -0.2); a slide film, finer-grained
              than a negative of its format, 0.2 more
  speed       0.3 a doubling of film speed above ISO 100 (grain grows and
              sharpening would raise it), 0.1 a halving below it
  offset      low table -0.5, normal 0, high +0.5

A negative's measure s = sharpening measure - noise measure picks the low
table at s <= -1 and the high one at s >= 1 (contrast and flesh measures
weigh 0). A digital camera's rows are its own sharpening level 1, 2 and
above: +0.5, +0.25 and 0, since a camera that already sharpened needs less.

Usage: make_sharpen_adjust_files.py <parameter root> [--check]
  --check compares the files with the ones in the folder instead of writing;
  a ".dpi" file there that the generator does not write differs.
"""

import sys

import parameter_folder

ROWS = 33
COLUMNS = 7
ISO_100_COLUMN = 2
LARGEST_FILE = 10240  # the engine refuses a larger set
TOOL = "tools/orvane/make_sharpen_adjust_files.py"

# Every term in hundredths of a step, so that sums are exact.
# (format word, sharpness, format name)
FORMATS = (
    ("35", 30, "35 mm"),
    ("APS", 10, "APS"),
    ("120", 60, "120"),
    ("110", -20, "110"),
)
SLIDE_SHARPNESS = 20
ROW_STEP = 5  # 0.1 a level, a row being half a level
LEVEL_0_ROW = 16
SPEED_DOUBLING = 30
SPEED_HALVING = 10
OFFSETS = (("aLowSharpeningTbl", -50), ("aNormalSharpeningTbl", 0), ("aHighSharpeningTbl", 50))
CAMERA_ROWS = (50, 25, 0)
LIMIT = 300

# Weights and thresholds, in hundredths as well.
WEIGHTS = (("contrastWeight", 0), ("noiseWeight", -100), ("sharpeningWeight", 100), ("fleshWeight", 0))
THRESHOLDS = (("lowThreshold", -100), ("highThreshold", 100))
NEUTRAL_THRESHOLDS = (("lowThreshold", -100000), ("highThreshold", 100000))


def speed(column):
    doublings = column - ISO_100_COLUMN
    return SPEED_DOUBLING * doublings if doublings > 0 else SPEED_HALVING * doublings


def adjustment(sharpness, row, column, offset):
    value = sharpness + ROW_STEP * (row - LEVEL_0_ROW) - speed(column) + offset
    return max(-LIMIT, min(LIMIT, value))


def film_table(sharpness, offset):
    return [[adjustment(sharpness, r, c, offset) for c in range(COLUMNS)] for r in range(ROWS)]


def camera_table():
    return [[CAMERA_ROWS[min(r, len(CAMERA_ROWS) - 1)]] * COLUMNS for r in range(ROWS)]


def zero_table():
    return [[0] * COLUMNS for _ in range(ROWS)]


def number(hundredths):
    sign = "-" if hundredths < 0 else ""
    whole, part = divmod(abs(hundredths), 100)
    fraction = ("%02d" % part).rstrip("0")
    return sign + str(whole) + ("." + fraction if fraction else "")


FILM_LAYOUT = ("# 33 rows (level -8 to 8 in half steps) of 7 columns (film speed up to 25,",
               "# 50, 100, 200, 400, 800 and above)")
SLIDE_LAYOUT = ("# 33 rows (level -8 to 8 in half steps); a slide film reads the third",
                "# column (ISO 100) alone")
CAMERA_LAYOUT = ("# Rows 0, 1 and 2 are the camera's sharpening level 1, 2 and above; only",
                 "# the first column is read")
NONE_LAYOUT = ("# No adjustment at any level or film speed",)


def set_file(title, values, layout, tables):
    """`values` (name, value) pairs, `layout` comment lines, `tables` (name,
    rows) in order."""
    lines = ["# Sharpen adjustment of %s (%s)" % (title, TOOL)]
    lines += ["%s = %s" % (name, number(value)) for name, value in values]
    lines += layout
    for name, rows in tables:
        lines.append(name)
        lines += [" ".join(number(v) for v in row) for row in rows]
    text = "\n".join(lines) + "\n"
    assert len(text) <= LARGEST_FILE, title
    return text


def files():
    unweighted = tuple((name, 0) for name, _ in WEIGHTS) + NEUTRAL_THRESHOLDS
    out = {}
    for word, sharpness, name in FORMATS:
        out["orvane-sharpenAdjust-colorNegative%s.dpi" % word] = set_file(
            "%s colour negatives" % name, WEIGHTS + THRESHOLDS, FILM_LAYOUT,
            [(table, film_table(sharpness, offset)) for table, offset in OFFSETS])
        # Only the normal table is read for slide films.
        out["orvane-sharpenAdjust-colorPositive%s.dpi" % word] = set_file(
            "%s slide films" % name, unweighted, SLIDE_LAYOUT,
            [("aNormalSharpeningTbl", film_table(sharpness + SLIDE_SHARPNESS, 0))])
    out["orvane-sharpenAdjust-digitalCamera.dpi"] = set_file(
        "digital-camera scenes", unweighted, CAMERA_LAYOUT, [("aNormalSharpeningTbl", camera_table())])
    out["orvane-sharpenAdjust-default.dpi"] = set_file(
        "every other source", unweighted, NONE_LAYOUT, [("aNormalSharpeningTbl", zero_table())])
    return out


def main(argv):
    return parameter_folder.write_or_check(argv, __doc__, "sharpenAdjust", files(), installed=(".dpi",))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
