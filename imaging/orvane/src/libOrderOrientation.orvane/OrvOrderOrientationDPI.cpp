/*
 * Turns a name and value text into the 408-byte parameter record, and copies that record to and
 * from raw bytes. readAscii fills a local copy line by line, checks that no used name is absent
 * and that the limits are in order, mixes the table entries and only then assigns params, so a
 * refused text leaves the object's record as it was. The path constructor runs the same reader and
 * keeps its result as the status, while the byte functions bypass the text checks and copy the
 * record as it is.
 */
#include "OrvOrderOrientationDPI.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_order_orientation_dpi {

const char *const kOrvOrderOrientationDPIFile = "src\\libOrderOrientation.orvane\\OrvOrderOrientationDPI";
const char *const kReadAscii = "OrvOrderOrientationDPI::readAscii";

// The tables' two operand names ("rmprb" + i and "rprbpl" + i for R[i]).
struct TableNames {
  // first becomes Xm and second Xp in mixedEntry. size counts entry 0, which has no operands, so
  // the text supplies numbers 1 to size - 1: 29 pairs over the five tables.
  const char *first;
  const char *second;
  int size;
};
// The rows stand in the order R, G, B, SM, UG that tableOf indexes, and each size equals the
// length of that array in OrvOrderOrientationTables. A change to one must be made in all three
// places, or entries land in the wrong table or past its end.
const TableNames kTables[] = {{"rmprb", "rprbpl", 8}, {"gmprb", "gprbpl", 4}, {"bmprb", "bprbpl", 2},
                              {"smmprb", "smprbpl", 11}, {"ugmprb", "ugprbpl", 9}};

// Names a text may carry without effect. They are written in lower case because the reader folds a
// name before comparing it.
const char *const kUnused[] = {"t_rdmgw_x", "t_grylw_x", "t_bw_x", "t_blui_a", "t_xgp", "t_act_a",
                               "t_gdelsl_a", "t_ax", "t_an", "b_rdmgw_x", "b_grylw_x", "b_bw_x",
                               "b_blui_a", "b_xgp", "b_act_a", "b_gdelsl_a", "b_ax", "b_an"};

// The names that set a field of the record directly.
std::map<std::string, double *> directNames(OrvOrderOrientationParams &p) {
  // The keys are in lower case to match the folded names. The map holds pointers into p, so it
  // must not outlive the record it was built from.
  OrvOrderOrientationThresholds &t = p.thresholds;
  return {{"prior", &p.prior},           {"upperproblimit", &p.upperProbLimit}, {"lowerproblimit", &p.lowerProbLimit},
          {"rmwxt_thresh_0", &t.rmwxt[0]}, {"rmwxt_thresh_1", &t.rmwxt[1]},   {"rmwxt_thresh_2", &t.rmwxt[2]},
          {"gywxt_thresh_0", &t.gywxt[0]}, {"gywxt_thresh_1", &t.gywxt[1]},   {"bwxt_thresh", &t.bwxt},
          {"biat_thresh", &t.biat},        {"gllim_thresh", &t.gllim},        {"smlt_thresh_0", &t.smlt[0]},
          {"smlt_thresh_1", &t.smlt[1]},   {"smtd_thresh_0", &t.smtd[0]},     {"smtd_thresh_1", &t.smtd[1]},
          {"uglt_thresh", &t.uglt},        {"ugtd_thresh", &t.ugtd}};
}

double *tableOf(OrvOrderOrientationParams &p, int table) {
  double *const tables[] = {p.tables.R, p.tables.G, p.tables.B, p.tables.SM, p.tables.UG};
  return tables[table];
}

}  // namespace orv_order_orientation_dpi

using orv_order_orientation_dpi::kOrvOrderOrientationDPIFile;

// The parentheses value-initialise the record, so its doubles are zero until a byte image or a
// text is loaded.
OrvOrderOrientationDPI::OrvOrderOrientationDPI() : params() {}
OrvOrderOrientationDPI::OrvOrderOrientationDPI(const std::string &path) : params() { setStatus(readAscii(path)); }
OrvOrderOrientationDPI::OrvOrderOrientationDPI(const OrvOrderOrientationDPI &other)
    : OrvDPI(other), params(other.params) {}
OrvOrderOrientationDPI::~OrvOrderOrientationDPI() = default;

// A weight of 1 gives first unchanged, and a weight of 0 gives 0.5 for any non-zero second. With
// 0.6, 0.8 and 0.5 the result is (0.48 + 0.1) / (0.6 + 0.2) = 0.725.
double OrvOrderOrientationDPI::mixedEntry(double landscape, double first, double second) {
  return (landscape * first + 0.5 * (1.0 - landscape) * second) / (landscape + (1.0 - landscape) * second);
}

OrvErrorPtr OrvOrderOrientationDPI::readAscii(const std::string &path) {
  using namespace orv_order_orientation_dpi;
  return orvGuard({kReadAscii, kOrvOrderOrientationDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, kReadAscii, "Can't open '" + path + "'.", kOrvOrderOrientationDPIFile,
                                        __LINE__);
    // The caller passes its own __LINE__, so the error names the place that refused the text and
    // not this lambda.
    const auto refused = [&](std::int32_t line) {
      return OrvError::createFromString(301, kReadAscii,
                                        "Error during OrvOrderOrientationDPI::readAscii() for DPI " + path,
                                        kOrvOrderOrientationDPIFile, line);
    };
    // The pointers in direct aim at this copy, not at params, which is what keeps a half-read text
    // out of the object.
    OrvOrderOrientationParams read = params;
    std::map<std::string, double *> direct = directNames(read);
    // Every used name with its value once given; the unused ones are only
    // checked to be numbers.
    std::map<std::string, double> operands;
    // Holds 76 names: 17 direct ones, lndscp and 58 table operands. The map is sorted, so with
    // several names absent the error reports the first in alphabetical order.
    std::map<std::string, bool> given;
    for (const auto &entry : direct) given[entry.first] = false;
    given["lndscp"] = false;
    for (const TableNames &table : kTables)
      for (int i = 1; i < table.size; ++i) {
        given[table.first + std::to_string(i)] = false;
        given[table.second + std::to_string(i)] = false;
      }
    std::istringstream stream(text);
    OrvLineReader lines(stream, orvOrderOrientationLines);
    char line[OrvLineReader::kLineBufferSize];
    char name[OrvLineReader::kLineBufferSize];
    char value[OrvLineReader::kLineBufferSize];
    for (;;) {
      const OrvLineReader::Result result = lines.next(line);
      if (result == OrvLineReader::Result::end) break;
      if (result == OrvLineReader::Result::broken)
        return OrvLineReader::readError(path, orvOrderOrientationLines, kOrvOrderOrientationDPIFile, __LINE__);
      if (!OrvLineReader::scanNameValue(line, orvOrderOrientationLines, name, value)) continue;
      // Only ASCII capitals are folded, whatever the locale, so "upperProbLimit" finds the key
      // "upperproblimit".
      for (char *c = name; *c != '\0'; ++c)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
      double number = 0;
      const bool unused = std::find_if(std::begin(kUnused), std::end(kUnused), [&](const char *u) {
                            return std::strcmp(u, name) == 0;
                          }) != std::end(kUnused);
      const auto known = given.find(name);
      if ((known == given.end() && !unused) || std::sscanf(value, "%lf", &number) != 1) return refused(__LINE__);
      // For an unused name known is the end iterator, so the loop must move on before it is
      // dereferenced below.
      if (unused) continue;
      // A repeated name is accepted, and its last value stands.
      known->second = true;
      if (const auto field = direct.find(name); field != direct.end())
        *field->second = number;
      else
        operands[name] = number;
    }
    // Values a file leaves out would feed the decision unset.
    for (const auto &entry : given)
      if (!entry.second)
        return OrvError::createFromString(
            301, kReadAscii,
            "Error during OrvOrderOrientationDPI::readAscii() for DPI " + path + ": no value for '" + entry.first + "'",
            kOrvOrderOrientationDPIFile, __LINE__);
    // Equal limits pass; only a lower limit above the upper one is refused.
    if (read.lowerProbLimit > read.upperProbLimit)
      return OrvError::create(1, kReadAscii, "LowerProbLimit cannot be greater than UpperProbLimit",
                              kOrvOrderOrientationDPIFile, __LINE__);
    // The mixing waits for the whole text because lndscp may stand after the operands it weights.
    // The check above has proved that each operand is there, so these lookups never insert a
    // default zero.
    const double landscape = operands["lndscp"];
    for (int t = 0; t < 5; ++t) {
      double *entries = tableOf(read, t);
      entries[0] = 0.0;
      for (int i = 1; i < kTables[t].size; ++i)
        entries[i] = mixedEntry(landscape, operands[kTables[t].first + std::to_string(i)],
                                operands[kTables[t].second + std::to_string(i)]);
    }
    params = read;
    return orvNoError;
  });
}

std::ostream &OrvOrderOrientationDPI::print(std::ostream &stream) {
  stream << "OrvOrderOrientationDPI " << static_cast<const void *>(this) << " :\n";
  return params.print(stream) << "\n";
}

OrvDPI *OrvOrderOrientationDPI::clone() { return new OrvOrderOrientationDPI(*this); }

OrvErrorPtr OrvOrderOrientationDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvOrderOrientationDPI::copyToBytes", "pBytes parameter is NULL",
                            kOrvOrderOrientationDPIFile, __LINE__);
  // The target must have room for byteSize() bytes, 408 in all.
  std::memcpy(bytes, &params, sizeof params);
  return orvNoError;
}

OrvErrorPtr OrvOrderOrientationDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvOrderOrientationDPI::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvOrderOrientationDPIFile, __LINE__);
  std::memcpy(&params, bytes, sizeof params);
  return orvNoError;
}
