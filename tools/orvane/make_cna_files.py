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

Every value is the library's own default but minLapPixelRatio (why is
written beside it) and minPivotPercentile, which is 0 instead of 0.1: the
high-key frames have too few edge pixels below the pivot (.02-.06 of
them), and with the default the fit turns about the tenth of the edges and
leaves their greys spanning too little. The trials on the scene set's
tuning rolls (tune_a, tune_b, tune_c, Quorix 3 Premium,
korvel-positives-check) and the held-out figures are in the folder's
README: 0.02 cleared those frames (tuning neutral 7 failing frames to 0,
held-out subject 4 to 2), while the two frames of one sky scene differ a
little more (0.010 to 0.014 on tuning, 0.017 to 0.019 held out, within the
check's bars); they differ before the stage already, and the default's
closer figure is that difference partly offset, not a steadier fit. 0 does
as 0.02 on the tuning rolls, and a frame two stops over whose share of
edges fell just under 0.02 no longer has its light tones lifted by the
fit's jump to where 2 % of them are reached.

The two mean sigmas are the float just below 243.75 (bits 0x4373BFFF),
which "243.74998" reads as; the gains are the float of 4/3. The three shifts are placeholders: the native stage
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
     ("From the measured spread to the blur of the target histogram.",),
     (("blend", "1.0"),)),
    (("The code value the tone scale keeps in place, and the share of edge",
      "pixels that may lie at or below it. There is no least share (the",
      "library's is 0.1): a frame with few edges below the pivot, high-key or",
      "over-exposed, keeps its own share, and its fit does not jump to the bin",
      "where a least share of them is reached when that share is passed."),
     (("pivot", "1550"), ("minPivotPercentile", "0"), ("maxPivotPercentile", "0.9"))),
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
    (("Target spreads (code values) and the largest gain of either side.",),
     (("darkMaxContrastGain", "1.3333334"), ("lightMaxContrastGain", "1.3333334"),
      ("darkMeanSigma", "243.74998"), ("lightMeanSigma", "243.74998"), ("upperSigma", "260.0"),
      ("sigmaSpread", "84.5"), ("minGaussSigma", "1.0"), ("maxGaussSigma", "50.0"))),
    (("The saturation test: dark (luminance below 1500), colourful (radius 400)",
      "pixels with a channel above 1600; 5 % of them flag the frame."),
     (("elmoNeutralLimit", "1500"), ("elmoRedLimit", "1600"), ("elmoGreenLimit", "1600"),
      ("elmoBlueLimit", "1600"), ("elmoSatThreshold", "400"), ("elmoCriticalPercent", "5.0"),
      ("elmoAggressiveness", "ORV_LOW_TONE_AGGRESSIVENESS"))),
)


def text():
    blocks = ["\n".join("# " + line for line in HEADER)]
    for section in SECTIONS:
        lines = []
        for comments, pairs in zip(section[0::2], section[1::2]):
            lines += ["# " + line for line in comments] + ["%s = %s" % pair for pair in pairs]
        blocks.append("\n".join(lines))
    return "\n\n".join(blocks) + "\n"


def files():
    return {"orvane-cna-default-default.dpi": text()}


def main(argv):
    return parameter_folder.write_or_check(argv, __doc__, "cna", files(), installed=(".dpi",))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
