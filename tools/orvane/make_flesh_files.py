#!/usr/bin/env python3
"""Writes the flesh capability's parameter files of the colour engine.

The folders are those of the engine's parameter root (the install folder's
dataPathItems), which assets/korvel/oem/orvane holds:

  flesh/CondProbTables/condProbTbl{L,S,T}.txt   skin likelihood along the
                                                L, S and T axes, 32 bins each
  flesh/FleshDPI/flesh-srcType-metric-default-default.dpi
                                                the plain mode's settings
  flesh/FleshDPI/flesh-skinRegion.bn            the belief network of the
                                                advanced mode

The tables are invented, not trained: smooth bumps over the bins that skin
falls in on the roll's 12-bit working scale, where a balanced frame's 18 %
grey lies at 1800 in every channel and a stop is 150 code values. Skin is
lighter in red than in blue and a little darker in green than their mean:
the light and dark skin of a colour chart (linear red, green, blue 0.54,
0.31, 0.22 and 0.17, 0.08, 0.06) come to about (2037, 1914, 1846) and
(1789, 1635, 1555), so S = R - B lies near 190 to 235 and T = 2G - R - B
near -55 to -75, where a grey has 0 on both. The S and T bins are made
narrow enough to part skin from grey (S + 140 in bins of 35: grey in bin 4,
skin in bins 9 to 10; T + 500 in bins of 25: grey in bin 20, skin in bin
17). L (R + G + B less 198 in bins of 384) is not used (stOnly).

The aim is the mean level of skin on that scale that needs no shift: 1900,
between light skin (about 1930) and a medium skin (about 1850), some two
thirds of a stop above the grey.

Usage: make_flesh_files.py <parameter root>
"""

import math
import os
import sys

BINS = 32

# (file, centre bin, width in bins, peak, floor)
TABLES = (
    ("condProbTblL.txt", 16.0, 6.0, 0.9, 0.05),
    ("condProbTblS.txt", 10.0, 2.0, 0.95, 0.0),
    ("condProbTblT.txt", 17.5, 1.2, 0.95, 0.0),
)

SETTINGS = (
    ("useAdvanced", "0"),
    ("oneDTable", "1"),
    ("stOnly", "1"),
    ("axialProb", "0.25"),
    ("clipAmount", "0.3"),
    ("loff", "198"),
    ("soff", "-140"),
    ("toff", "-500"),
    ("lscale", "384"),
    ("sscale", "35"),
    ("tscale", "25"),
    ("growThreshold", "0"),
    ("regionThreshold", "0.05"),
    ("tSpace", "0"),
    ("beta", "0.361"),
    # The library's reader sets both gains to beta; the flesh stage reads
    # them as written, so they are written as beta.
    ("frontLitBeta", "0.361"),
    ("backLitBeta", "0.361"),
    ("fleshPrefAdj", "0"),
    ("fleshNeutralAim", "1900"),
    ("fleshCountThresh", "0.0125"),
    ("percentFleshAdj", "0.5"),
    # The flesh stage passes an exposure of 0.0 and a shift needs the
    # exposure at or above this limit: above 0 no frame would ever shift.
    ("exposureLimit", "-4"),
    ("writeIntermediateImages", "0"),
    ("useSmallAnalysisImage", "1"),
    ("darkenOnly", "0"),
    ("lCondProbKey", "condProbTblL.txt"),
    ("sCondProbKey", "condProbTblS.txt"),
    ("tCondProbKey", "condProbTblT.txt"),
)

# The evidence nodes under the root "flesh": name, state names, and the
# rows P(state | flesh) and P(state | not flesh).
EVIDENCE = (
    ("skin", ("yes", "no"), (0.85, 0.15), (0.25, 0.75)),
    ("BorderA", ("none", "corner", "oneSide", "twoSides", "threeSides", "all"),
     (0.55, 0.15, 0.2, 0.06, 0.03, 0.01), (0.3, 0.15, 0.25, 0.15, 0.1, 0.05)),
    ("BorderC", ("inside", "touching"), (0.7, 0.3), (0.45, 0.55)),
    ("Centrality", ("central", "outer"), (0.65, 0.35), (0.45, 0.55)),
    ("Ellipticity", ("elliptic", "other"), (0.7, 0.3), (0.4, 0.6)),
    ("Aspect", ("upright", "other"), (0.65, 0.35), (0.5, 0.5)),
    ("ExtremeAspect", ("extreme", "moderate"), (0.05, 0.95), (0.3, 0.7)),
    ("ComplexShape", ("complex", "simple"), (0.2, 0.8), (0.5, 0.5)),
)


def table(centre, width, peak, floor):
    values = []
    for i in range(BINS):
        bump = peak * math.exp(-0.5 * ((i - centre) / width) ** 2)
        values.append(round(max(bump, floor), 4))
    return values


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write(text)


def table_text(values):
    lines = ["# Skin likelihood by bin, invented (see tools/orvane/make_flesh_files.py).",
             "size = %d" % len(values), "vals ="]
    for start in range(0, len(values), 8):
        lines.append(" ".join("%.4f" % v for v in values[start:start + 8]))
    return "\n".join(lines) + "\n"


def network_text():
    words = ["type general", "nodes %d" % (len(EVIDENCE) + 1)]
    children = " ".join(str(i + 1) for i in range(len(EVIDENCE)))
    words.append("0 name flesh type free parent -1 children %d list %s states 2 names flesh notFlesh "
                 "cpt 0.3 0.7 end" % (len(EVIDENCE), children))
    for index, (name, states, given_flesh, given_other) in enumerate(EVIDENCE, start=1):
        rows = " ".join(" ".join("%g" % p for p in row) + " end" for row in (given_flesh, given_other))
        words.append("%d name %s type free parent 0 children 0 parentStates 2 states %d names %s cpt %s"
                     % (index, name, len(states), " ".join(states), rows))
    return "\n".join(words) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.join(sys.argv[1], "flesh")
    for name, centre, width, peak, floor in TABLES:
        write(os.path.join(root, "CondProbTables", name), table_text(table(centre, width, peak, floor)))
    settings = "# The plain mode: three 1-D tables, no 3-D table, no network.\n"
    settings += "".join("%s = %s\n" % pair for pair in SETTINGS)
    write(os.path.join(root, "FleshDPI", "flesh-srcType-metric-default-default.dpi"), settings)
    write(os.path.join(root, "FleshDPI", "flesh-skinRegion.bn"), network_text())


if __name__ == "__main__":
    main()
