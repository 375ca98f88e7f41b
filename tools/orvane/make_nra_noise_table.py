#!/usr/bin/env python3
"""Writes the develop pipeline's NRA noise table, noiseTable/native/negative35-0100.tbl
under the engine's parameter root (assets/korvel/oem/orvane).

For each working-value code 0..4095 (thousandths of density, 4096 = 4.0) the
table gives the sigma-filter threshold of the red, green and blue band: a
neighbour joins the mean when it differs from the sample by less than it.

threshold_b(v) = min(CAP_b, max(0, SLOPE_b * (v - ZERO_b)))

Each band rises linearly from zero at code ZERO_b, at the slope the loader
continues the dark end at (so the loader's extension below codes 700, 1000
and 1300 joins the table without a kink), and levels off at CAP_b where the
grain of a negative stops growing with density. The figures are authored for
a scanner's 35 mm ISO 100 class negative, not measured.

Usage: make_nra_noise_table.py <parameter root> [--check]
  --check compares the file with the one in the folder instead of writing.
"""

import sys

import parameter_folder

CODES = 4096
TOOL = "tools/orvane/make_nra_noise_table.py"

# Per band (red, green, blue).
SLOPE = (0.038655199110507965, 0.03696500137448311, 0.04191641882061958)
ZERO = (300, 400, 500)
CAP = (30.0, 32.0, 36.0)


def threshold(band, code):
    return min(CAP[band], max(0.0, SLOPE[band] * (code - ZERO[band])))


def table_file():
    lines = [
        "# NRA noise table: 35 mm colour negative, ISO 100 class (%s)" % TOOL,
        "bands = 3",
        "NoiseTable code red green blue",
    ]
    for code in range(CODES):
        lines.append("%d %.4f %.4f %.4f" % ((code,) + tuple(threshold(b, code) for b in range(3))))
    return "\n".join(lines) + "\n"


def main(argv):
    return parameter_folder.write_or_check(argv, __doc__, "noiseTable/native",
                                           {"negative35-0100.tbl": table_file()})


if __name__ == "__main__":
    sys.exit(main(sys.argv))
