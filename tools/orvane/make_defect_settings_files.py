#!/usr/bin/env python3
"""Writes the defect settings folder of the colour engine.

The folder is dr/ under the engine's parameter root (the install folder's
dataPathItems), which assets/korvel/oem/orvane holds. Each of the five
manual defect kinds (scratch, redeye, dust, date, blemish) reads five
settings files from its own sub-folder dr/<kind>/, one per family of
processing paths:

  <kind>-archive.su, <kind>-colorNegative.su, <kind>-colorPositive.su,
  <kind>-digitalCamera.su, <kind>-default.su

A file holds "KEY = value" lines; "#" starts a comment line. A key the file
leaves out keeps the reader's file base (the engine's defaults of the kind,
for scratch with light threshold 100, light adaptation 101, filter size 17
and average ratio 0.5, for dust with light dust). Each default file writes
every key of its kind with the file base, so it documents the keys; the
other files set only what their family changes. The values are chosen by
us within the ranges the defect engine accepts.

Some values are written as the files always were: a leading point for the
scratch angle and standard deviations and the dust standard deviations
(".5"), the erosion window by the keys every kind shares
(EROSION_WINDOW_WIDTH, EROSION_WINDOW_HEIGHT, EROSION_QUORUM), and the
red-eye defect area by REDEYE_CALC_RATIO (a percentage; the engine then
uses it instead of working the area out).

Usage: make_defect_settings_files.py <parameter root> [--check]
  --check compares the files with the ones in the folder instead of writing.
"""

import sys

import parameter_folder

FAMILIES = ("archive", "colorNegative", "colorPositive", "digitalCamera", "default")

# Every key of a kind with its file-base value, in the reader's order.
BASES = {
    "scratch": [
        ("SCRATCH_TYPE", "3"), ("SCRATCH_ANGLE", "0.0"), ("SCRATCH_THICKNESS", "4"),
        ("SCRATCH_LENGTH", "10"), ("SCRATCH_STDDEV", "3.0"), ("SCRATCH_STDDEV_LO", "3.0"),
        ("SCRATCH_STDDEV_HI", "5.0"), ("SCRATCH_DILATION_FACTOR", "3"), ("SCRATCH_DARK_THRESHOLD", "200"),
        ("SCRATCH_LIGHT_THRESHOLD", "100"), ("SCRATCH_DARK_ADAPTATION", "99"),
        ("SCRATCH_LIGHT_ADAPTATION", "101"), ("SCRATCH_FILTER_SIZE", "17"), ("SCRATCH_AVG_RATIO", "0.5"),
        ("SCRATCH_FIX_MODE", "2"), ("SCRATCH_EROSION_SIZE", "5"), ("SCRATCH_EROSION_PIXELS", "6"),
    ],
    "redeye": [
        ("REDEYE_TYPE", "1"), ("REDEYE_RED_RATIO", "1.6"), ("REDEYE_NUM_EYES", "2"),
        ("REDEYE_IGNORE_SHAPE", "0"), ("REDEYE_MODIFY_AREA_PERCENT", "0"), ("REDEYE_CENTER_WT", "1"),
        ("REDEYE_SEARCH_SIZE", "30"), ("REDEYE_BODY_LIGHTNESS_FACTOR", "0.5"),
        ("REDEYE_BORDER_LIGHTNESS_FACTOR", "0.7"),
    ],
    "dust": [
        ("DUST_TYPE", "1"), ("DUST_DARK_THRESHOLD", "200"), ("DUST_LIGHT_THRESHOLD", "100"),
        ("DUST_DARK_ADAPTATION", "-1"), ("DUST_LIGHT_ADAPTATION", "-1"), ("DUST_FILTER_SIZE", "11"),
        ("DUST_AVG_RATIO", "0.4"), ("DUST_DARK_STDDEV", "4.0"), ("DUST_LIGHT_STDDEV", "4.0"),
        ("DUST_DILATION_FACTOR", "3"), ("DUST_EROSION_SIZE", "5"), ("DUST_EROSION_PIXELS", "6"),
    ],
    "date": [
        ("DATE_DETECT_MODE", "1"), ("DATE_COLOR", "1"), ("DATE_ORIENTATION", "-1"),
        ("DATE_CHAR_HEIGHT", "-1"), ("DATE_STRING_WIDTH", "-1"), ("DATE_AGGRESSION", "50"),
        ("DATE_DILATION_FACTOR", "5"), ("DATE_FIX_MODE", "2"), ("EROSION_WINDOW_WIDTH", "5"),
        ("EROSION_WINDOW_HEIGHT", "5"), ("EROSION_QUORUM", "6"),
    ],
    "blemish": [
        ("BLEM_LOW_SKIN_HUE", "300"), ("BLEM_LOW_SKIN_LIGHTNESS", "27"), ("BLEM_LOW_SKIN_SATURATION", "0"),
        ("BLEM_HIGH_SKIN_HUE", "60"), ("BLEM_HIGH_SKIN_LIGHTNESS", "96"), ("BLEM_HIGH_SKIN_SATURATION", "41"),
        ("BLEM_DILATION_FACTOR", "1"), ("BLEM_EROSION_WIDTH", "5"), ("BLEM_EROSION_HEIGHT", "5"),
        ("BLEM_N_EROSION_PIXELS", "6"),
    ],
}

# What each family changes, with why. The suite orv_dr_tests reads every
# file back and expects exactly these values over the file base.
CHANGES = {
    ("scratch", "archive"): ("old prints: scuffs, wider and longer, mended by erosion", [
        ("SCRATCH_TYPE", "1"), ("SCRATCH_THICKNESS", "6"), ("SCRATCH_LENGTH", "20"),
        ("SCRATCH_STDDEV_LO", ".5"), ("SCRATCH_FIX_MODE", "1"), ("SCRATCH_EROSION_SIZE", "3"),
        ("EROSION_QUORUM", "4")]),
    ("scratch", "colorNegative"): ("negatives: a scratch prints dark, so the light side is searched harder", [
        ("SCRATCH_ANGLE", ".5"), ("SCRATCH_LIGHT_THRESHOLD", "150"), ("SCRATCH_LIGHT_ADAPTATION", "120"),
        ("EROSION_WINDOW_WIDTH", "7"), ("EROSION_WINDOW_HEIGHT", "3")]),
    ("scratch", "colorPositive"): ("slides: a scratch shows light on the dark side", [
        ("SCRATCH_DARK_THRESHOLD", "150"), ("SCRATCH_DARK_ADAPTATION", "120"), ("SCRATCH_STDDEV_HI", "6.5"),
        ("SCRATCH_FILTER_SIZE", "21")]),
    ("scratch", "digitalCamera"): ("camera files: only straight processing lines", [
        ("SCRATCH_TYPE", "4"), ("SCRATCH_ANGLE", "90"), ("SCRATCH_THICKNESS", "2"), ("SCRATCH_LENGTH", "50"),
        ("SCRATCH_STDDEV", ".75"), ("SCRATCH_AVG_RATIO", "0.45")]),
    ("redeye", "archive"): ("old prints: faded, so a lower red ratio", [
        ("REDEYE_RED_RATIO", "1.3"), ("REDEYE_BODY_LIGHTNESS_FACTOR", "0.6")]),
    ("redeye", "colorNegative"): ("negatives: one eye at a time, with a larger search", [
        ("REDEYE_NUM_EYES", "1"), ("REDEYE_SEARCH_SIZE", "40")]),
    ("redeye", "colorPositive"): ("slides: more weight on the centre", [
        ("REDEYE_CENTER_WT", "10"), ("REDEYE_MODIFY_AREA_PERCENT", "10")]),
    ("redeye", "digitalCamera"): ("camera files: a fixed defect area, the shape ignored", [
        ("REDEYE_CALC_RATIO", "40"), ("REDEYE_IGNORE_SHAPE", "1"), ("REDEYE_RED_RATIO", "1.8")]),
    ("dust", "archive"): ("old prints: dark and light specks", [
        ("DUST_TYPE", "2"), ("DUST_DARK_STDDEV", "3.5"), ("DUST_LIGHT_STDDEV", ".5")]),
    ("dust", "colorNegative"): ("negatives: dust prints light, a tighter filter", [
        ("DUST_LIGHT_THRESHOLD", "80"), ("DUST_LIGHT_ADAPTATION", "100"), ("DUST_FILTER_SIZE", "15")]),
    ("dust", "colorPositive"): ("slides: dust shows dark", [
        ("DUST_TYPE", "0"), ("DUST_DARK_THRESHOLD", "180"), ("DUST_DARK_ADAPTATION", "120"),
        ("DUST_DARK_STDDEV", ".5"), ("EROSION_WINDOW_WIDTH", "3"), ("EROSION_WINDOW_HEIGHT", "3"),
        ("EROSION_QUORUM", "4")]),
    ("dust", "digitalCamera"): ("camera files: sensor dust, dark and soft", [
        ("DUST_TYPE", "0"), ("DUST_AVG_RATIO", "0.3"), ("DUST_DILATION_FACTOR", "5")]),
    ("date", "archive"): ("old prints: orange imprints, mended gently", [
        ("DATE_COLOR", "2"), ("DATE_AGGRESSION", "30")]),
    ("date", "colorNegative"): ("negatives: the imprint runs along the long side", [
        ("DATE_ORIENTATION", "1"), ("DATE_DILATION_FACTOR", "7")]),
    ("date", "colorPositive"): ("slides: found by size, mended by erosion", [
        ("DATE_DETECT_MODE", "2"), ("DATE_FIX_MODE", "1"), ("EROSION_WINDOW_WIDTH", "3"),
        ("EROSION_WINDOW_HEIGHT", "3"), ("EROSION_QUORUM", "5")]),
    ("date", "digitalCamera"): ("camera files: a known character height and string width", [
        ("DATE_CHAR_HEIGHT", "24"), ("DATE_STRING_WIDTH", "200"), ("DATE_AGGRESSION", "70")]),
    ("blemish", "archive"): ("old prints: skin faded towards yellow", [
        ("BLEM_HIGH_SKIN_HUE", "70"), ("BLEM_LOW_SKIN_SATURATION", "5")]),
    ("blemish", "colorNegative"): ("negatives: a wider dilation", [
        ("BLEM_DILATION_FACTOR", "3"), ("EROSION_QUORUM", "8")]),
    ("blemish", "colorPositive"): ("slides: darker skin lightness range", [
        ("BLEM_LOW_SKIN_LIGHTNESS", "20"), ("BLEM_HIGH_SKIN_LIGHTNESS", "90")]),
    ("blemish", "digitalCamera"): ("camera files: a smaller erosion window", [
        ("EROSION_WINDOW_WIDTH", "3"), ("EROSION_WINDOW_HEIGHT", "3"), ("BLEM_N_EROSION_PIXELS", "5")]),
}


def text(kind, family):
    lines = ["# %s settings, %s" % (kind, family)]
    if family == "default":
        lines.append("# every key at the reader's file base")
        pairs = BASES[kind]
    else:
        why, pairs = CHANGES[(kind, family)]
        lines.append("# " + why + "; the other keys keep the file base")
    lines += ["%s = %s" % pair for pair in pairs]
    return "\n".join(lines) + "\n"


def files(kind):
    return {"%s-%s.su" % (kind, family): text(kind, family) for family in FAMILIES}


def main(argv):
    status = 0
    for kind in BASES:
        status = max(status, parameter_folder.write_or_check(argv, __doc__, "dr/" + kind, files(kind),
                                                             installed=(".su",)))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
