#include "trainRedeyeFiles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RE_ClusterModel.h"
#include "RE_Parameters.h"
#include "RE_Vector.h"
#include "clusterFit.h"
#include "redeyePortrait.h"
#include "redeyeSamples.h"
#include "writeRedeyeFiles.h"

namespace train_redeye_files {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 20240613u;
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPictures = 200;
// The verifier threshold of the first pass: low enough that no pair is
// refused for its verifier score, so the scores of pairs in both eye
// orders and of wrong pairs can be seen.
constexpr double kOpenVerifierThreshold = -1.0e6;

bool writeText(const fs::path &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string readText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool replaceLine(std::string &text, const std::string &from, const std::string &to) {
  const std::size_t at = text.find("\n" + from + "\n");
  if (at == std::string::npos) return false;
  text.replace(at + 1, from.size(), to);
  return true;
}

// The line of the key, whatever its value, to `key value`.
bool replaceKey(std::string &text, const std::string &key, double value) {
  const std::size_t at = text.find("\n" + key + " ");
  if (at == std::string::npos) return false;
  const std::size_t end = text.find('\n', at + 1);
  if (end == std::string::npos) return false;
  text.replace(at + 1, end - at - 1, key + " " + trainedNumberText(value));
  return true;
}

constexpr const char *kVerifierKey = "MinFaceDetectorScore";

// A scratch AREA folder: the authored files, the verifier's tables, and
// the parameter file in training mode (cluster keys skipped, every
// discriminant 1, the verifier on and no LVQ data).
class ScratchArea {
 public:
  explicit ScratchArea(const fs::path &root) : root_(root) {}
  ~ScratchArea() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The scratch folder with the verifier threshold `verifierThreshold`.
  std::string make(const fs::path &area, const fs::path &faceData, double verifierThreshold) {
    std::error_code ec;
    fs::remove_all(root_, ec);
    fs::create_directories(root_ / "redeye", ec);
    for (const char *name : {"skinColor.txt", "redEyeColor.txt", "eyeTemplate.tif"})
      fs::copy_file(area / "redeye" / name, root_ / "redeye" / name, ec);
    fs::copy(faceData / "S2", root_ / "redeye" / "S2", fs::copy_options::recursive, ec);
    if (ec) return "can't copy the face verifier's tables from " + (faceData / "S2").string();
    std::string text = readText(area / kRedeyeParameterFile);
    if (!replaceLine(text, "Training 0", "Training 1") || !replaceLine(text, "CombinedTraining 0", "CombinedTraining 1"))
      return "the parameter file has no training lines";
    if (!replaceKey(text, kVerifierKey, verifierThreshold)) return "the parameter file has no verifier threshold";
    if (!writeText(root_ / kRedeyeParameterFile, text)) return "can't write " + root_.string();
    return std::string();
  }
  fs::path parameterFile() const { return root_ / kRedeyeParameterFile; }
  const fs::path &root() const { return root_; }

 private:
  fs::path root_;
};

// The discriminant the engine would compute with the written pair models.
struct PairModels {
  RE_ClusterModel yes, no;
  bool read(const std::string &yesText, const std::string &noText) {
    std::istringstream a(yesText), b(noText);
    yes.read(a);
    no.read(b);
    return true;
  }
  double discriminant(const RedeyeFeatures &f) const {
    RE_Vector v;
    v.lower = 0;
    v.upper = static_cast<std::int32_t>(f.size());
    if (v.Allocate() != 0) return 0.0;
    v[0] = 0.0;
    for (std::size_t i = 0; i < f.size(); ++i) v[static_cast<std::int32_t>(i) + 1] = f[i];
    return (std::tanh(0.01 * (yes.score(v) - no.score(v))) + 1.0) / 2.0;
  }
};

std::string lvqArray(const std::string &name, const std::vector<double> &values) {
  std::string text = "ARRAY " + name + " = 1 " + std::to_string(values.size()) + " 1 1 1 1 ATTRIBUTES 0 0 VALUES";
  for (double v : values) text += " " + trainedNumberText(v);
  return text + "\n";
}

using Point = std::vector<double>;

// k prototypes of a class by a few rounds of k-means in normalised units,
// started at the extremes of the verifier's score.
std::vector<Point> prototypes(std::vector<Point> points, std::size_t k) {
  std::stable_sort(points.begin(), points.end(), [](const Point &a, const Point &b) { return a[1] < b[1]; });
  std::vector<Point> centres;
  for (std::size_t i = 0; i < k; ++i) centres.push_back(points[(points.size() - 1) * i / std::max<std::size_t>(1, k - 1)]);
  for (int round = 0; round < 20; ++round) {
    std::vector<Point> sums(k, Point(points[0].size(), 0.0));
    std::vector<int> counts(k, 0);
    for (const Point &p : points) {
      std::size_t best = 0;
      double bestDistance = 1e300;
      for (std::size_t c = 0; c < k; ++c) {
        double d = 0.0;
        for (std::size_t i = 0; i < p.size(); ++i) d += (p[i] - centres[c][i]) * (p[i] - centres[c][i]);
        if (d < bestDistance) bestDistance = d, best = c;
      }
      for (std::size_t i = 0; i < p.size(); ++i) sums[best][i] += p[i];
      ++counts[best];
    }
    for (std::size_t c = 0; c < k; ++c)
      if (counts[c] > 0)
        for (std::size_t i = 0; i < sums[c].size(); ++i) centres[c][i] = sums[c][i] / counts[c];
  }
  return centres;
}

// Prototypes over (pair discriminant, verifier score): the true pairs
// first, the others second. Without any false pair the second set lies
// below the verifier's threshold.
std::string lvqText(const std::vector<RedeyePairSample> &results, const PairModels &models, double minVerifier) {
  std::vector<Point> yes, no;
  for (const RedeyePairSample &s : results) (s.yes ? yes : no).push_back({models.discriminant(s.features), s.faceVerifier});
  if (yes.empty()) yes.push_back({1.0, -minVerifier});
  if (no.empty()) no.push_back({0.0, 2.0 * minVerifier});
  Point mean(2, 0.0), sigma(2, 0.0);
  std::vector<const Point *> all;
  for (const auto *set : {&yes, &no})
    for (const Point &p : *set) all.push_back(&p);
  for (int i = 0; i < 2; ++i) {
    for (const Point *p : all) mean[i] += (*p)[i] / all.size();
    for (const Point *p : all) sigma[i] += ((*p)[i] - mean[i]) * ((*p)[i] - mean[i]) / all.size();
    sigma[i] = sigma[i] > 1e-12 ? std::sqrt(sigma[i]) : 1.0;
  }
  const auto normalised = [&](std::vector<Point> set) {
    for (Point &p : set)
      for (int i = 0; i < 2; ++i) p[i] = (p[i] - mean[i]) / sigma[i];
    return set;
  };
  const std::size_t n = std::min<std::size_t>({3, yes.size(), no.size()});
  const std::vector<Point> first = prototypes(normalised(yes), n), second = prototypes(normalised(no), n);
  std::string text = std::to_string(n) + "\n";
  text += lvqArray("offset", mean) + lvqArray("scale", sigma) + lvqArray("minimum", {0.0, 0.0}) +
          lvqArray("maximum", {0.0, 0.0}) + lvqArray("classes", {1.0, 2.0});
  for (std::size_t i = 0; i < n; ++i) text += lvqArray("face" + std::to_string(i + 1), first[i]);
  for (std::size_t i = 0; i < n; ++i) text += lvqArray("other" + std::to_string(i + 1), second[i]);
  return text;
}

// The training pictures: single and double portraits with red eyes, some
// beside red distractors; faces with dark pupils beside red spots, red
// earrings or red objects; red objects without a face; red dots on
// skin-coloured cloth. The distractors give the wrong pairs the "Non"
// models and the LVQ data learn from.
bool collectAll(const RE_Parameters &p, RedeyeSamples &samples, RedeyeTrainingReport &report) {
  RedeyeRandom random(kSeed);
  for (int i = 0; i < kPictures; ++i) {
    const int kind = i % 10;
    std::unique_ptr<JImage16> picture;
    std::vector<RedeyeEyes> truth;
    if (kind == 5) {
      picture = renderRedObjects(kWidth, kHeight, random);
    } else if (kind == 9) {
      picture = renderRedSkinTexture(kWidth, kHeight, random);
    } else {
      std::vector<RedeyeFace> faces;
      if (kind == 4) {
        RedeyeFace a = randomFace(kWidth / 2, kHeight, random, true), b = randomFace(kWidth / 2, kHeight, random, true);
        b.centerX += kWidth / 2.0;
        faces = {a, b};
      } else {
        faces = {randomFace(kWidth, kHeight, random, kind != 3 && kind != 7 && kind != 8)};
        RedeyeFace &face = faces[0];
        const int turn = i / 10;
        if (kind == 3) face.blotches = 4;
        if (kind == 6) {
          if (turn % 3 == 0) face.eyeSideSpots = true;
          if (turn % 3 == 1) face.earrings = true;
          if (turn % 3 == 2) face.redNearby = 3;
        }
        if (kind == 7) face.eyeSideSpots = true;
        if (kind == 8) face.earrings = true, face.redNearby = 3;
      }
      picture = renderPortrait(kWidth, kHeight, faces, random, &truth);
    }
    if (picture == nullptr || !collectRedeyeSamples(p, *picture, truth, samples)) return false;
    ++report.pictures;
  }
  return true;
}

// The verifier threshold that parts the winning pairs on both pupils in
// the verifier's eye order from the others (the same pupils the other way
// round, wrong pairs): halfway between the lowest tenth of the first and
// the highest tenth of the second. Without both kinds, `fallback`.
double verifierThreshold(const std::vector<RedeyePairSample> &results, double fallback) {
  std::vector<double> ordered, other;
  for (const RedeyePairSample &s : results) (s.ordered ? ordered : other).push_back(s.faceVerifier);
  if (ordered.empty() || other.empty()) return fallback;
  std::sort(ordered.begin(), ordered.end());
  std::sort(other.begin(), other.end());
  const double low = ordered[ordered.size() / 10], high = other[other.size() - 1 - other.size() / 10];
  return 0.5 * (low + high);
}

}  // namespace train_redeye_files

std::string trainRedeyeFiles(const std::string &areaFolder, const std::string &faceDataDir,
                             RedeyeTrainingReport *report) {
  namespace tr = train_redeye_files;
  namespace fs = std::filesystem;
  const fs::path area(areaFolder);
  tr::ScratchArea scratch(area / "redeye" / "training");
  RedeyeTrainingReport local;
  RedeyeTrainingReport &r = report != nullptr ? *report : local;
  // First the verifier's scores with nothing refused, then the samples with
  // the threshold they give.
  RedeyeSamples open;
  double threshold = 0.0;
  {
    if (std::string error = scratch.make(area, faceDataDir, tr::kOpenVerifierThreshold); !error.empty()) return error;
    RE_Parameters p;
    if (const char *error = p.Initialize(scratch.parameterFile().string().c_str(), 1, scratch.root().string().c_str()))
      return std::string("training set: ") + error;
    RedeyeTrainingReport first;
    if (!tr::collectAll(p, open, first)) return "the engine failed on a training picture";
    threshold = tr::verifierThreshold(open.results, p.MinFaceDetectorScore);
  }
  if (std::string error = scratch.make(area, faceDataDir, threshold); !error.empty()) return error;
  RE_Parameters p;
  if (const char *error = p.Initialize(scratch.parameterFile().string().c_str(), 1, scratch.root().string().c_str()))
    return std::string("training set: ") + error;
  r.verifierThreshold = threshold;

  RedeyeSamples samples;
  if (!tr::collectAll(p, samples, r)) return "the engine failed on a training picture";
  // The pair models judge pairs before the verifier does, so their wrong
  // pairs (and those pairs' candidates) are the first run's winners, which
  // no verifier score refused: several times more of them than the
  // threshold lets through.
  samples.pair.no = open.pair.no;
  samples.defect2.no = open.defect2.no;
  std::string parameters = tr::readText(area / kRedeyeParameterFile);
  if (!tr::replaceKey(parameters, tr::kVerifierKey, threshold) ||
      !tr::writeText(area / kRedeyeParameterFile, parameters))
    return "can't write the verifier threshold into " + (area / kRedeyeParameterFile).string();
  const auto count = [](const RedeyeClassSamples &s, int *into) {
    into[0] = static_cast<int>(s.yes.size());
    into[1] = static_cast<int>(s.no.size());
  };
  count(samples.face, r.faces);
  count(samples.defect1, r.defects1);
  count(samples.defect2, r.defects2);
  count(samples.pair, r.pairs);

  const fs::path clusters = area / "redeye" / "clusters";
  std::error_code ec;
  fs::create_directories(clusters, ec);
  struct Model {
    const char *stem;
    const RedeyeClassSamples *samples;
    std::size_t dimension;
  };
  RedeyeClassSamples results;
  for (const RedeyePairSample &s : samples.results)
    (s.yes ? results.yes : results.no).push_back({s.score, s.faceVerifier});
  const Model models[] = {{"FaceClusters", &samples.face, 6},        {"DefectClusters1", &samples.defect1, 10},
                          {"DefectClusters2", &samples.defect2, 14}, {"PairClusters", &samples.pair, 21},
                          {"ResultsClusters", &results, 2}};
  std::string pairYes, pairNo;
  for (const Model &m : models) {
    const FeatureNormaliser normaliser = normaliserOf(m.samples->yes, m.samples->no, m.dimension);
    const std::string yes = clusterFileText(m.samples->yes, normaliser, 3);
    const std::string no = clusterFileText(m.samples->no, normaliser, 3);
    if (!tr::writeText(clusters / (std::string(m.stem) + ".txt"), yes) ||
        !tr::writeText(clusters / ("Non" + std::string(m.stem) + ".txt"), no))
      return "can't write into " + clusters.string();
    if (std::string(m.stem) == "PairClusters") pairYes = yes, pairNo = no;
  }
  tr::PairModels pairModels;
  pairModels.read(pairYes, pairNo);
  if (!tr::writeText(area / "redeye" / "lvq.txt", tr::lvqText(samples.results, pairModels, p.MinFaceDetectorScore)))
    return "can't write the LVQ data";
  return std::string();
}
