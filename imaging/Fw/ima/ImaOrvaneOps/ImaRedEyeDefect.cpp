/*
 * Converts defect records and lists of them to text and back. One visiting function fixes the
 * order of the fields, and either a writer or a reader is passed through it, so both directions
 * stay in step. The list functions wrap the record operators in brackets and commas, and a list
 * being read is gathered apart and handed over at the end.
 */
#include "ImaRedEyeDefect.h"

#include <ios>
#include <limits>
#include <string>

namespace ima_red_eye_defect {

// Every field in the order of the text form, each with its label.
template <class Visit>
void eachField(ImaRedEyeDefect &d, Visit &&visit) {
  // This order is the text format: the reader goes by position, so a field inserted or moved here
  // shifts the values in text already saved. It differs from the order of declaration;
  // faceVerifier, for one, comes earlier here.
  visit("x_center", d.x_center);
  visit("y_center", d.y_center);
  visit("x_size", d.x_size);
  visit("y_size", d.y_size);
  visit("Y_defect", d.Y_defect);
  visit("H_defect", d.H_defect);
  visit("Sat_defect", d.Sat_defect);
  visit("Y_skin", d.Y_skin);
  visit("H_skin", d.H_skin);
  visit("Sat_skin", d.Sat_skin);
  visit("interEyeDistance", d.interEyeDistance);
  visit("defectType", d.defectType);
  visit("whichCandidate", d.whichCandidate);
  visit("Y_sigma", d.Y_sigma);
  visit("H_sigma", d.H_sigma);
  visit("Sat_sigma", d.Sat_sigma);
  visit("DefectSize", d.DefectSize);
  visit("FacePrescale", d.FacePrescale);
  visit("whichGrowMethod", d.whichGrowMethod);
  visit("faceVerifier", d.faceVerifier);
  visit("sFaceVerifier", d.sFaceVerifier);
  visit("indicatorAverageDefectSize", d.indicatorAverageDefectSize);
  visit("indicatorSizeScore", d.indicatorSizeScore);
  visit("indicatorYScore", d.indicatorYScore);
  visit("indicatorHScore", d.indicatorHScore);
  visit("indicatorSatScore", d.indicatorSatScore);
  visit("indicatorFitScore", d.indicatorFitScore);
  visit("indicatorScore", d.indicatorScore);
  visit("IrisStats", d.irisStats);
  visit("IrisColorDist", d.IrisColorDist);
  visit("IrisColorP", d.IrisColorP);
  visit("IrisMinScoreP", d.IrisMinScoreP);
  visit("IrisRatioP", d.IrisRatioP);
  visit("IrisTotalProb", d.IrisTotalProb);
  visit("IrisEuclideanDistace", d.IrisEuclideanDistace);
  visit("CandidateNumber", d.CandidateNumber);
  visit("DefectScore", d.DefectScore);
  visit("ResultsScore", d.ResultsScore);
  visit("Region", d.Region);
}

struct Writer {
  std::ostream &stream;
  template <class T>
  void operator()(const char *label, const T &value) {
    stream << "\t\t" << label << " = " << value << "\n";
  }
  void operator()(const char *label, const std::int16_t &value) {
    stream << "\t\t" << label << " = " << static_cast<std::int32_t>(value) << "\n";
  }
};

struct Reader {
  std::istream &stream;
  template <class T>
  void operator()(const char *, T &value) {
    std::string label, equals;
    // Splits "x_center = 120" at the blanks into label, sign and value, so a label must hold no
    // blank. The label is not compared. Once the stream has failed, the remaining extractions do
    // nothing.
    stream >> label >> equals >> value;
  }
};

}  // namespace ima_red_eye_defect

std::ostream &operator<<(std::ostream &stream, const ImaRedEyeDefect &defect) {
  // Enough digits that a saved graph corrects the same pixels again.
  const std::streamsize precision = stream.precision(std::numeric_limits<double>::max_digits10);
  stream << "\n";
  // The cast only lets the shared field list accept the record; Writer takes its values as const
  // and changes none.
  ima_red_eye_defect::eachField(const_cast<ImaRedEyeDefect &>(defect), ima_red_eye_defect::Writer{stream});
  stream.precision(precision);
  return stream;
}

std::istream &operator>>(std::istream &stream, ImaRedEyeDefect &defect) {
  ima_red_eye_defect::eachField(defect, ima_red_eye_defect::Reader{stream});
  if (defect.defectType < ImaRedEyeDefect::kFirstOfPair || defect.defectType > ImaRedEyeDefect::kSingle)
    defect.defectType = ImaRedEyeDefect::kUnknown;
  return stream;
}

void writeAttributeValue(std::ostream &stream, const ImaRedEyeDefectList &value) {
  stream << "[";
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (i != 0) stream << ",";
    stream << value[i];
  }
  stream << "]";
}

void readAttributeValue(std::istream &stream, ImaRedEyeDefectList &value) {
  value.clear();
  char c = 0;
  if (!(stream >> c) || c != '[') return;
  // peek skips no blanks, so only "[]" exactly as the writer forms it is taken here.
  if (stream.peek() == ']') {
    stream.get();
    return;
  }
  ImaRedEyeDefectList read;
  do {
    ImaRedEyeDefect defect;
    stream >> defect;
    // A record that fails to read leaves here before the swap, so value stays empty instead of
    // holding part of the list.
    if (!stream) return;
    read.push_back(defect);
  } while (stream >> c && c == ',');
  value.swap(read);
}
