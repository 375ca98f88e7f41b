#!/usr/bin/env python3
"""Writes the scene balance's SFS definition: the colour weights the balance
routine gives a frame's cells by their distance from neutral
(assets/korvel/oem/orvane/sba/Sfs/sfsTable-CN-default.sfs, the file the
parameter file names as `sfstable`).

The definition is six hue sectors, one line each: start radius end floor.
Hue indices run 1..120, three degrees a step, with the primaries at
1 yellow, 21 red, 41 magenta, 61 blue, 81 cyan and 101 green; each sector
covers one primary up to the next (start the primary, end the step before
the next one), so the six tile the circle and leave no gap to blend.

A cell's weight is 100 at neutral and drops by one for every tenth of its
sector's radius of chroma distance, never below the sector's floor:
weight = max(floor, 100 - 10 * distance / radius).

- STEEP_RADIUS on the sectors that start at yellow and at blue (yellow to
  red, blue to cyan): the warm and cool directions in which a frame full of
  subject (skin, sunset, sky, water, snow in shade) departs from neutral.
  Their cells weigh less sooner, so such a subject pulls the balance less.
- RADIUS on the other four sectors (red to magenta, magenta to blue, cyan to
  green, green to yellow).
- FLOOR in every sector: a far-off cell still counts a quarter, so a frame
  without neutral cells keeps a balance.

Usage: make_sfs_table.py <sba folder> [--check]
  --check compares the file with the one in the folder instead of writing;
  a ".sfs" file there that the generator does not write differs.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "orvane"))
import parameter_folder  # noqa: E402

HUE_STEPS = 120
# Hue index of each primary, in the order of the hue circle.
PRIMARIES = (("yellow", 1), ("red", 21), ("magenta", 41), ("blue", 61), ("cyan", 81), ("green", 101))

STEEP_RADIUS = 120
RADIUS = 160
FLOOR = 25
# Sectors (named by the primary they start at) that fall off at STEEP_RADIUS.
STEEP_SECTORS = ("yellow", "blue")

FILE_NAME = "sfsTable-CN-default.sfs"


def sectors():
    """(start, radius, end, floor) of the six sectors, in order of start."""
    out = []
    for i, (name, start) in enumerate(PRIMARIES):
        following = PRIMARIES[(i + 1) % len(PRIMARIES)][1]
        end = (following - 2) % HUE_STEPS + 1
        radius = STEEP_RADIUS if name in STEEP_SECTORS else RADIUS
        out.append((start, radius, end, FLOOR))
    return out


def check(table):
    assert len(table) == 6
    for start, radius, end, floor in table:
        assert 1 <= start <= HUE_STEPS and 1 <= end <= HUE_STEPS
        assert 1 <= radius <= 2000 and 0 <= floor <= 100
    assert [s for s, _, _, _ in table] == sorted(s for s, _, _, _ in table)


def sfs_file():
    table = sectors()
    check(table)
    return "".join("%d %d %d %d\n" % sector for sector in table)


def main(argv):
    # The folder argument is the scene balance's folder; its Sfs sub-folder
    # holds the definition.
    return parameter_folder.write_or_check(argv, __doc__, "Sfs", {FILE_NAME: sfs_file()}, installed=(".sfs",))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
