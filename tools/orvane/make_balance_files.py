#!/usr/bin/env python3
"""Writes the balance, exposure and judgement parameter files of the colour engine.

The folders are those of the engine's parameter root (the install folder's
dataPathItems), which assets/korvel/oem/orvane holds:

  dsba/dsba-default.dpi, dsba-slide.dpi,   digital scene balance: two parameter
  dsba-camera.dpi, dsba/dsba.map           sets (normal and strange light) per
                                           file, camera frames read in ERIMM12,
                                           slides and the camera frames of the
                                           paths that do not de-render them in
                                           ROMM12, and the mapping that gives
                                           each its file
  exposure/orvane-exposure-<s>.dpi         exposure levels by neutral bin and
                                           metric row, for the six source kinds
  orderOrientation/orderOrientation-srcType-<W>.dpi
                                           order orientation, one per source word
  pan/orvane-pan-<m>.dpi                   pan detection, per metric
  color/color-default.dpi, color/color.map colour-button steps and the mapping
                                           whose one rule matches any context
  dtt/dtt-srcType-<k>.dpi                  debug-text bits per processing path
  filmLut/filmLut-scanner-prod-gen-default-default-default.lut
                                           the film table every scene falls back
                                           to: identity, three bands
  SCPLut/SCPLut-scanner-prod-gen-default-default-default.dpi
                                           the imaging library's scanner-
                                           correction options (on; the native
                                           scene-balance stage keeps its own
                                           copy in sba/SCPLut, off)
  neutralGammaAdjust/neutralGammaAdjust.dpi
                                           DC-Enhanced's neutral gamma
                                           adjustment, its mean window for
                                           sRGB frames

The values are ours: they follow the ranges the analyses are built for (the
rendering's exposure scale of 1000 units a decade with its gray point at 2257)
and are meant as sound starting points, but where their notes say how they
were tuned on the synthetic scene set.

Usage: make_balance_files.py <parameter root>
"""

import os
import sys

# ---- digital scene balance ----

DSBA_SETS = (
    # name, normal set, strange-light set
    ("dsba_neu_over_constraint", 6, 4),
    ("dsba_neu_under_constraint", -6, -4),
    ("dsba_gm_over_constraint", 4, 3),
    ("dsba_gm_under_constraint", -4, -3),
    ("dsba_ill_over_constraint", 4, 3),
    ("dsba_ill_under_constraint", -4, -3),
    ("dsba_edge_thresh", 1, 1),
    ("dsba_edge_coef", 0.5, 0.6),
    ("dsba_edge_const", 0, 0),
    ("dsba_wsrx_const", 4, 4),
    ("dsba_sfs_factor", 0.6, 0.5),
    ("dsba_sfs_beak_angle", 30, 30),
    ("dsba_sfs_beak_width", 15, 15),
    ("dsba_sfs_beak_mult", 1.5, 1.5),
    ("dsba_sfs_sigma", 2, 1.5),
    ("dsba_sfs_min_corr", 0.1, 0.1),
    ("dsba_sfs_aspect_ratio", 1.5, 1.5),
    ("dsba_red_fpa", 0, 0),
    ("dsba_green_fpa", 0, 0),
    ("dsba_blue_fpa", 0, 0),
    ("dsba_red_neu", 0.9, 0.8),
    ("dsba_green_neu", 0.9, 0.8),
    ("dsba_blue_neu", 0.9, 0.8),
    ("dsba_red_neo", 0.8, 0.7),
    ("dsba_green_neo", 0.8, 0.7),
    ("dsba_blue_neo", 0.8, 0.7),
    ("dsba_cmm", 0.8, 0.5),
)


# Set 0 of every file takes back a frame's whole departure from the grey
# point, within twelve buttons (about two stops) either way; the shared set
# takes back 0.9 of it under and 0.8 over, within six.
DSBA_WHOLE_TAKE_BACK = {
    "dsba_neu_over_constraint": 12,
    "dsba_neu_under_constraint": -12,
    "dsba_red_neu": 1, "dsba_green_neu": 1, "dsba_blue_neu": 1,
    "dsba_red_neo": 1, "dsba_green_neo": 1, "dsba_blue_neo": 1,
}

# Set-0 values of the de-rendered camera frames' file, tuned on the tuning
# scenes of the scene set (as the slides' below) through DC-Premium and
# judged on the held-out ones: the shared values left its high-key frames
# two stops under at .29 (2 of 50 tuning frames failing), the tuning frames'
# 18 % greys .062 from 0.46 on average and .171 at most (held out .066 and
# .137). Whole take-back within twelve buttons and a strip offset of six
# buttons (from four) fail none, .037 and .131 (held out none, .034 and
# .069); the take-back alone left the same 2 at .046, an offset of five
# none at .041 and .146, seven none at .036 and .131 with a sky's lean
# closer to its bar (.099).
DSBA_DEFAULT_SET0 = {**DSBA_WHOLE_TAKE_BACK, "dsba_wsrx_const": 6}
# Set-0 values of the slides' file, tuned on the tuning scenes of the scene
# set (neutral gradient, opposing ramps, sunset, sky, foliage, high and low
# key, from two stops under to two over; `ima_api_paths_scene_tests`) and
# judged on the held-out ones (crossed ramps, skin close-up, snow in shade,
# forest), through CP-Balance. The shared values took back 0.9 of a slide's
# departure under and 0.8 over and no more than six buttons (about a stop)
# either way: frames two stops off printed their 18 % grey at .29 to .31 and
# .61 to .65 (14 of the 50 tuning frames and 6 of the 24 held-out ones
# failing). Whole take-back within twelve buttons leaves 4 and 0 (high-key
# frames a stop or two under at .30 to .31: a high-key scene's light tones
# read as over-exposure), the tuning frames' 18 % greys .056 from 0.46 on
# average against .089; nine buttons left the same 4 at .066, and a larger
# strip offset (`dsba_wsrx_const` 5) traded them for the low-key frames two
# over.
#
# The neutral estimate mixes the strips' lightest paxels (the strip
# estimate) with the edges' mean (`dsba_edge_coef` of it). The edges' mean
# follows a scene's key as much as its exposure, so a high-key slide two
# stops under and a low-key one two over lay .31 apart, the bar's whole
# width. Weighing the edges by 0.2 (from 0.5) and the strips at an offset of
# six buttons keeps the middle and pulls the two in; the higher estimate
# lets fewer, lighter paxels into the colour estimate, where a sky's blue
# counts more, so its acceptance narrows to 1.5 buttons (`dsba_sfs_sigma`,
# from 2). On the tuning scenes, through CP-Balance over every roll of
# `ima_api_paths_scene_tests` (failing frames, the 18 % greys' farthest and
# mean distance from 0.46, worst grey chroma): before 2, .158, .040, .095;
# edges 0.3 and offset 5: 2, .157, .043; edges 0.2 with offsets 4, 5, 6, 6.5,
# 7: 10, 10, 0, 0, 0 (.175, .161, .146, .138, .138), the sky's chroma .100 at
# 6.5 with the acceptance of 2; edges 0.1 and 6.5: 0, .139. The offset 6.5
# takes one button more of the warm wedge's cast off the neutral patch of
# `ima_api_slide_roll_tests` (blue 61 codes from green, over its 60), so six
# it is: 0 failing, .146, .039, .089. Held out (crossed ramps, skin
# close-up, snow in shade, forest), judged after: none failing before or
# after, farthest .111 before, .091 after, worst chroma .077 and .080.
DSBA_SLIDE_SET0 = {**DSBA_WHOLE_TAKE_BACK, "dsba_edge_coef": 0.2, "dsba_wsrx_const": 6, "dsba_sfs_sigma": 1.5}
# Set-0 values of the file of camera frames balanced in ROMM12 (DC-Balance,
# DC-Enhanced), tuned alike through DC-Balance, which printed every scene
# dark (18 % greys .33 to .43 at normal exposure) and its high-key frames
# at .25 to .30: 6 tuning frames failing, 2 held out, the tuning frames'
# 18 % greys .093 from 0.46 on average and .206 at most. A strip offset of
# six buttons (from four) left 4 failing, .087 and .190; with the whole
# take-back within twelve buttons an offset of nine leaves 4 at the bar's
# edges both ways (high-key frames two under at .30 to .31, low-key two
# over at .61 to .62), .056 and .157 (held out none, .051 and .109); eight
# left 6 high-key frames at .29 to .31, ten 3 with the low-key ones at .63
# to .64 and a sky's lean over its bar. (DC-Enhanced's level comes from its
# own later steps: these move it not at all.)
#
# The edges' mean then weighed as the slides' does (0.2, from 0.5), with the
# acceptance of 1.5 buttons, the strip offset staying at nine: through
# DC-Balance over every roll (as the slides'), before 4 failing (the four
# at the bar's edges), .157, .037, chroma .100; edges 0.4, 0.3, 0.2, 0.1, 0
# with the acceptance of 2: 4, 3, 3, 3 (the sky at .102 to .106), and with
# 1.5: 1, 0, 0, 0, 0 (.151, .146, .141, .136, .131); offsets 8.5 and 9.5 at
# edges 0.3 put the high-key or the low-key frames back over. An acceptance
# of 1.25 or 1 held the sky at .090 and .082 but took the opposing and
# crossed ramps' greys from .041 to .053. Held out, judged after: none
# failing before or after, farthest .105 before, .088 after (.103 and .119
# with the edges at 0.1 and 0), worst chroma .075 and .081.
DSBA_CAMERA_SET0 = {**DSBA_WHOLE_TAKE_BACK, "dsba_edge_coef": 0.2, "dsba_wsrx_const": 9, "dsba_sfs_sigma": 1.5}

# The balance reads its frame through the forward table of the encoding the
# frame reaches it in: camera frames after the de-render step in ERIMM12 (their
# shifts are applied there), slides and the frames of the camera paths that do
# not de-render as they come, in ROMM12.
DSBA_FILES = (
    ("dsba-default.dpi", "common-sraFwdLut-erimm.lut", "common-sraData-metric-default.dpi",
     "camera frames, de-rendered to ERIMM12", DSBA_DEFAULT_SET0),
    ("dsba-slide.dpi", "common-sraFwdLut-metric-rom12.lut", "common-sraData-metric-rom12.dpi",
     "slides (source type 3), in ROMM12", DSBA_SLIDE_SET0),
    ("dsba-camera.dpi", "common-sraFwdLut-metric-rom12.lut", "common-sraData-metric-rom12.dpi",
     "camera frames of the paths that do not de-render them, in ROMM12", DSBA_CAMERA_SET0),
)


def dsba_file(key, fwd_lut_key, data_key, what, set0):
    lines = [
        "# Digital scene balance of %s: set 0 for every scene, set 1 for scenes" % what,
        "# whose \"strangeLight\" is true. Neutral values are in neutral buttons of",
        "# the rendering's exposure scale (1000 a decade).",
        "key = %s" % key,
        "version = 1.0",
        "dsba_sra_fwd_lut_key = %s" % fwd_lut_key,
        "dsba_sra_data_key = %s" % data_key,
        "dsba_num_sets = 2",
        "dsba_pax_size = 24",
        "dsba_pax_ratio = 0.9",
        "dsba_neu_button = 50",
        "dsba_gm_button = 50",
        "dsba_ill_button = 50",
    ]
    lines += ["%s = %s %s" % (name, set0.get(name, normal), strange) for name, normal, strange in DSBA_SETS]
    return "\n".join(lines) + "\n"


# Slides reach the balance in ROMM12, and so do the camera frames of the
# camera paths that balance without de-rendering first (DC-Premium de-renders
# its frames to ERIMM12); the path is the one the engine writes into each
# scene's context.
DSBA_MAP = (
    "key = dsba.map\nversion = 1.0\nmapping\n"
    "sourceType i32 _OrvanePath_ c16\n"
    "3   any         dsba-slide.dpi\n"
    "5   DC-Balance  dsba-camera.dpi\n"
    "5   DC-Enhanced dsba-camera.dpi\n"
    "any any         dsba-default.dpi\n"
)

# ---- exposure ----

EXPOSURE_KINDS = ("colorNegative", "colorPositive", "digitalCamera", "scannedPrint", "archive", "default")
# One level a neutral bin (400 and below, then steps of 250, above 3150).
EXPOSURE_ROWS = (
    (-2.0, -1.6, -1.2, -0.8, -0.5, -0.2, 0.0, 0.2, 0.5, 0.8, 1.2, 1.6, 2.0),
    (-1.8, -1.4, -1.0, -0.7, -0.4, -0.1, 0.0, 0.3, 0.6, 0.9, 1.3, 1.7, 2.0),
)


def exposure_file(kind):
    text = "# Exposure levels of %s scenes, by neutral bin.\n" % kind
    text += "# Row 0: scenes whose metric is not ROM12.\n"
    text += " ".join("%g" % v for v in EXPOSURE_ROWS[0]) + "\n"
    text += "# Row 1: ROM12 scenes.\n"
    text += " ".join("%g" % v for v in EXPOSURE_ROWS[1]) + "\n"
    return text


# ---- order orientation ----

ORIENTATION_WORDS = ("NEGATIVE_35", "NEGATIVE_APS", "CHROME_35", "DIGITAL_CAMERA", "SCANNED_PRINT", "ARCHIVE",
                     "default")
ORIENTATION_VALUES = [
    ("prior", 0.5), ("upperProbLimit", 0.9), ("lowerProbLimit", 0.1),
    ("rmwxt_thresh_0", 40), ("rmwxt_thresh_1", 80), ("rmwxt_thresh_2", 120),
    ("gywxt_thresh_0", 30), ("gywxt_thresh_1", 60),
    ("bwxt_thresh", 50), ("biat_thresh", 20), ("gllim_thresh", 1800),
    ("smlt_thresh_0", 8), ("smlt_thresh_1", 12),
    ("smtd_thresh_0", 10), ("smtd_thresh_1", 20),
    ("uglt_thresh", 30), ("ugtd_thresh", 40),
    ("lndscp", 0.8),
]
ORIENTATION_TABLES = (("rmprb", "rprbpl", 7), ("gmprb", "gprbpl", 3), ("bmprb", "bprbpl", 1),
                      ("smmprb", "smprbpl", 10), ("ugmprb", "ugprbpl", 8))
ORIENTATION_UNUSED = ("t_rdmgw_x", "t_grylw_x", "t_bw_x", "t_blui_a", "t_xgp", "t_act_a", "t_gdelsl_a", "t_ax",
                      "t_an", "b_rdmgw_x", "b_grylw_x", "b_bw_x", "b_blui_a", "b_xgp", "b_act_a", "b_gdelsl_a",
                      "b_ax", "b_an")


def orientation_file(word):
    lines = ["# Order orientation of %s frames." % word]
    lines += ["%s = %g" % (name, value) for name, value in ORIENTATION_VALUES]
    for first, second, count in ORIENTATION_TABLES:
        for i in range(1, count + 1):
            # Stronger evidence for the later, deeper counters.
            lines.append("%s%d = %g" % (first, i, min(0.95, 0.6 + 0.03 * i)))
            lines.append("%s%d = %g" % (second, i, 0.3))
    lines += ["%s = 0" % name for name in ORIENTATION_UNUSED]
    return "\n".join(lines) + "\n"


# ---- pan detection ----

PAN_METRICS = ("default", "pden12", "rim12", "rom12")
PAN_FILE = """# Pan detection: film-base and modulation thresholds in neutral units.
fpoThreshold = -550
dminThreshold = 100
densityPercentile = 98.0
topRowPercent = 0.45
bottomRowPercent = 0.55
modThreshold = 150
modPercentile = 42.0
minModPercentile = 0.0
densToModSlope = -1.15
"""

# ---- colour buttons ----

COLOR_FILE = """# Colour-button steps in 12-bit code values.
key = color-default.dpi
version = 1.0
redButtonValue = 25.0
greenButtonValue = 25.0
blueButtonValue = 25.0
neutralButtonValue = 75.0
"""
COLOR_MAP = "key = color.map\nversion = 1.0\nmapping\nsourceType i32\nany color-default.dpi\n"

# ---- debug text ----

# The bits that never carry a meaning (3, 7, 11) are skipped.
DTT_BITS = (0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14)

SRA_FLAGS = (("SRA_ON", "rendering tables on"), ("SRA_GAMMA_SIG", "rendering gamma significant"),
             ("SRA_GAMMA_SIG_LOW", "rendering gamma low"), ("SRA_NEU_SIG", "rendering neutral significant"),
             ("SRA_NEU_SIG_LOW", "rendering neutral low"))


def numbered(flags):
    return tuple((name, bit, words) for (name, words), bit in zip(flags, DTT_BITS))


# Per source-type file, the entries of each path name that reads it; the
# first name of a kind names the file's comment.
DTT_KINDS = {
    # The colour-negative paths with a debug-text step look their entries up
    # under their own names.
    "colorNegative": (("ColorNegStandard", (("SRA_ON", 0, "rendering tables on"), ("CNA_ON", 1, "contrast normalised"),
                                            ("DRA_ON", 2, "range adjusted"), ("FLESH_SIG", 4, "flesh found"),
                                            ("DYEFADE_ON", 5, "dye fade restored"),
                                            ("PNR_USED", 6, "noise reduced"))),
                      ("CN-Optical", (("ARF_ON", 8, "manual tone on"), ("CA_USED", 9, "contrast adjusted"),
                                      ("FALL_OFF_RAN", 10, "lens falloff corrected"))),
                      ("CN-Fastray", (("ARF_ON", 8, "manual tone on"), ("CA_USED", 9, "contrast adjusted")))),
    "colorPositive": (("ColorPos", (("SRA_ON", 0, "rendering tables on"), ("DSBA_ON", 1, "digital balance on"),
                                    ("DYEFADE_ON", 2, "dye fade restored"), ("CA_USED", 4, "colour adjusted"))),
                      ("CP-Restore", numbered((("DYEFADE_ON", "dye fade restored"), ("SRA_ON", "rendering tables on"),
                                               ("DF_RED_SIG", "red fade significant"), ("DF_RED_SIG_LOW", "red fade low"),
                                               ("DF_GREEN_SIG", "green fade significant"),
                                               ("DF_GREEN_SIG_LOW", "green fade low"),
                                               ("DF_BLUE_SIG", "blue fade significant"),
                                               ("DF_BLUE_SIG_LOW", "blue fade low"),
                                               ("DF_RAW_MATRIX_SIG", "fade matrix significant"),
                                               ("DF_NEU_OFF_SIG", "neutral offset significant"),
                                               ("DF_NEU_GAIN_SIG", "neutral gain significant"),
                                               ("DF_NEU_GAMMA_SIG", "neutral gamma significant")))),
                      ("CP-Fastray", numbered(SRA_FLAGS)),
                      ("CP-Balance", numbered(SRA_FLAGS + (("DSBA_ON", "digital balance on"),
                                                           ("DSBA_NEU_SIG", "balance neutral significant"),
                                                           ("DSBA_NEU_SIG_LOW", "balance neutral low"))))),
    "digital": (("Digital", (("DSBA_ON", 0, "digital balance on"), ("SRA_ON", 1, "rendering tables on"),
                             ("ARF_USED", 2, "artifact filter used"))),),
    "archive": (("Archive", numbered((("NRA_ON", "noise reduction on"), ("NRA_USED", "noise reduced"))
                                     + SRA_FLAGS + (("DYEFADE_ON", "dye fade restored"),))),),
}


def dtt_file(kind):
    paths = DTT_KINDS[kind]
    lines = ["# Debug-text bits of the %s path." % paths[0][0], "key = dtt-srcType-%s" % kind, "version = 1.0"]
    for path, entries in paths:
        for calculation, bit, words in entries:
            lines += ["BEGIN", "path = %s" % path, "calculation = %s" % calculation, "bit = %d" % bit,
                      "descriptionOn = %s" % words, "descriptionOff = not %s" % words, "END"]
    return "\n".join(lines) + "\n"


# ---- film table and scanner correction ----


def film_lut_file():
    lines = ["# The film table of every product: identity on all three bands.",
             "LUT_NAME = identity", "NUM_LUT = 4096", "NUM_BANDS = 3"]
    for i in range(4096):
        row = "%d %d %d %d" % (i, i, i, i)
        lines.append("LUT_DATA = " + row if i == 0 else row)
    return "\n".join(lines) + "\n"


# The scanner-correction options. The tables straighten the roll's grey
# line: on a film whose layers differ in contrast (gammas 0.70, 0.62, 0.55)
# a balance by offsets alone can neutralise one grey, not the 18 % and 60 %
# greys together (0.06 to 0.09 off on neutral scenes). Tuned on the tuning
# scenes of the colour-negative paths' scene check (neutral gradient at
# three exposures, opposing ramps, sunset, sky; on stock_a and stock_b),
# judged on its held-out scenes (crossed ramps, skin close-up, snow in
# shade). Worst tuning chroma of CN-Enhanced, neutral / subject scenes:
# strength 1.0 0.029 / 0.114 (the share of the measured lean taken off; 0.5
# with a limit of 0.1: 0.050 / 0.150; 1.2: 0.038 / 0.125), limit 0.5 (the films' leans stay
# inside it; 0.2 the same), tables pivoting on code 0 (on the film minimum:
# 0.034 / 0.128; on the line's offset every grey moved by the line's whole
# offset, 0.72), no brightness weighting (with it 0.031 / 0.118), both parts
# of the shift from the scene balance run after the tables (through the
# tables or mixed with the first pass, 0.034 to 0.040 / 0.128 to 0.142).
# Held out: 0.039 / 0.128.
# The film minimum passes through the tables too (modifydmin), so that the
# scene balance run after them finds it where the tables put the frames: a
# roll of few frames picks its greys by their heights above that minimum
# (SbaCalcFosResults). Left where it was, the second balance read the
# straightened greys' ratios against the old minimum and took a pale
# subject's cells for them: on the short rolls of the scene check (a lone
# frame, a neutral frame with a sky, with skin and snow in shade, with a
# sky and a sunset two stops over, with a low-key frame and a forest, a
# strip of six), 26 frames of CN-Enhanced, CN-Premium and CN-EnhancedPremium
# failed with the minimum left (casts up to .18), none with it passed
# through the tables.
SCP_LUT = (
    ("usescplut", "true"),
    ("offsetoption", "orv_scplut_zero_pivot"),
    ("visualweighting", "false"),
    ("modifydmin", "true"),
    ("proportionalcorrection", "1.0"),
    ("slopedeltathreshold", "0.5"),
    ("ntdchoice", "orv_second_pass"),
    ("ctdchoice", "orv_second_pass"),
)


def options_file(header, items):
    """A parameter file of "name = value" lines under its comment lines."""
    lines = ["# " + line for line in header] + ["# Written by tools/orvane/make_balance_files.py."]
    lines += ["%s = %s" % item for item in items]
    return "\n".join(lines) + "\n"


# The neutral gamma adjustment of DC-Enhanced. Its frames reach the
# adjustment as sRGB in 12 bits (the path does not de-render them), while
# the 12-bit form of the mean window, which this file sets, was made for
# ROMM12 (30.07 % to 39.84 %): an sRGB frame's mean lies higher, so every
# frame was darkened (an 18 % grey at 0.47 on a neutral scene, 0.23 to 0.32
# on bright subjects). The low end is the window's sRGB one (39.06 %); the
# high end was tuned on the tuning scenes of the paths' scene check (worst
# 18 % grey distance from 0.46 over neutral gradient at three exposures,
# opposing ramps, sunset and sky on stock_a and stock_b: 48.82 % (the sRGB
# end) 0.15, 55 % 0.131, 60 % 0.118, 65 % 0.111, 70 % 0.125, 80 % 0.15):
# an adjustment that brings a bright subject's mean down to the sRGB end
# takes its greys with it. Held out (crossed ramps, skin close-up, snow in
# shade): 18 % grey 0.350 to 0.540. The other values are the library's.
NEUTRAL_GAMMA = (
    ("KEY", "neutralGammaAdjust"),
    ("VERSION", "01.00"),
    ("LOW_THRESHOLD", "0.7"),
    ("HIGH_THRESHOLD", "2.0"),
    ("MEAN_LOW_THRESHOLD_PERCENT", "39.06"),
    ("MEAN_HIGH_THRESHOLD_PERCENT", "65.0"),
    ("EDGE_THRESHOLD", "0.75"),
    ("NEUTRAL_BLACK_OFFSET_PERCENT", "0.1"),
    ("CITRAS_SCALAR", "0.6"),
)


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    for item in DSBA_FILES:
        write(root, "dsba/" + item[0], dsba_file(*item))
    write(root, "dsba/dsba.map", DSBA_MAP)
    for kind in EXPOSURE_KINDS:
        write(root, "exposure/orvane-exposure-%s.dpi" % kind, exposure_file(kind))
    for word in ORIENTATION_WORDS:
        write(root, "orderOrientation/orderOrientation-srcType-%s.dpi" % word, orientation_file(word))
    for metric in PAN_METRICS:
        write(root, "pan/orvane-pan-%s.dpi" % metric, PAN_FILE)
    write(root, "color/color-default.dpi", COLOR_FILE)
    write(root, "color/color.map", COLOR_MAP)
    for kind in DTT_KINDS:
        write(root, "dtt/dtt-srcType-%s.dpi" % kind, dtt_file(kind))
    write(root, "filmLut/filmLut-scanner-prod-gen-default-default-default.lut", film_lut_file())
    write(root, "SCPLut/SCPLut-scanner-prod-gen-default-default-default.dpi", options_file(
        ["Scanner-correction (SCP) look-up tables of the colour-negative paths:",
         "three channel tables from the roll's grey line that straighten it,",
         "the frame's shift measured after them."], SCP_LUT))
    write(root, "neutralGammaAdjust/neutralGammaAdjust.dpi", options_file(
        ["Neutral gamma adjustment of DC-Enhanced: gamma and mean-level thresholds",
         "(the mean window for sRGB frames), edge threshold, neutral black offset",
         "and scalar."], NEUTRAL_GAMMA))


if __name__ == "__main__":
    main()
