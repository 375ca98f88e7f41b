// A stand-in for the imaging library whose routines report success or
// failure in ways the real library never does, for the stages' checks of
// what a call left behind: the DRA table generation and the CNA analysis
// put an error object in their error slot; the older build's pcode decoder
// returns success but hands over no pcode when the pcode's first byte is
// 'Z', and its setup reader returns success without a setup word. Its
// layout table has every entry the CNA, DRA and TCDFS stages read, at
// offsets of its own.
#define GUEST_EXPORT __declspec(dllexport)

struct LayoutEntry {
  const char *name;
  unsigned value;
};

// The success cell holds 0, as the library's own; the error object is any
// other address.
static unsigned no_error_cell;
static unsigned error_object[4];

// The older build's fixed cells.
static unsigned char scp_result[64], scp_settings[32], floor_cell[8], roll_results[128], roll_order[16],
    roll_pass[16], geometry[44], setup_table[4], dmin[8], adjust[32], prefs[64], order[64], pcode[4],
    density_first[64], density_second[64];
static unsigned char decoded_pcode[16];

#define DRA(field, offset) {"OrvDraCapabilityImpl." field, offset}
#define CNA(field, offset) {"OrvCnaCapabilityImpl." field, offset}
#define CELL(name, cell) {"cell." name, (unsigned)cell}, {"cell." name ".size", sizeof cell}

GUEST_EXPORT const struct LayoutEntry KorvelIMAuLayout[] = {
    {"orvNoError.address", (unsigned)&no_error_cell},
    // The DRA object: the record of 7288 bytes, then the results.
    {"OrvDraParams.size", 7288},
    DRA("size", 7400),
    DRA("params", 16),
    DRA("nSmallBins", 7304),
    DRA("lumHist", 7308),
    DRA("edgeHist", 7312),
    DRA("nLargeBins", 7316),
    DRA("nLumPixels", 7320),
    DRA("lumLargeHist", 7324),
    DRA("lumCumHist", 7328),
    DRA("nEdgePixels", 7332),
    DRA("edgeLargeHist", 7336),
    DRA("edgeCumHist", 7340),
    DRA("workHist", 7344),
    DRA("lumMin", 7348),
    DRA("edgeMin", 7352),
    DRA("effMin", 7356),
    DRA("effMax", 7358),
    DRA("DraLut", 7360),
    // The CNA object: the record of 124 bytes, then the results.
    {"OrvCnaParams.size", 124},
    CNA("size", 400),
    CNA("params", 12),
    CNA("nPixels", 136),
    CNA("lumImage", 140),
    CNA("LuminanceHist", 144),
    CNA("lapImage", 148),
    CNA("threshold", 152),
    CNA("nEdgePixels", 156),
    CNA("EdgeHist", 160),
    CNA("darkInSigma", 164),
    CNA("lightInSigma", 168),
    CNA("darkOutSigma", 172),
    CNA("lightOutSigma", 176),
    CNA("smoothBuffer", 180),
    CNA("kernel", 184),
    CNA("fitBuffer", 188),
    CNA("intWork", 192),
    CNA("coarseHist", 196),
    CNA("toneWork", 200),
    CNA("inputDensity", 204),
    CNA("darkTarget", 208),
    CNA("lightTarget", 212),
    CNA("ToneScaleLut", 216),
    CNA("elmoPercent", 220),
    CNA("bElmoOccured", 224),
    // The older build's cells.
    CELL("scpResult", scp_result),
    CELL("scpSettings", scp_settings),
    CELL("floor", floor_cell),
    CELL("rollResults", roll_results),
    CELL("rollOrderState", roll_order),
    CELL("rollPassState", roll_pass),
    CELL("geometry", geometry),
    CELL("setupTable", setup_table),
    CELL("dmin", dmin),
    CELL("adjust", adjust),
    CELL("prefs", prefs),
    CELL("order", order),
    CELL("pcode", pcode),
    CELL("densityFirst", density_first),
    CELL("densitySecond", density_second),
    {"SbaAdjust.target", 0},
    {"SbaAdjust.tables", 4},
    {0, 0},
};

// The DRA record's constructor: leaves the record as the stage lays it.
GUEST_EXPORT void __attribute__((thiscall)) OrvDraParamsConstruct(void *record) { (void)record; }

GUEST_EXPORT unsigned *__attribute__((thiscall))
OrvDraCapabilityImplGenerateLut(void *self, unsigned *error, int lighting, const short *remap) {
  (void)self, (void)lighting, (void)remap;
  *error = (unsigned)error_object;
  return error;
}

GUEST_EXPORT unsigned *__attribute__((thiscall))
OrvCnaCapabilityImplRunAnalysis(void *self, unsigned *error, const void *image) {
  (void)self, (void)image;
  *error = (unsigned)error_object;
  return error;
}

GUEST_EXPORT int SbaDecodePcode(const unsigned char *block, unsigned length, unsigned *handle) {
  *handle = length > 0 && block[0] == 'Z' ? 0 : (unsigned)decoded_pcode;
  return 0;
}

GUEST_EXPORT int SbuReadSetupFile(const char *name, void *order_cell, void *prefs_cell, void *adjust_cell,
                                  unsigned *setup_word) {
  (void)name, (void)order_cell, (void)prefs_cell, (void)adjust_cell;
  *setup_word = 0;
  return 0;
}
