#!/usr/bin/env python3
"""Writes the noise tables of the colour engine and the mapping that picks one
per scene.

The folder is noiseTable/ under the engine's parameter root (the install
folder's dataPathItems), which assets/korvel/oem/orvane holds. The engine
reads every ".tbl" file of that folder at start-up, so only tables in its own
format may sit there; the develop pipeline's table of another format lives
in the sub-folder native/, which the engine's scan passes over.

  noiseTable-negative<format>-<speed>.tbl
      colour negatives of the four formats (35, APS, 120, 110) at five
      speed classes (0100, 0200, 0400, 0800, 1600)
  noiseTable-chrome<format>.tbl
      slide films of the four formats, one table each
  noiseTable-default.tbl
      every other scene: digital camera, scanned print, archive, JPEG
  noiseTable.map
      the rules: source type and film speed to a table's key, and a
      default for a scene that matches nothing

The tables are authored, not measured. The noise of band b (red, green,
blue) at code value v of a 12-bit scan, in code values, is

  sigma_b(v) = g * min(cap_b, a_b + c_b * sqrt(v))

grain noise that grows with the square root of the signal from a floor a_b
and levels off at cap_b in the dense parts of the negative; blue is the
grainiest layer of a colour film, red the finest. The gain g is the film's:

  g = format * sqrt(speed / 100)

with format 1.0 for 35 mm, 1.2 for APS and 1.5 for 110 (smaller frames are
enlarged more, so their grain is larger in the scan), 0.6 for 120, and
speed the class's own ISO (100, 200, 400, 800, 1600). A slide film takes 0.7 of its
format's ISO 100 negative; the default table is the 35 mm ISO 100 negative.

Each table is written as knots every 256 code values and at 4095; the
engine interpolates linearly between them.

Usage: make_noise_table_files.py <parameter root> [--check]
  --check compares the files with the ones in the folder instead of writing;
  a ".tbl" or ".map" file there that the generator does not write differs.
"""

import math
import sys

import parameter_folder

MAX_CODE = 4095
KNOT_STEP = 256

# Per band (red, green, blue): floor, rise per square root of a code value,
# cap, all in code values.
FLOOR = (2.0, 2.2, 2.6)
RISE = (0.25, 0.27, 0.32)
CAP = (14.0, 15.0, 18.0)

# (word of the table key, source type, format gain, format)
NEGATIVES = (
    ("negative35", 1, 1.0, "35 mm"),
    ("negativeAPS", 2, 1.2, "APS"),
    ("negative120", 9, 0.6, "120"),
    ("negative110", 11, 1.5, "110"),
)
CHROMES = (
    ("chrome35", 3, 1.0, "35 mm"),
    ("chromeAPS", 4, 1.2, "APS"),
    ("chrome120", 10, 0.6, "120"),
    ("chrome110", 12, 1.5, "110"),
)
CHROME_GAIN = 0.7

# (speed word, lowest ISO, highest ISO, ISO the class is modelled at)
SPEEDS = (
    ("0100", 1, 150, 100),
    ("0200", 151, 300, 200),
    ("0400", 301, 600, 400),
    ("0800", 601, 1200, 800),
    ("1600", 1201, 32767, 1600),
)
# A negative whose speed is unknown takes its format's table of this class.
UNKNOWN_SPEED = "0200"

DEFAULT_KEY = "noiseTable-default"
TOOL = "tools/orvane/make_noise_table_files.py"


def sigma(band, code, gain):
    return gain * min(CAP[band], FLOOR[band] + RISE[band] * math.sqrt(code))


def knots():
    return list(range(0, MAX_CODE, KNOT_STEP)) + [MAX_CODE]


def table_file(key, title, gain):
    lines = [
        "# Noise of a %s, in code values per band (%s)" % (title, TOOL),
        "key = %s" % key,
        "version = 1",
        "bands = 3",
        "maxCodeValue = %d" % MAX_CODE,
        "noiseTable",
        "# code red green blue",
    ]
    for code in knots():
        lines.append("%d %.4f %.4f %.4f" % ((code,) + tuple(sigma(b, code, gain) for b in range(3))))
    return "\n".join(lines) + "\n"


def tables():
    """(key, title, gain, source type, lowest ISO, highest ISO) of every table;
    source type and ISOs are None where the rule takes any value."""
    out = []
    for word, source, fmt, name in NEGATIVES:
        for speed, low, high, iso in SPEEDS:
            out.append(("noiseTable-%s-%s" % (word, speed), "%s colour negative, ISO %d class" % (name, iso),
                        fmt * math.sqrt(iso / 100.0), source, low, high))
    for word, source, fmt, name in CHROMES:
        out.append(("noiseTable-%s" % word, "%s slide film" % name, fmt * CHROME_GAIN, source, None, None))
    out.append((DEFAULT_KEY, "scene of any other source (35 mm ISO 100 negative)", 1.0, None, None, None))
    return out


def rule(source, low, high, key):
    speed = "any" if low is None else "(%d,%d)" % (low, high)
    return "%-4s %-12s %s" % ("any" if source is None else source, speed, key)


def map_file():
    lines = [
        "# Source type and film speed to a noise table (%s)" % TOOL,
        "# Negatives by format and speed class, a negative of unknown speed at",
        "# ISO %s; slide films by format; every other scene the default." % UNKNOWN_SPEED[1:],
        "key = noiseTable.map",
        "version = 1",
        "mapping",
        "sourceType i32 filmIso i32",
    ]
    for key, _, _, source, low, high in tables():
        if source is not None:
            lines.append(rule(source, low, high, key))
    for word, source, _, _ in NEGATIVES:
        lines.append(rule(source, None, None, "noiseTable-%s-%s" % (word, UNKNOWN_SPEED)))
    lines.append(rule(None, None, None, DEFAULT_KEY))
    return "\n".join(lines) + "\n"


def files():
    out = {key + ".tbl": table_file(key, title, gain) for key, title, gain, _, _, _ in tables()}
    out["noiseTable.map"] = map_file()
    return out


def main(argv):
    return parameter_folder.write_or_check(argv, __doc__, "noiseTable", files(), installed=(".tbl", ".map"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
