#!/usr/bin/env python3
"""Writes the rendering and product-code parameter files of the colour engine.

The folders are those of the engine's parameter root (the install folder's
dataPathItems), which assets/korvel/oem/orvane holds:

  sra/sra-params-metric-<m>.dpi          the rendering tuning (default values)
  common/common-sraData-metric-<m>.dpi   the gray point
  common/common-sraFwdLut-metric-<m>.lut the forward table (4096 entries)
  common/common-sraBkLut-metric-<m>.lut  the backward table (3904 entries)
  common/common-ProdCodeTable.dpi        film speeds by product and generation code
  common/common-3BandLuts.dpi            the list of three-band tables to install
  common/identity-3BandLut.lut           a three-band identity table of 4096 rows

for <m> in default, rim12 and rom12, and

  common/common-sraFwdLut-erimm.lut      ERIMM12 code to exposure, for the camera balance

The default and rim12 tables are the default curves of the rendering tuning: a
video transfer curve of BT.709 form (linear toe 4.5 E up to E = 0.018,
1.0992966 E^0.45 - 0.0992966 above) reaching linear light 8 at code 4095, on an
exposure scale of 1000 units a decade with linear light 1.0 at 3000. The rom12
tables read and write the ROMM12 encoding the slide and camera planes come in
(E^(1/1.8) with a linear toe of slope 16 below E = 0.001953, linear light 1.0 at
code 4095), on the same exposure scale, so that a slide's 18 % grey reaches the
balance and the rendering at the grey point instead of two stops over. The
camera paths balance their frames after the de-render step, in the ERIMM12 log
encoding (log10 E from -3 at code 0 to 2.5 at code 4095, 18 % grey near 1679):
its table moves each code by the grey point's offset, so the balance's shifts
come out in the ERIMM codes they are applied to. The product codes' speeds are
invented.

Usage: make_rendering_files.py <parameter root>
"""

import math
import os
import sys

METRICS = ("default", "rim12", "rom12")
FORWARD_SIZE = 4096
BACKWARD_SIZE = 3904
MAX_EXP = 8.0
GRAY_POINT = 2257

TUNING = (
    ("SRA_ALPHA", "0.95"),
    ("SRA_BETA", "0.7"),
    ("SRA_EXP_GRAY", "0.18"),
    ("SRA_MIDTONE_RANGE", "300"),
    ("SRA_HIGHLIGHT_SLOPE", "10"),
    ("SRA_MAX_EXP", "8"),
    ("SRA_BLACK_POINT", "0"),
    ("SRA_WHITE_POINT", "3903"),
    ("SRA_DARKEN_ONTO_CONTRAST", "0"),
    ("SRA_LIGHTEN_ONTO_CONTRAST", "0"),
    ("SRA_EXTRA_CONTRAST_STEP", "0"),
)

OFFSET = 1.0992966
LIFT = 0.0992966


def tables():
    top = MAX_EXP
    log_zero = 1000.0 * math.log10(0.001)
    v_max = OFFSET * math.pow(top, 0.45) - LIFT
    v_threshold = OFFSET * math.pow(0.018, 0.45) - LIFT
    code_max = FORWARD_SIZE - 1
    forward = []
    for i in range(FORWARD_SIZE):
        v = i * v_max / code_max
        if v < 0:
            light = 0.0
        elif v <= v_threshold:
            light = v * 0.2222222222222222
        elif v <= v_max:
            light = math.pow((v + LIFT) * 0.9096726033720108, 2.2222222222222223)
        else:
            light = top
        light = max(light, 0.0)
        w = 1000.0 * math.log10(0.999 * light + 0.001) - log_zero
        forward.append(0 if w < 0 else int(w + 0.5))
    backward = []
    for j in range(BACKWARD_SIZE):
        light = (math.pow(10.0, (j + log_zero) * 0.001) - 0.001) * 1.001001001001001
        if light < 0:
            v = 0.0
        elif light <= 0.018:
            v = 4.5 * light
        elif light <= top:
            v = OFFSET * math.pow(light, 0.45) - LIFT
        else:
            v = v_max
        q = v * code_max / v_max
        q = 0 if q < 0 else int(q + 0.5)
        backward.append(min(q, code_max))
    return forward, backward


def romm_tables():
    """ROMM12 code to exposure and back (1000 a decade, 3000 = linear light 1.0)."""
    log_zero = 1000.0 * math.log10(0.001)
    code_max = FORWARD_SIZE - 1
    forward = []
    for i in range(FORWARD_SIZE):
        v = i / code_max
        light = v / 16.0 if v < 16.0 * 0.001953 else math.pow(v, 1.8)
        w = 1000.0 * math.log10(0.999 * light + 0.001) - log_zero
        forward.append(0 if w < 0 else int(w + 0.5))
    backward = []
    for j in range(BACKWARD_SIZE):
        light = (math.pow(10.0, (j + log_zero) * 0.001) - 0.001) * 1.001001001001001
        light = min(max(light, 0.0), 1.0)
        v = 16.0 * light if light < 0.001953 else math.pow(light, 1 / 1.8)
        backward.append(min(int(v * code_max + 0.5), code_max))
    return forward, backward


def erimm_forward():
    """ERIMM12 code to exposure: the code moved so that 18 % grey lands on the grey point."""
    grey_code = 4095.0 * (math.log10(0.18) + 3.0) / 5.5
    offset = GRAY_POINT - grey_code
    return [int(i + offset + 0.5) for i in range(FORWARD_SIZE)]


def table_text(count_key, table_key, values, what):
    lines = ["# " + what, "# one entry a line after the table line", "%s = %d" % (count_key, len(values)),
             "%s = %d" % (table_key, values[0])]
    lines += [str(v) for v in values[1:]]
    return "\n".join(lines) + "\n"


def product_codes():
    """Invented speeds: each product code has one speed for its first few generations."""
    base = (100, 125, 160, 200, 250, 320, 400, 500, 640, 800, 1000, 1600, 3200)
    rows = ["# Film speeds (ISO) by product code (one row each, from code 0) and generation",
            "# code (columns 0 to 15). Invented values; 0 means no known speed."]
    for code in range(128):
        if code == 0:
            rows.append(", ".join(["0"] * 16))
            continue
        speed = base[code % len(base)]
        row = [speed if g < 4 + code % 9 else 0 for g in range(16)]
        rows.append(", ".join(str(v) for v in row))
    return "\n".join(rows) + "\n"


def identity_three_band(name):
    rows = ["# Three bands of 4096 entries, each entry its own code.", "LUT_NAME = %s" % name,
            "NUM_LUT = 4096", "NUM_BANDS = 3", "LUT_DATA = 0 0 0 0"]
    rows += ["%d %d %d %d" % (i, i, i, i) for i in range(1, 4096)]
    return "\n".join(rows) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write(text)


def main(root):
    for metric in METRICS:
        forward, backward = romm_tables() if metric == "rom12" else tables()
        tuning = ["# Rendering tuning for scene metric %s." % metric]
        tuning += ["%s = %s" % pair for pair in TUNING]
        write(os.path.join(root, "sra", "sra-params-metric-%s.dpi" % metric), "\n".join(tuning) + "\n")
        write(os.path.join(root, "common", "common-sraData-metric-%s.dpi" % metric),
              "# Exposure value that renders as middle gray.\nSRA_GRAY_POINT = %d\n" % GRAY_POINT)
        write(os.path.join(root, "common", "common-sraFwdLut-metric-%s.lut" % metric),
              table_text("SRA_NUM_FORWARDLUT", "SRA_FORWARDLUT", forward,
                         "12-bit code to exposure (1000 a decade, 3000 = linear light 1.0)"))
        write(os.path.join(root, "common", "common-sraBkLut-metric-%s.lut" % metric),
              table_text("SRA_NUM_BACKWARDLUT", "SRA_BACKLUT", backward, "exposure to 12-bit code"))
    write(os.path.join(root, "common", "common-sraFwdLut-erimm.lut"),
          table_text("SRA_NUM_FORWARDLUT", "SRA_FORWARDLUT", erimm_forward(),
                     "ERIMM12 code to exposure (the grey point's offset added)"))
    write(os.path.join(root, "common", "common-ProdCodeTable.dpi"), product_codes())
    write(os.path.join(root, "common", "common-3BandLuts.dpi"),
          "# Three-band tables installed in the cache under their file names.\nLUT_DPI = identity-3BandLut.lut\n"
          "LUT_DPI = luts6_postROMM_equalRGBshort.lut\n")
    write(os.path.join(root, "common", "identity-3BandLut.lut"), identity_three_band("identity"))
    # The table the slide-film paths bring their analysis image through:
    # neutral here, so that a slide's own balance reaches the analyses.
    write(os.path.join(root, "common", "luts6_postROMM_equalRGBshort.lut"),
          identity_three_band("luts6_postROMM_equalRGBshort"))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
