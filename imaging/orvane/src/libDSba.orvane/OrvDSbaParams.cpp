/*
 * Keeps every parameter set's values side by side and copies one set at a time into named fields.
 * A vector number from 0 to 26 ties it together: the same number finds the file key, the dump
 * label, the vector and, through selected(), the field. setSetIndex writes the fields through that
 * numbering and print reads them back through it. The fields are copies, so a change to a vector
 * shows in them only after the set is selected again.
 */
#include "OrvDSbaParams.h"

#include "OrvDump.h"
#include "orvNoError.h"

namespace orv_dsba_params {

const char *const kOrvDSbaParamsFile = "src\\libDSba.orvane\\OrvDSbaParams";

// The labels of the selected values in the dump, in field order after the
// buttons: "  DSBA_EDGE_THRESH" to "  DSBA_SRS_ASPECT_RATIO".
constexpr int kFirstTuning = 6;
// Splits the numbering for the dump: 0 to 5 are the constraints, 6 to 16 the tuning values and 17
// to 26 the preference values, with the buttons and scalars printed between the groups.
constexpr int kFirstPreference = 17;

void printValues(std::ostream &stream, const std::vector<double> &values) {
  for (std::size_t i = 0; i < values.size(); ++i) stream << (i == 0 ? "" : ", ") << values[i];
}

}  // namespace orv_dsba_params

// The order must match kVectorLabels and the table in selected(). It also fixes the order of the
// vectors in OrvDSbaDPI's byte image, so moving an entry changes how existing images are read.
// Entries 14 to 16 are spelled "sfs" here but "SRS" in the labels and fields.
const char *const OrvDSbaParams::kVectorKeys[kVectors] = {
    "dsba_neu_over_constraint", "dsba_neu_under_constraint", "dsba_gm_over_constraint", "dsba_gm_under_constraint",
    "dsba_ill_over_constraint", "dsba_ill_under_constraint", "dsba_edge_thresh",        "dsba_edge_coef",
    "dsba_edge_const",          "dsba_wsrx_const",           "dsba_sfs_factor",         "dsba_sfs_beak_angle",
    "dsba_sfs_beak_width",      "dsba_sfs_beak_mult",        "dsba_sfs_sigma",          "dsba_sfs_min_corr",
    "dsba_sfs_aspect_ratio",    "dsba_red_fpa",              "dsba_green_fpa",          "dsba_blue_fpa",
    "dsba_red_neu",             "dsba_green_neu",            "dsba_blue_neu",           "dsba_red_neo",
    "dsba_green_neo",           "dsba_blue_neo",             "dsba_cmm"};

const char *const OrvDSbaParams::kVectorLabels[kVectors] = {
    "  DSBA_NEU_OVER_CONSTRAINT = ", "  DSBA_NEU_UNDER_CONSTRAINT = ", "  DSBA_GM_OVER_CONSTRAINT = ",
    "  DSBA_GM_UNDER_CONSTRAINT = ", "  DSBA_ILL_OVER_CONSTRAINT = ", "  DSBA_ILL_UNDER_CONSTRAINT = ",
    "  DSBA_EDGE_THRESH      = ",    "  DSBA_EDGE_COEF        = ",    "  DSBA_EDGE_CONST       = ",
    "  DSBA_WSRX_CONST       = ",    "  DSBA_SFS_FACTOR       = ",    "  DSBA_SFS_BEAK_ANGLE   = ",
    "  DSBA_SFS_BEAK_WIDTH   = ",    "  DSBA_SFS_BEAK_MULT    = ",    "  DSBA_SRS_SIGMA        = ",
    "  DSBA_SRS_MIN_CORR     = ",    "  DSBA_SRS_ASPECT_RATIO = ",    "  DSBA_RED_FPA   = ",
    "  DSBA_GREEN_FPA = ",           "  DSBA_BLUE_FPA  = ",           "  DSBA_RED_NEU   = ",
    "  DSBA_GREEN_NEU = ",           "  DSBA_BLUE_NEU  = ",           "  DSBA_RED_NEO   = ",
    "  DSBA_GREEN_NEO = ",           "  DSBA_BLUE_NEO  = ",           "  DSBA_CMM       = "};

// The table is built on each call because it holds addresses inside this object; a static one
// would keep pointing at the first object used. The number is not checked, so callers must stay
// within 0 to 26.
double &OrvDSbaParams::selected(int vector) {
  double *const fields[kVectors] = {
      &DSBA_NEU_OVER_CONSTRAINT, &DSBA_NEU_UNDER_CONSTRAINT, &DSBA_GM_OVER_CONSTRAINT, &DSBA_GM_UNDER_CONSTRAINT,
      &DSBA_ILL_OVER_CONSTRAINT, &DSBA_ILL_UNDER_CONSTRAINT, &DSBA_EDGE_THRESH,        &DSBA_EDGE_COEF,
      &DSBA_EDGE_CONST,          &DSBA_WSRX_CONST,           &DSBA_SFS_FACTOR,         &DSBA_SFS_BEAK_ANGLE,
      &DSBA_SFS_BEAK_WIDTH,      &DSBA_SFS_BEAK_MULT,        &DSBA_SRS_SIGMA,          &DSBA_SRS_MIN_CORR,
      &DSBA_SRS_ASPECT_RATIO,    &DSBA_RED_FPA,              &DSBA_GREEN_FPA,          &DSBA_BLUE_FPA,
      &DSBA_RED_NEU,             &DSBA_GREEN_NEU,            &DSBA_BLUE_NEU,           &DSBA_RED_NEO,
      &DSBA_GREEN_NEO,           &DSBA_BLUE_NEO,             &DSBA_CMM};
  return *fields[vector];
}

OrvErrorPtr OrvDSbaParams::setSetIndex(std::int32_t index) {
  // Returns before anything is written, so the selected values and M_SELECTED_SET stay as they
  // were.
  if (DSBA_NUM_SETS <= 0)
    return OrvError::create(1, "OrvDSbaParams::setSetIndex",
                            "The index can not be set, there are no sets loaded to choose from.",
                            orv_dsba_params::kOrvDSbaParamsFile, __LINE__);
  // With 3 sets, -1 selects set 0 and 7 selects set 2; an index out of range is not an error.
  const std::int32_t set = index < 0 ? 0 : (index > DSBA_NUM_SETS - 1 ? DSBA_NUM_SETS - 1 : index);
  // A vector shorter than the set count never reaches here (the file is
  // refused when read); a value it lacks is taken as 0 all the same.
  for (int vector = 0; vector < kVectors; ++vector) {
    const std::vector<double> &values = vectors[static_cast<std::size_t>(vector)];
    selected(vector) = static_cast<std::size_t>(set) < values.size() ? values[static_cast<std::size_t>(set)] : 0.0;
  }
  // Records the clamped index, not the requested one, so it names the set the values came from.
  M_SELECTED_SET = static_cast<std::int16_t>(set);
  return orvNoError;
}

std::ostream &OrvDSbaParams::print(std::ostream &stream) {
  using namespace orv_dsba_params;
  stream << "OrvDSbaParams:\n"
         << "  KEY = " << KEY << "\n"
         << "  VERSION = " << VERSION << "\n"
         << "  DSBA_SRA_FWD_LUT_KEY = " << DSBA_SRA_FWD_LUT_KEY << "\n"
         << "  DSBA_SRA_DATA_KEY = " << DSBA_SRA_DATA_KEY << "\n";
  // These three groups show the selected set only; the loop over all vectors further down repeats
  // the labels with the values of every set.
  for (int vector = 0; vector < kFirstTuning; ++vector)
    stream << kVectorLabels[vector] << selected(vector) << "\n";
  stream << "  DSBA_NEU_BUTTON = " << DSBA_NEU_BUTTON << "\n"
         << "  DSBA_GM_BUTTON = " << DSBA_GM_BUTTON << "\n"
         << "  DSBA_ILL_BUTTON = " << DSBA_ILL_BUTTON << "\n";
  for (int vector = kFirstTuning; vector < kFirstPreference; ++vector)
    stream << kVectorLabels[vector] << selected(vector) << "\n";
  stream << "  DSBA_PAX_RATIO = " << DSBA_PAX_RATIO << "\n"
         << "  DSBA_PAX_SIZE  = " << DSBA_PAX_SIZE << "\n"
         << "  SRA_GRAY_POINT = " << SRA_GRAY_POINT << "\n"
         << "  DSBA_NUM_SETS  = " << DSBA_NUM_SETS << "\n"
         << "  M_SELECTED_SET = " << M_SELECTED_SET << "\n";
  for (int vector = kFirstPreference; vector < kVectors; ++vector)
    stream << kVectorLabels[vector] << selected(vector) << "\n";
  for (int vector = 0; vector < kVectors; ++vector) {
    stream << kVectorLabels[vector];
    printValues(stream, vectors[static_cast<std::size_t>(vector)]);
    stream << "\n";
  }
  stream << "  NUM_FORWARDLUT = " << NUM_FORWARDLUT << "\n  FORWARDLUT[] = ";
  // The table's values are written only in a detailed dump; otherwise a fixed text stands in for
  // them, even when the table is empty.
  if (!OrvDump::isDetailed()) return stream << orvNotDumpedText() << "\n";
  if (FORWARDLUT.empty()) return stream << "NULL\n";
  // Starts a new indented row at entries 0, 16, 32 and so on.
  for (std::size_t i = 0; i < FORWARDLUT.size(); ++i)
    stream << (i % 16 == 0 ? "\n    " : " ") << FORWARDLUT[i];
  return stream << "\n";
}
