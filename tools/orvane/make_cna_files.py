#!/usr/bin/env python3
"""Writes the contrast-normalisation (CNA) parameter folder of the colour engine.

The folder is cna/ under the engine's parameter root (the install folder's
dataPathItems), which assets/korvel/oem/orvane holds:

  orvane-cna-default-default.dpi
      the settings of every scene; the native CNA stage (Quorix 3 Premium,
      and Quorix 3 with KORVEL_OEM_CNA=1) reads it on the host, the
      library's own CNA capability installs it under "cna-default-default"

The analysis finds a frame's edge pixels (a strong Laplacian of luminance),
takes their luminance histogram and builds a tone scale that maps it onto a
target whose spread on each side of a pivot code value is held between
bounds. What each value stands for is written beside it in the file.

Every value is the library's own default but these (the trials and the
figures are in the folder's README):

- pivot 1800 instead of 1550: the code value that the tone scale keeps in
  place is the one the output cube prints as an 18 % grey (0.46), so that
  the stage changes a frame's contrast about the level the scene balance
  gave it and does not move that level; about 1550, a dark grey printed at
  0.27, every gain or loss of contrast moved the mid grey with it (night
  frames lifted to .63-.73, compressed photographs darkened).
- darkMeanSigma and lightMeanSigma 285 instead of 243.75: the spread of a
  photograph's edges on the working scale (the median over the tuning rolls'
  photographs is 284), so that a scene of ordinary contrast keeps it; the
  library's value pressed most photographs to 0.6-0.85 of their spread and
  their greys spanned .38-.50 where the scene spans .61.
- darkMaxContrastGain and lightMaxContrastGain 1.0 instead of 4/3: a frame
  narrower than that spread keeps its own contrast. The tone curve moves the
  neutral only, so a gain weakens a frame's colours against its greys, and
  about the mid grey it presses a frame the scene balance left dark darker
  still (tuning rolls with crosstalk: 18 % greys under the bar 9 with 1.15,
  3 with 1.0).
- blend 0.3 instead of 1.0: the target histogram is the frame's own edge
  histogram blurred by 0.3 of its spread, not by all of it; with the whole
  spread the target was nearly a Gaussian and the fit pressed the sparse
  tones between a photograph's crowded ones (often where its greys lie) to
  minSlope.
- minLapPixelRatio 0.3 instead of 0.1 (why is written beside it).
- minPivotPercentile 0 instead of 0.1: a frame with few edge pixels below
  the pivot keeps its own share, and its fit does not jump to the bin where
  a least share of them is reached when that share is passed.

The three shifts are placeholders: the native stage
puts each frame's balance in their place. The native stage reads every key
but upperSigma, sigmaSpread and elmoAggressiveness (it carries 0, 0 and 1
for those) and takes only histSize 5000 with a bucketSize that divides it.

Usage: make_cna_files.py <parameter root> [--check]
  --check compares the file with the one in the folder instead of writing;
  a ".dpi" file there that the generator does not write differs.
"""

import sys

import parameter_folder

HEADER = (
    "Contrast normalisation of colour negatives: the default parameter file.",
    "Code values are the 12-bit working scale; the histogram has 5000 bins so",
    "that the analysis of a frame with shifted balance still has room above",
    "4095.",
)

# Blocks of the file, in order, each of comment lines followed by (key,
# value as written) pairs, then again comment lines and pairs where a block
# holds more. Values are text so that the floats read back exactly as they
# stand.
SECTIONS = (
    (("Added, summed, to red + green + blue of every pixel (the stage puts each",
      "frame's own shifts in their place)."),
     (("redShift", "0"), ("greenShift", "0"), ("blueShift", "0"))),
    (("Histogram bins, and bins per coarse bucket.",),
     (("histSize", "5000"), ("bucketSize", "10"))),
    (("Slope limits of the tone scale.",),
     (("minSlope", "0.5"), ("maxSlope", "1.5")),
     ("From the measured spread to the blur of the target histogram: a blur of",
      "0.3 of the spread keeps the target near the frame's own histogram (the",
      "library's 1.0 draws a Gaussian, which presses a photograph's sparse",
      "tones, where its greys often lie, to minSlope).",),
     (("blend", "0.3"),)),
    (("The code value the tone scale keeps in place: the one the output cube",
      "prints as an 18 % grey, so that the scene balance's level stays and",
      "only the contrast about it changes (the library's 1550 prints a dark",
      "grey, and a gain or loss of contrast about it moved every frame's mid",
      "grey). Then the share of edge pixels that may lie at or below it.",
      "There is no least share (the",
      "library's is 0.1): a frame with few edges below the pivot, high-key or",
      "over-exposed, keeps its own share, and its fit does not jump to the bin",
      "where a least share of them is reached when that share is passed."),
     (("pivot", "1800"), ("minPivotPercentile", "0"), ("maxPivotPercentile", "0.9"))),
    (("Edge pixels: the threshold starts at 1.5 times the Laplacian histogram's",
      "knee and shrinks by 0.949 until three tenths of the interior count (the",
      "library's tenth let a grainy frame whose histogram has no clear knee",
      "take a knee far out on its tail at one scan size and not at another)."),
     (("thresholdMultiplier", "1.5"), ("thresholdReductionFactor", "0.949"), ("minPosThreshold", "4"),
      ("minLapPixelRatio", "0.3"))),
    (("Gaussian blurs: half-width in sigmas, then the sigmas of the Laplacian",
      "histogram, the coarse edge histogram and the coarse tone scale."),
     (("smoothingSizeFactor", "4.0"), ("laplacianHistSmoothingSigma", "10.0"),
      ("coarseHistSmoothingSigma", "2.0"), ("toneScaleSmoothingSigma", "4.0"))),
    (("Target spreads (code values) and the largest gain of either side: the",
      "spread of an ordinary photograph's edges on the working scale, so that",
      "such a scene keeps its contrast and only a wider one is pressed, and no",
      "gain, so that a narrower frame keeps its own (the tone curve moves the",
      "neutral only: a gain weakens the colours against the greys). The",
      "library's 243.75 and 4/3 pressed photographs' greys to .38-.50 of a",
      "print.",),
     (("darkMaxContrastGain", "1.0"), ("lightMaxContrastGain", "1.0"),
      ("darkMeanSigma", "285.0"), ("lightMeanSigma", "285.0"), ("upperSigma", "260.0"),
      ("sigmaSpread", "84.5"), ("minGaussSigma", "1.0"), ("maxGaussSigma", "50.0"))),
    (("The saturation test: dark (luminance below 1500), colourful (radius 400)",
      "pixels with a channel above 1600; 5 % of them flag the frame."),
     (("elmoNeutralLimit", "1500"), ("elmoRedLimit", "1600"), ("elmoGreenLimit", "1600"),
      ("elmoBlueLimit", "1600"), ("elmoSatThreshold", "400"), ("elmoCriticalPercent", "5.0"),
      ("elmoAggressiveness", "ORV_LOW_TONE_AGGRESSIVENESS"))),
)


def text():
    return parameter_folder.commented_text(HEADER, SECTIONS)


def files():
    return {"orvane-cna-default-default.dpi": text()}


def main(argv):
    return parameter_folder.write_or_check(argv, __doc__, "cna", files(), installed=(".dpi",))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
