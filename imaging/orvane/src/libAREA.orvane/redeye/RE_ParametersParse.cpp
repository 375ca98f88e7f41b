// The red-eye parameter file: white-space-separated tokens, a key followed
// by its value or values, comments between "/*" and "*/" tokens where a key
// is expected, and file-name values that load their data files at once.
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "DroskFileInputStream.h"
#include "DroskPlatform.h"
#include "RE_LVQData.h"
#include "RE_Parameters.h"
#include "droskPathInside.h"

namespace re_parameters_parse {

// Fills the RE_Parameters members from a parameter file by table lookup, and loads the LVQ data in
// a separate step. parse holds the whole text in memory, walks it with one forward cursor, finds
// each key in kKeys and lets its Kind decide how many value tokens are consumed and which type the
// member's untyped address is cast to. Values are stored as they are read, so an earlier key can
// affect a later one, and an error leaves the earlier values in place. Both entry points return
// null for success and a message otherwise; readLVQData uses members that parse fills, so it comes
// second.
enum class Kind { I16, I32, Real, Flag, Real2, Real3, Crosshair, Mmx, ForceMark, Centroid, Ignored, Text, Cluster, Color };

// One row of the key table. member gives the address as void *, so the compiler cannot check it
// against kind: a row whose kind does not fit the member's real type would make parse write
// through the wrong pointer type.
struct Key {
  const char *name;
  Kind kind;
  void *(*member)(RE_Parameters &);
  const char *fileError;  // cluster and colour keys
};

// The member's own name, turned into a string, is the key in the file, so renaming a member also
// changes the file format.
#define RE_KEY(field, kind) {#field, Kind::kind, [](RE_Parameters &p) -> void * { return &p.field; }, nullptr}
// Appends FileName to the key only: the member SkinColor is set by the key SkinColorFileName.
#define RE_FILE_KEY(field, kind, error) \
  {#field "FileName", Kind::kind, [](RE_Parameters &p) -> void * { return &p.field; }, error}

// ForceMarkDefect and Write_RE_Dat are written out in full because their keys differ from their
// member names. TemplateFileName and LVQDataFileName are plain Text keys, since there the member
// itself holds the name and nothing is loaded during the parse.
constexpr Key kKeys[] = {
    RE_KEY(TmpDirName, Text), RE_KEY(Training, I16), RE_KEY(CombinedTraining, I16), RE_KEY(Verbose, I16),
    RE_KEY(Debug, I16),
    {"ForceMarkDefect", Kind::ForceMark, [](RE_Parameters &p) -> void * { return &p.bForceMarkDefect; }, nullptr},
    RE_KEY(CrosshairDefinition, Crosshair), RE_KEY(UseMMX, Mmx),
    {"Write_RE_Dat", Kind::I16, [](RE_Parameters &p) -> void * { return &p.Write_RE_Data; }, nullptr},
    RE_KEY(OrientationUnknown, I16), RE_KEY(MaxValue, I16), RE_KEY(L_scale, Real), RE_KEY(S_scale, Real),
    RE_KEY(T_scale, Real), RE_KEY(MinPeakPixels, Real), RE_KEY(MaxNoPeaks, I32), RE_KEY(MinNoPixels, I32),
    RE_KEY(MaxNoRegions, I32), RE_KEY(MaxNoLabels, I32), RE_FILE_KEY(SkinColor, Color, "Can't read SkinColor (-4)"),
    RE_KEY(MaxSkinRegions, I16), RE_KEY(MaxBestSkinRegions, I16), RE_KEY(FaceHoles, I16), RE_KEY(Merge, I16),
    RE_KEY(MinMergeFraction, Real), RE_KEY(MaxMergeColorDistance, Real), RE_KEY(Split, I16), RE_KEY(W_split, I16),
    RE_KEY(Margin, Real), RE_KEY(Boundary, I16), RE_KEY(EllipseRadius, Real), RE_KEY(MaxAreaFraction, Real),
    RE_KEY(MinAreaFraction, Real), RE_KEY(MaxPrescale, Real), RE_KEY(MinPrescale, Real),
    RE_KEY(FaceWidthEyeDistanceRatio, Real), RE_KEY(AimEyeDistance, Real),
    RE_FILE_KEY(REColor, Color, "Can't read REColor (-3)"), RE_KEY(MaxCandidates, I16), RE_KEY(W_close, I16),
    RE_KEY(W_open, I16), RE_KEY(W_peak, I16), RE_KEY(GlintRadius, I16), RE_KEY(MaxBestCandidates, I32),
    RE_KEY(GrowRatio, Real), RE_KEY(TemplateFileName, Text), RE_KEY(TemplateDir, Text),
    RE_KEY(TemplateMaxValue, I16), RE_KEY(MakeTemplates, I16), RE_KEY(NoZones, I16), RE_KEY(LookAround, I16),
    RE_KEY(SStep, Real), RE_KEY(MaxTilt, Real), RE_KEY(TStep, Real), RE_KEY(TemplateEyeDistance, Real),
    RE_KEY(Gamma, Real), RE_KEY(MaxPairs, I32), RE_KEY(UseAltSegmentation, I16), RE_KEY(UseBothMaps, I16),
    RE_KEY(AltSegBoundary, I16), RE_KEY(MaxAltSkinCandidates, I32), RE_KEY(SearchStrategy, I16),
    RE_KEY(Y_delta, Real), RE_KEY(H_delta, Real), RE_KEY(S_delta, Real), RE_KEY(SizeToPupil, Real),
    RE_KEY(MinEyeDistance, Real), RE_FILE_KEY(FaceClusters, Cluster, "Can't read FaceClusters (-7)"),
    RE_FILE_KEY(DefectClusters1, Cluster, "Can't read DefectClusters1 (-9)"),
    RE_FILE_KEY(DefectClusters2, Cluster, "Can't read DefectClusters2 (-10)"),
    RE_FILE_KEY(PairClusters, Cluster, "Can't read PairClusters (-11)"),
    RE_FILE_KEY(ResultsClusters, Cluster, "Can't read ResultsClusters (-12)"),
    RE_FILE_KEY(NonFaceClusters, Cluster, "Can't read NonFaceClusters (-13)"),
    RE_FILE_KEY(NonDefectClusters1, Cluster, "Can't read NonDefectClusters1 (-9)"),
    RE_FILE_KEY(NonDefectClusters2, Cluster, "Can't read NonDefectClusters2 (-10)"),
    RE_FILE_KEY(NonPairClusters, Cluster, "Can't read NonPairClusters (-11)"),
    RE_FILE_KEY(NonResultsClusters, Cluster, "Can't read NonResultsClusters (-12)"),
    RE_KEY(MinFaceDiscriminant, Real), RE_KEY(MinDefectDiscriminant1, Real), RE_KEY(MinDefectDiscriminant2, Real),
    RE_KEY(MinPairDiscriminant, Real), RE_KEY(MinResultsDiscriminant, Real), RE_KEY(nPeak, Real2),
    RE_KEY(nJPF, Real2), RE_KEY(nSat, Real2), RE_KEY(nSize, Real3), RE_KEY(nAspectRatio, Real2), RE_KEY(nFit, Real2),
    RE_KEY(nSigma, Real3), RE_KEY(nCorr, Real2), RE_KEY(nZCorr, Real2), RE_KEY(nSeparation, Real3),
    RE_KEY(nSizeToPupil, Real3), RE_KEY(nConSize, Real2), RE_KEY(nConColor, Real2), RE_KEY(nConSigma, Real2),
    RE_KEY(ApplyFaceDetector, Ignored), RE_KEY(MinFaceDetectorScore, Real), RE_KEY(LVQDataFileName, Text),
    RE_KEY(FDTrainingDataDir, Text), RE_KEY(MinLVQDistanceRatio, Real), RE_KEY(FaceVerifierType, I16),
    RE_KEY(NumPairsVer, I32), RE_KEY(CorrectGrowRatio, Real), RE_KEY(CorrectionSizeRatio, Real),
    RE_KEY(DefectCloseWidth, Real), RE_KEY(DefectDilateWidth, Real), RE_KEY(DefectBlendWidth, Real),
    RE_KEY(Y_aim, Real), RE_KEY(H_aim, Real), RE_KEY(S_aim, Real), RE_KEY(Regrain, Real),
    RE_KEY(Corr_underGrow, Flag), RE_KEY(Corr_blend, Flag), RE_KEY(Corr_neutralRecolor, Flag),
    RE_KEY(Corr_centroidMethod, Centroid), RE_KEY(Corr_codeValuesPerStop, I16), RE_KEY(Corr_CVShift, I16),
    RE_KEY(Corr_ShiftStops, Real), RE_KEY(Corr_ScaleFactor, Real), RE_KEY(Corr_lowGrowRatio, Real),
    RE_KEY(Corr_highGrowRatio, Real), RE_KEY(Corr_growError, I32), RE_KEY(Iris_mode, I32),
    RE_KEY(Iris_minIDD, I32), RE_KEY(Iris_edgeThreshold, I32), RE_KEY(Iris_colorOffset, Real),
    RE_KEY(Iris_colorDelta, Real), RE_KEY(Iris_std1Offset, I32), RE_KEY(Iris_std1Delta, I32),
    RE_KEY(Iris_minimumEdgePortion, Real), RE_KEY(Iris_minimumEdgePixels, I32),
    RE_KEY(Iris_classifySingleCircles, I32), RE_KEY(Iris_pupilCushion, Real), RE_KEY(Iris_drawCircles, I32),
    RE_KEY(Iris_trimPupilProb, Real), RE_KEY(Iris_trimIrisProb, Real), RE_KEY(Iris_promoteToTrimPupil, Real),
    RE_KEY(Iris_promoteToTrimIris, Real), RE_KEY(Iris_inside, Real), RE_KEY(Iris_outside, Real),
    RE_KEY(Iris_updown, Real), RE_KEY(Iris_lowerLimitRadius, Real), RE_KEY(Iris_preventOvergrow, I32),
    RE_KEY(Iris_dataRange, I32), RE_KEY(indSizeMin, Real), RE_KEY(indSizeMax, Real), RE_KEY(indYMin, Real),
    RE_KEY(indYMax, Real), RE_KEY(indHueAim, Real), RE_KEY(indHueMin, Real), RE_KEY(indHueMax, Real),
    RE_KEY(indSatMin, Real), RE_KEY(indSatMax, Real), RE_KEY(indFitMin, Real), RE_KEY(indFitMax, Real),
};

#undef RE_KEY
#undef RE_FILE_KEY

// Exact, case-sensitive match of the whole token. Null is no error to parse: it skips an unknown
// token and then looks up the value after it as a key in its turn.
const Key *findKey(std::string_view token) {
  for (const Key &key : kKeys)
    if (token == key.name) return &key;
  return nullptr;
}

// White-space-separated tokens of the whole file.
class Tokens {
 public:
  // Takes ownership of the text, because the tokens handed out are views into text_ and stay valid
  // only while this object lives.
  explicit Tokens(std::string text) : text_(std::move(text)) {}
  // False at the end of the text.
  bool next(std::string_view &token) {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return false;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
    token = std::string_view(text_).substr(start, pos_ - start);
    return true;
  }

 private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
  std::string text_;
  std::size_t pos_ = 0;
};

// A whole token as a number of the member's type; a sign "+" is allowed as
// the stream allows it. Anything else in the token fails.
template <class T>
bool toNumber(std::string_view token, T &value) {
  // from_chars takes a minus sign but no plus, so one plus is dropped here: "+5" is parsed as "5",
  // while "+-5" keeps its plus and fails.
  if (token.size() > 1 && token[0] == '+' && token[1] != '-') token.remove_prefix(1);
  T parsed{};
  const auto result = std::from_chars(token.data(), token.data() + token.size(), parsed);
  // The error code catches a token without digits or out of range, such as 70000 for a 16-bit
  // member; the end pointer catches leftovers, such as the ".5" of "1.5" for an integer member. In
  // both cases value is left untouched.
  if (result.ec != std::errc() || result.ptr != token.data() + token.size()) return false;
  value = parsed;
  return true;
}

// values must have room for count elements of exactly type T. Elements are stored one by one, so
// if the third of three numbers is bad, the first two are already replaced.
template <class T>
bool readNumbers(Tokens &tokens, T *values, int count) {
  for (int i = 0; i < count; ++i) {
    std::string_view token;
    if (!tokens.next(token) || !toNumber(token, values[i])) return false;
  }
  return true;
}

bool readText(const std::string &path, std::string &text) {
  drosk_platform::File file;
  if (!file.open(path, "rb")) return false;
  char chunk[16384];
  for (std::size_t got; (got = file.read(chunk, sizeof chunk)) > 0;) text.append(chunk, got);
  // A read of 0 bytes ends the loop at the end of the file and on an error alike; only the error
  // indicator tells a complete text from a cut one. An empty file succeeds with an empty text.
  return file.errorIndicator() == 0;
}

}  // namespace re_parameters_parse

const char *RE_Parameters::parse(const char *path) {
  namespace rp = re_parameters_parse;
  if (path == nullptr || path[0] == '\0') return "Can't open parameter file, NULL or empty path";
  std::string text;
  if (!rp::readText(path, text)) return "Can't open parameter file";
  rp::Tokens tokens(std::move(text));
  for (std::string_view token; tokens.next(token);) {
    // The limit holds for tokens in key position and inside comments. Value tokens are fetched
    // further down and do not pass through it.
    if (token.size() > kMaxKeyLength) return "Parameter file token longer than 79 characters";
    if (token.substr(0, 2) == "/*") {
      // The opening token is not examined for its end.
      for (;;) {
        // A comment still open at the end of the file ends the parse as a success.
        if (!tokens.next(token)) return nullptr;
        if (token.size() > kMaxKeyLength) return "Parameter file token longer than 79 characters";
        if (token.size() >= 2 && token.substr(token.size() - 2) == "*/") break;
      }
      continue;
    }
    const rp::Key *key = rp::findKey(token);
    // Training has to stand before the cluster keys in the file to suppress them. Only the key is
    // skipped here; its file name comes round as the next token and is passed over as an unknown
    // key, under the key length limit.
    if (key == nullptr || (key->kind == rp::Kind::Cluster && Training != 0)) continue;
    void *member = key->member(*this);
    const std::string name = key->name;
    const auto numberError = [&] { return keepError("Can't read " + name + " parameter value"); };
    bool ok = true;
    switch (key->kind) {
      case rp::Kind::I16:
        ok = rp::readNumbers(tokens, static_cast<std::int16_t *>(member), 1);
        break;
      case rp::Kind::I32:
        ok = rp::readNumbers(tokens, static_cast<std::int32_t *>(member), 1);
        break;
      case rp::Kind::Real:
        ok = rp::readNumbers(tokens, static_cast<double *>(member), 1);
        break;
      case rp::Kind::Real2:
        ok = rp::readNumbers(tokens, static_cast<double *>(member), 2);
        break;
      case rp::Kind::Real3:
        ok = rp::readNumbers(tokens, static_cast<double *>(member), 3);
        break;
      case rp::Kind::Crosshair:
        // Five consecutive 16-bit values are written from the member's address on, so the member
        // must be laid out as at least that many.
        ok = rp::readNumbers(tokens, static_cast<std::int16_t *>(member), 5);
        break;
      case rp::Kind::Flag: {
        // Read at full width and then reduced to 0 or 1: 256 gives 1, where a plain cast to the
        // 8-bit member would give 0.
        std::int32_t v = 0;
        ok = rp::readNumbers(tokens, &v, 1);
        if (ok) *static_cast<std::uint8_t *>(member) = v != 0 ? 1 : 0;
        break;
      }
      case rp::Kind::Mmx: {
        std::int16_t v = 0;
        ok = rp::readNumbers(tokens, &v, 1);
        // The file can switch MMX off but not force it on: a non-zero value takes effect only if
        // the probe agrees, and with 0 the probe is not called.
        if (ok) UseMMX = v != 0 ? (mmxProbe() ? 1 : 0) : 0;
        break;
      }
      case rp::Kind::ForceMark: {
        std::int16_t v = 0;
        ok = rp::readNumbers(tokens, &v, 1);
        // Values other than 0, 1 and 2 are replaced, not refused: 7 becomes 1.
        if (ok) bForceMarkDefect = (v >= 0 && v <= 2) ? v : 1;
        break;
      }
      case rp::Kind::Centroid: {
        std::int32_t v = 0;
        ok = rp::readNumbers(tokens, &v, 1);
        // Here the fallback is 0, so 7 becomes 0. The range test runs on the 32-bit value, before
        // the narrowing cast could wrap it into range.
        if (ok) Corr_centroidMethod = static_cast<std::int16_t>((v >= 0 && v <= 2) ? v : 0);
        break;
      }
      case rp::Kind::Ignored: {
        // The value must still be consumed and be a valid integer, or the parse stops with an
        // error; the member keeps whatever it held.
        std::int32_t v = 0;
        ok = rp::readNumbers(tokens, &v, 1);
        break;
      }
      case rp::Kind::Text:
      case rp::Kind::Cluster:
      case rp::Kind::Color: {
        if (key->kind == rp::Kind::Text) {
          char *&textMember = *static_cast<char **>(member);
          // The old string is released and the pointer cleared before the new value is checked, so
          // that each error return below leaves a null member and not a dangling one. It also lets
          // a repeated key replace the earlier string without leaking it.
          delete[] textMember;
          textMember = nullptr;
        }
        std::string_view value;
        // The value is a single token, so a file name containing white space cannot be given.
        if (!tokens.next(value) || value.empty()) return numberError();
        // The file's names stay inside the set's root folder (or, without
        // one, relative): a name that leaves it is refused as one that
        // cannot be read.
        const std::optional<std::string> inside =
            droskPathInside(RootDirName != nullptr ? std::string(RootDirName) : std::string(), value);
        if (!inside)
          return key->fileError != nullptr ? key->fileError
                                           : keepError("Can't read " + name +
                                                       " parameter value, a name outside the "
                                                       "parameter folder");
        const std::string &filePath = *inside;
        // Measured on the resolved path, not on the token, so the root folder counts towards the
        // limit.
        if (filePath.size() > kMaxPathLength)
          return keepError("Can't read " + name + " parameter value, longer than 1023 characters");
        if (key->kind == rp::Kind::Text) {
          // The extra byte holds the terminator. RE_Parameters owns the copy, which has to come
          // from new[] to match the delete[] above.
          auto *copy = new (std::nothrow) char[filePath.size() + 1];
          if (copy == nullptr) return keepError("Can't allocate " + name);
          std::memcpy(copy, filePath.c_str(), filePath.size() + 1);
          *static_cast<char **>(member) = copy;
        } else if (key->kind == rp::Kind::Cluster) {
          // systemPath is applied only to open a file; a Text member keeps the unconverted path.
          if (!static_cast<RE_ClusterModel *>(member)->readFile(drosk_platform::systemPath(filePath).c_str()))
            return key->fileError;
        } else if (static_cast<RE_ColorTable *>(member)->Read(drosk_platform::systemPath(filePath).c_str()) == 0) {
          return key->fileError;
        }
        break;
      }
    }
    // Reached with false only by the number kinds; the text and file kinds return their own
    // messages.
    if (!ok) return numberError();
  }
  return nullptr;
}

const char *RE_Parameters::readLVQData() {
  // Without the face detector, or in combined training, no LVQ data is needed and this counts as
  // success.
  if (ApplyFaceDetector == 0 || CombinedTraining != 0) return nullptr;
  if (LVQDataFileName == nullptr || LVQDataFileName[0] == '\0') return "LVQDataFileName is empty (-20)";
  drosk_platform::FileInputStream in(LVQDataFileName);
  if (!in.is_open()) return "Can't open LVQDataFileName file (-20)";
  // Earlier data is dropped only once the new file is open, so a missing file leaves it in place.
  // The pointer is cleared at once so that it never refers to the deleted object while the new one
  // is being built.
  delete lvqData;
  lvqData = nullptr;
  try {
    // nothrow covers only the allocation; an exception from the constructor is caught below and
    // ends in the same null check.
    lvqData = new (std::nothrow) RE_LVQData();
  } catch (...) {
    lvqData = nullptr;
  }
  if (lvqData == nullptr) return "Can't allocate LVQ data for face verification";
  // If the read fails, the new object stays in lvqData, so a non-null pointer does not prove that
  // data was loaded; the returned message does tell.
  const bool read = lvqData->read(in);
  return read ? nullptr : "Can't read LVQ data file";
}
