#!/usr/bin/env python3
"""Writes the dynamic-range adjustment (DRA) parameter folder of the colour engine.

The folder is dra/ under the engine's parameter root (the install folder's
dataPathItems), which assets/korvel/oem/orvane holds:

  orvane-dra-default-default.dpi
      the nineteen scalar settings; the native DRA stage (Quorix 3 Premium,
      and Quorix 3 with KORVEL_OEM_CNA=1) reads them on the host, the
      library's own DRA capability installs the file under
      "dra-default-default"
  dra-<low|high><Normal|Backlit|Frontlit>.ttc
      the six tone-transfer curves the file names, each the straight line
      that the library's constructor also gives, so that the stage (which
      keeps the constructor's curves) and the library draw the same tables

The analysis finds a frame's effective tonal range from its luminance and
edge histograms and fits what lies beyond the paper range onto it, keeping
the mid-tones between the two fixed points.

Every value is the library's own default but the paper range, 1200 to 2300
instead of 860 to 1900, set for the roll's working scale (the folder's README
has the trials):

- paperMax 2300: a scene's white lies near 2300 on the working scale; the
  library's 1900 pressed the light greys of the known-scene positives.
- paperMin 1200: a normally exposed frame's 3 % grey lies near 1380 (the
  output cube prints it at 0.18), and a photograph's shadows reach below it;
  at 1400 the range began at that grey, so every photograph with real
  shadows had its dark greys lifted toward the mid-tones (the greys of the
  tuning rolls' photographs spanning down to .43 where the scene spans .61).

Usage: make_dra_files.py <parameter root> [--check]
  --check compares the files with the ones in the folder instead of writing;
  a ".dpi" or ".ttc" file there that the generator does not write differs.
"""

import sys

import parameter_folder

HEADER = (
    "Dynamic-range adjustment of colour negatives: the default parameter file.",
    "Code values are the 12-bit working scale (0 to 4095).",
)

CURVES = ("lowNormal", "highNormal", "lowBacklit", "highBacklit", "lowFrontlit", "highFrontlit")

# Blocks of the file, in order, each of comment lines followed by (key,
# value as written) pairs, then again comment lines and pairs where a block
# holds more. Values are text so that they read back exactly as they stand.
SECTIONS = (
    ((),
     (("maxValue", "4095"),),
     ("The mid-tones from lowFixedPoint to highFixedPoint stay as they are.",),
     (("lowFixedPoint", "1550"), ("highFixedPoint", "1550")),
     ("The range of the paper that a frame's effective range is fitted onto: from",
      "below a normally exposed frame's 3 % grey (near 1380 on the roll's",
      "working scale) to a scene's white (near 2300). The library's 860 to 1900",
      "flattens our negatives' tones; a lower end at 1400 lifted the dark greys",
      "of every photograph whose shadows reach below that grey.",),
     (("paperMin", "1200"), ("paperMax", "2300"), ("minSlope", "0.5"), ("maxSlope", "1.5")),
     ("Fine histogram bins summed into one coarse bin of the range search.",),
     (("binFactor", "4"),)),
    (("The effective range: the weighted mean of the luminance and edge ranges.",),
     (("bDoAverage", "true"), ("lumWeighting", "0.5"), ("edgeWeighting", "0.5"), ("bIsBacklit", "false"),
      ("bIsFlash", "false")),
     ("Share of the highlight span given up for front-lit frames.",),
     (("flashFraction", "0.25"), ("backlitFraction", "0.25"))),
    (("The range search: percent of pixels where the searches start, and the",
      "percent a coarse bin may hold and still count as empty."),
     (("startingMinCumPoint", "10.0"), ("cumPctBelowMin", "0.1"), ("startingMaxCumPoint", "90.0"),
      ("cumPctAboveMax", "0.2"))),
    (("Tone-transfer curves, shadows and highlights, per lighting (files beside",
      "this one)."),
     tuple((name + "TTC", "dra-%s.ttc" % name) for name in CURVES)),
)


def text():
    return parameter_folder.commented_text(HEADER, SECTIONS)


def curve_text(name):
    return ("# DRA tone-transfer curve (%s): points x y, relative to the span from the\n"
            "# fixed point to the end of the range (1 = the whole span). The straight\n"
            "# line through (0, 0), (1, 1) and (10, 10) maps the span linearly.\n"
            "0 0\n1 1\n10 10\n") % name


def files():
    out = {"orvane-dra-default-default.dpi": text()}
    for name in CURVES:
        out["dra-%s.ttc" % name] = curve_text(name)
    return out


def main(argv):
    return parameter_folder.write_or_check(argv, __doc__, "dra", files(), installed=(".dpi", ".ttc"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
