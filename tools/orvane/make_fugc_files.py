#!/usr/bin/env python3
"""Writes the film-contrast (Fugc) parameter folder of the colour engine.

The folder is fugc/ under the engine's parameter root (the install folder's
dataPathItems), which assets/korvel/oem/orvane holds:

  fugc-contrast-1.0.lut, fugc-contrast-1.5.lut, fugc-contrast-2.0.lut
      density tables at three contrasts, 4096 rows each
  fugc-lutMap.map
      films (by DX code, by film speed, and the default film) to
      contrasts, and contrasts to tables
  fugc-default-default.dpi
      the settings of every film without a file of its own
  fugc-52-default.dpi
      the settings of DX product code 52, with an aim base density

The tables are invented, not measured. Each keeps densities below the
table's base density (500) as they are and lifts the rest along a rational
curve with slope c (the contrast) at the base density that bends back to
reach 4095 exactly at 4095:

  y = b + c x / (1 + (c - 1) x / (4095 - b)),   x = i - b, for i >= b

so the table is rising, stays within 0 .. 4095, and contrast 1.0 is the
identity.

Usage: make_fugc_files.py <parameter root> [--check]
  --check compares the files with the ones in the folder instead of writing.
"""

import sys

import parameter_folder

BASE = 500
TOP = 4095
CONTRASTS = ("1.0", "1.5", "2.0")

# (Dx1, Dx2, Iso, contrast): a few DX product codes, one with its
# generation, two film speeds, and the default film.
FILMS = (
    ("52", "X", "X", "1.5"),
    ("52", "3", "X", "2.0"),
    ("120", "X", "X", "1.5"),
    ("X", "X", "800", "1.5"),
    ("X", "X", "1600", "2.0"),
    ("X", "X", "X", "1.0"),
)

DEFAULT_SETTINGS = (
    ("key", "fugc-default-default"),
    ("version", "1"),
    ("mode", "1"),
    ("bAdjustSaturation", "false"),
    ("aFilmAimDmin", "0 0 0"),
    ("rgbWorkLut", "1"),
    ("minValue", "0"),
    ("maxValue", "4095"),
    ("lowWorkRange", "400 599"),
    ("midWorkRange", "600 799"),
    ("highWorkRange", "800 999"),
    ("lowRangeMultiplier", "0.0"),
    ("midRangeMultiplier", "0.0"),
    ("highRangeMultiplier", "0.0"),
)

FILM_52_SETTINGS = (
    ("key", "fugc-52-default"),
    ("version", "1"),
    ("bAdjustSaturation", "true"),
    ("aFilmAimDmin", "520 510 500"),
    ("lowRangeMultiplier", "1.0"),
    ("midRangeMultiplier", "0.5"),
    ("highRangeMultiplier", "0.25"),
)


def density(i, contrast):
    if i < BASE:
        return i
    x = i - BASE
    y = BASE + contrast * x / (1.0 + (contrast - 1.0) * x / (TOP - BASE))
    return min(TOP, int(y + 0.5))


def lut_file(contrast):
    c = float(contrast)
    lines = [
        "# Film-contrast table at contrast %s (tools/orvane/make_fugc_files.py)" % contrast,
        "key = fugc-contrast-%s.lut" % contrast,
        "version = 1",
        "aTableDmin = %d %d %d" % (BASE, BASE, BASE),
    ]
    for i in range(TOP + 1):
        lines.append("%d %d" % (i, density(i, c)))
    return "\n".join(lines) + "\n"


def map_file():
    lines = [
        "# Films to contrasts, contrasts to tables (tools/orvane/make_fugc_files.py)",
        "key = fugc-lutMap",
        "version = 1",
        "#      Dx1 Dx2 Iso Contrast",
    ]
    for dx1, dx2, iso, contrast in FILMS:
        lines.append("film = %s %s %s %s" % (dx1, dx2, iso, contrast))
    for contrast in CONTRASTS:
        lines.append("contrast = %s fugc-contrast-%s.lut" % (contrast, contrast))
    return "\n".join(lines) + "\n"


def settings_file(title, settings):
    lines = ["# %s (tools/orvane/make_fugc_files.py)" % title]
    lines += ["%s = %s" % pair for pair in settings]
    return "\n".join(lines) + "\n"


def files():
    out = {}
    for contrast in CONTRASTS:
        out["fugc-contrast-%s.lut" % contrast] = lut_file(contrast)
    out["fugc-lutMap.map"] = map_file()
    out["fugc-default-default.dpi"] = settings_file("Every film without a file of its own", DEFAULT_SETTINGS)
    out["fugc-52-default.dpi"] = settings_file("DX product code 52", FILM_52_SETTINGS)
    return out


def main(argv):
    return parameter_folder.write_or_check(argv, __doc__, "fugc", files())


if __name__ == "__main__":
    sys.exit(main(sys.argv))
