// The convolution kernel objects: the factory's choice of kind, the error
// texts, identity, normalising, the text form both ways (with the size
// limits of text) and the shared full array.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TscBoxKernel.h"
#include "TscError.h"
#include "TscGeneralKernel.h"
#include "TscKernel.h"
#include "TscSeparableKernel.h"

namespace tsc_kernel_test {

using Kernel = ConstDroskSmartPtr<TscKernel>;

// The box test must come first: a box kernel is also a TscSeparableKernel, so the second cast
// would succeed for it and hide the difference.
std::string kindOf(const TscKernel &k) {
  if (dynamic_cast<const TscBoxKernel *>(&k) != nullptr) return "box";
  if (dynamic_cast<const TscSeparableKernel *>(&k) != nullptr) return "separable";
  if (dynamic_cast<const TscGeneralKernel *>(&k) != nullptr) return "general";
  return "?";
}

// Goes through the smart pointer's printer, not the kernel's print, so that an empty pointer gives
// "NULL".
std::string printed(const Kernel &k) {
  std::ostringstream out;
  out << k;
  return out.str();
}

// Copies the coefficients out, because the pointer from getKernel is no longer valid once the
// kernel is normalised or resized.
std::vector<double> fullArray(const TscKernel &k) {
  const double *a = k.getKernel();
  return std::vector<double>(a, a + static_cast<std::size_t>(k.getWidth()) * k.getHeight());
}

// The reason line of a thrown kernel error.
template <class F>
std::string reasonOf(F &&f) {
  try {
    f();
  } catch (const TscError &e) {
    EXPECT_EQ(e.getTypeCode(), 1);
    EXPECT_EQ(e.getTypeName(), "Bad value error.");
    EXPECT_NE(std::string(e.getMessage()).find("\nError Type: Bad value error.\nReason: " + e.getReason()),
              std::string::npos);
    return e.getReason();
  }
  // Matches none of the expected reasons, so a call that does not throw fails the comparison with
  // a readable text.
  return "no error";
}

// One call of makeKernel and the kind it should choose; values holds w x h coefficients, row after
// row.
struct MakeCase {
  const char *name;
  std::int32_t w, h;
  std::vector<double> values;
  double tolerance;
  const char *kind;
};

// Separable is tried before box, so nine equal values with a tolerance become separable. With
// tolerance 0 four ones end as general, although (1, 1) times (1, 1) gives them exactly, while a
// lone 2.5 becomes a box and a lone 0 separable.
TEST(TscKernel, MakeKernelChoosesTheCheapestKindThatReproducesTheValues) {
  const std::vector<MakeCase> cases = {
      {"nine equal values", 3, 3, std::vector<double>(9, 1.0 / 9), 1e-5, "separable"},
      {"all zeros", 3, 3, std::vector<double>(9, 0.0), 1e-5, "separable"},
      {"single off-centre one", 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 1e-5, "separable"},
      {"diagonal does not factorise", 2, 2, {1, 0, 0, 1}, 1e-5, "general"},
      {"1x1 value, no tolerance", 1, 1, {2.5}, 0.0, "box"},
      {"1x1 zero, no tolerance", 1, 1, {0.0}, 0.0, "separable"},
      {"outer product", 3, 2, {1, 2, 1, -2, -4, -2}, 1e-9, "separable"},
      {"constant without tolerance", 2, 2, {1, 1, 1, 1}, 0.0, "general"},
  };
  for (const MakeCase &c : cases) {
    SCOPED_TRACE(c.name);
    const Kernel k = TscKernel::makeKernel(c.w, c.h, c.values.data(), c.tolerance);
    EXPECT_EQ(kindOf(*k), c.kind);
    ASSERT_EQ(k->getWidth(), c.w);
    ASSERT_EQ(k->getHeight(), c.h);
    const std::vector<double> got = fullArray(*k);
    // A kernel made with tolerance 0 may still be off in the last bit, since a box stores square
    // roots: 2.5 comes back as sqrt(2.5) x sqrt(2.5). Hence the small allowance of 1e-15.
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.values[i], c.tolerance > 0 ? c.tolerance : 1e-15) << "coefficient " << i;
  }
}

// The centre value 4 gives sqrt(4) = 2 to both vectors. The row through it, 2, 4, 2, divided by 2
// makes the horizontal vector 1, 2, 1, and the column gives the same vertically.
TEST(TscKernel, FactorisationSplitsThePivotBySquareRoot) {
  const std::vector<double> values = {1, 2, 1, 2, 4, 2, 1, 2, 1};
  const Kernel k = TscKernel::makeKernel(3, 3, values.data(), 1e-9);
  // The cast to a reference throws if another kind was chosen, which fails the test before the
  // vectors are read.
  const auto &s = dynamic_cast<const TscSeparableKernel &>(*k);
  EXPECT_DOUBLE_EQ(s.getHorizontalKernel()[1], 2.0);
  EXPECT_DOUBLE_EQ(s.getVerticalKernel()[1], 2.0);
  EXPECT_DOUBLE_EQ(s.getHorizontalKernel()[0], 1.0);
  EXPECT_DOUBLE_EQ(s.getVerticalKernel()[2], 1.0);
}

// Several calls are wrong in two ways and fix which check wins: a negative size is reported before
// a null array, and a null array before a zero size. A box kernel reports the separable
// constructor's text because it is built through it.
TEST(TscKernel, ConstructionAndFactoryErrorsCarryTheirReasons) {
  const double one = 1.0;
  EXPECT_EQ(reasonOf([] { TscSeparableKernel k(-1, 1, nullptr, nullptr); }), "Kernel size is negative");
  EXPECT_EQ(reasonOf([] { TscSeparableKernel k(0, 1, nullptr, nullptr); }),
            "TscSeparableKernel must be constructed with positive width and height");
  EXPECT_EQ(reasonOf([] { TscBoxKernel k(2, 0, 1.0); }),
            "TscSeparableKernel must be constructed with positive width and height");
  EXPECT_EQ(reasonOf([] { TscGeneralKernel k(1, -2, nullptr); }), "Kernel size is negative");
  EXPECT_EQ(reasonOf([] { TscGeneralKernel k(0, 1, nullptr); }),
            "TscGeneralKernel must be constructed with a non-null kernel");
  EXPECT_EQ(reasonOf([&] { TscGeneralKernel k(0, 1, &one); }),
            "TscGeneralKernel must be constructed with a positive width and height");
  EXPECT_EQ(reasonOf([&] { TscKernel::makeKernel(0, 1, &one, 1e-5); }),
            "The width and height used in TscKernel::makeKernel must be positive");
  EXPECT_EQ(reasonOf([] { TscKernel::makeKernel(1, 1, nullptr, 1e-5); }),
            "Kernel used in TscKernel::makeKernel must not be null");
  EXPECT_EQ(reasonOf([] { delete TscKernel::getObject("tscBoxKernel"); }),
            "Class tscBoxKernel is not implemented in TscKernel::getObject");
}

// The default coefficient is exactly 1.0 in each kind, so a fresh object leaves an image unchanged
// until it is read into.
TEST(TscKernel, GetObjectMakesOneByOneDefaults) {
  for (const char *name : {"TscSeparableKernel", "TscGeneralKernel", "TscBoxKernel"}) {
    const Kernel k(TscKernel::getObject(name));
    EXPECT_EQ(k->getWidth(), 1);
    EXPECT_EQ(k->getHeight(), 1);
    EXPECT_EQ(k->getKernel()[0], 1.0) << name;
    EXPECT_TRUE(k->isIdentity()) << name;
  }
}

// With an even side the centre is the later of the two middle positions: for 4 x 4 it is (2, 2),
// element 10, so a one at (1, 1), element 5, is no identity.
TEST(TscKernel, IdentityNeedsExactlyOneAtTheCentre) {
  std::vector<double> three(9, 0.0);
  three[4] = 1.0;
  std::vector<double> fourOffCentre(16, 0.0);
  fourOffCentre[1 * 4 + 1] = 1.0;
  std::vector<double> four(16, 0.0);
  four[2 * 4 + 2] = 1.0;
  const double nearOne = 1.0000001;
  std::vector<double> withNan = three;
  // NaN compares unequal to 0, so one outside the centre must spoil the identity; a test for
  // "greater or less than 0" would miss it.
  withNan[0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(TscGeneralKernel(1, 1, &three[4]).isIdentity());
  EXPECT_TRUE(TscGeneralKernel(3, 3, three.data()).isIdentity());
  EXPECT_TRUE(TscGeneralKernel(4, 4, four.data()).isIdentity());
  EXPECT_FALSE(TscGeneralKernel(1, 1, &nearOne).isIdentity());
  EXPECT_FALSE(TscGeneralKernel(4, 4, fourOffCentre.data()).isIdentity());
  EXPECT_FALSE(TscGeneralKernel(3, 3, withNan.data()).isIdentity());
}

TEST(TscKernel, NormalizeScalesEachVectorOrTheWholeArray) {
  const double hk[] = {1, 2, 1}, vk[] = {2, 2};
  TscSeparableKernel s(3, 2, hk, vk);
  // Builds the cached array before normalising; without this call the last check on s could not
  // detect a stale one. Element 1 is 2 x 2 = 4.
  EXPECT_EQ(s.getKernel()[1], 4.0);
  s.normalize();
  // Both vectors sum to 4, so the middle 2 and the vertical 2 each become 0.5, and their product
  // is 0.25.
  EXPECT_EQ(s.getHorizontalKernel()[1], 0.5);
  EXPECT_EQ(s.getVerticalKernel()[0], 0.5);
  EXPECT_EQ(s.getKernel()[1], 0.25) << "the cached array is rebuilt after normalising";

  const double g[] = {1, 3, -2, 2};
  TscGeneralKernel general(2, 2, g);
  // The sum is 1 + 3 - 2 + 2 = 4, signs included; absolute values would give 8.
  general.normalize();
  EXPECT_EQ(fullArray(general), (std::vector<double>{0.25, 0.75, -0.5, 0.5}));

  const double zeroSum[] = {1, -1};
  TscGeneralKernel unchanged(2, 1, zeroSum);
  unchanged.normalize();
  EXPECT_EQ(fullArray(unchanged), (std::vector<double>{1, -1}));

  // The vector of values is a temporary that is gone after this statement, so the kernel must hold
  // its own copy by then.
  const Kernel zeros = TscKernel::makeKernel(3, 3, std::vector<double>(9, 0.0).data(), 1e-5);
  const_cast<TscKernel &>(*zeros).normalize();
  EXPECT_EQ(fullArray(*zeros), std::vector<double>(9, 0.0));
}

// The value v of a box is the sum of its coefficients, not one of them: 9 spread over 3 x 3 gives
// 1.0 each. Normalising makes v 1 and each vector entry 1/3.
TEST(TscKernel, BoxKernelValueAndNormalising) {
  TscBoxKernel box(3, 3, 9.0);
  EXPECT_EQ(fullArray(box), std::vector<double>(9, 1.0));
  EXPECT_EQ(printed(Kernel(new TscBoxKernel(3, 3, 9.0))), "TscBoxKernel[w=3, h=3, v=9]");
  box.normalize();
  EXPECT_DOUBLE_EQ(box.getHorizontalKernel()[0], 1.0 / 3);
  EXPECT_DOUBLE_EQ(box.getVerticalKernel()[2], 1.0 / 3);
  std::ostringstream out;
  box.print(out);
  EXPECT_EQ(out.str(), "TscBoxKernel[w=3, h=3, v=1]");
  // -4 over two coefficients is -2 each. The square root of a negative value is NaN, so the sign
  // has to be carried apart from the root.
  TscBoxKernel negative(2, 1, -4.0);
  EXPECT_EQ(fullArray(negative), (std::vector<double>{-2.0, -2.0}));
}

TEST(TscKernel, TextFormsPrintAndReadBack) {
  const double hk[] = {1, 2, 1}, vk[] = {1};
  // These values need no more than the stream's default six digits, so they come back exactly.
  const double g[] = {0.5, -1.25, 3, 4, 0, 1};
  const std::vector<Kernel> kernels = {Kernel(new TscSeparableKernel(3, 1, hk, vk)),
                                       Kernel(new TscGeneralKernel(3, 2, g)), Kernel(new TscBoxKernel(2, 3, 12.0)),
                                       Kernel()};
  const std::vector<std::string> texts = {"TscSeparableKernel[w=3, h=1, hk={1,2,1}, vk={1}]",
                                          "TscGeneralKernel[w=3, h=2, k={0.5,-1.25,3,4,0,1}]",
                                          "TscBoxKernel[w=2, h=3, v=12]", "NULL"};
  for (std::size_t i = 0; i < kernels.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    EXPECT_EQ(printed(kernels[i]), texts[i]);
    std::istringstream in("  " + texts[i] + " rest");
    // Starts with the next kernel of the list, so for most texts something has to be replaced;
    // "NULL" must clear the separable kernel held before it.
    Kernel back = kernels[(i + 1) % kernels.size()];
    in >> back;
    ASSERT_FALSE(in.fail());
    EXPECT_EQ(printed(back), texts[i]);
    if (!back.isNull()) {
      EXPECT_EQ(kindOf(*back), kindOf(*kernels[i]));
    }
    // The word behind the kernel must still be there: a reader that took a character beyond the
    // closing bracket, or beyond "NULL", would damage it.
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");
  }
}

TEST(TscKernel, ReadingWithNewSizesLeavesNoStaleArray) {
  DroskSmartPtr<TscKernel> k(TscKernel::getObject("TscSeparableKernel"));
  // Builds the one-element array first. If read kept it, the new sizes would claim four
  // coefficients and fullArray would run past its end.
  EXPECT_EQ(k->getKernel()[0], 1.0);
  // read starts behind the class name and the bracket, so the text leaves them out. The products
  // are 2 x 1, 2 x 3, 5 x 1 and 5 x 3.
  std::istringstream in("w=2, h=2, hk={1,3}, vk={2,5}]");
  k->read(in);
  ASSERT_FALSE(in.fail());
  EXPECT_EQ(fullArray(*k), (std::vector<double>{2, 6, 5, 15}));
  DroskSmartPtr<TscKernel> box(TscKernel::getObject("TscBoxKernel"));
  std::istringstream boxText("w=4, h=1, v=8]");
  box->read(boxText);
  // 8 over 4 x 1 coefficients is 2. Each vector takes sqrt(8) divided by its own length, so a
  // horizontal entry is sqrt(8) / 4.
  EXPECT_EQ(fullArray(*box), std::vector<double>(4, 2.0));
  EXPECT_EQ(dynamic_cast<TscSeparableKernel &>(*box).getHorizontalKernel()[3], std::sqrt(8.0) / 4);
}

// The texts cover unknown and absent names, wrong brackets, zero and negative sizes, a letter
// among the numbers, and sizes beyond the limits. In the 4096 x 4096 text each side is allowed,
// but 16777216 coefficients exceed the limit of 1048576.
TEST(TscKernel, MalformedTextFailsTheStreamWithoutThrowing) {
  const std::vector<std::string> bad = {
      "TscFancyKernel[w=1, h=1]",
      "[w=1, h=1]",
      "TscSeparableKernel[w=2, h=1, hk={1,2}, vk={1})",
      "TscSeparableKernel[w=0, h=1, hk={}, vk={1}]",
      "TscSeparableKernel[w=-3, h=1, hk={1}, vk={1}]",
      "TscGeneralKernel[w=2, h=0, k={}]",
      "TscBoxKernel[w=0, h=2, v=1]",
      "TscSeparableKernel[w=2, h=1, hk={1,x}, vk={1}]",
      "TscSeparableKernel[w=100000, h=1, hk={1}, vk={1}]",
      "TscGeneralKernel[w=4096, h=4096, k={1}]",
      "TscBoxKernel[w=1, h=2000000000, v=1]",
      "TscSeparableKernel",
      "Tsc" + std::string(200, 'x') + "[w=1, h=1]",
  };
  for (const std::string &text : bad) {
    SCOPED_TRACE(text);
    std::istringstream in(text);
    Kernel k;
    EXPECT_NO_THROW(in >> k);
    // Masked, because texts that run out also set the end-of-file bit.
    EXPECT_EQ(in.rdstate() & std::ios::failbit, std::ios::failbit);
  }
  std::istringstream unknown("TscFancyKernel[w=1, h=1]");
  // Holds a kernel beforehand to show that a failed read empties the pointer and does not keep the
  // old kernel.
  Kernel k(new TscBoxKernel(1, 1, 1.0));
  unknown >> k;
  EXPECT_TRUE(k.isNull());
  EXPECT_EQ(unknown.rdstate(), std::ios::failbit);
}

// Four threads may ask for the array before it exists. Equal addresses show that they were all
// handed the same one; a thread that kept an array of its own would differ.
TEST(TscKernel, FullArrayIsBuiltOnceForConcurrentReaders) {
  const std::vector<double> hk(64, 0.5), vk(64, 0.25);
  const Kernel k(new TscSeparableKernel(64, 64, hk.data(), vk.data()));
  std::vector<const double *> seen(4, nullptr);
  std::vector<std::thread> readers;
  // The thread number is captured by value because t goes on changing, and each thread writes its
  // own element of a vector that is not resized meanwhile.
  for (std::size_t t = 0; t < seen.size(); ++t) readers.emplace_back([&, t] { seen[t] = k->getKernel(); });
  // Joining comes before the comparison, so the pointers are read after the last write to them.
  for (std::thread &r : readers) r.join();
  for (const double *p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(seen[0][64 * 64 - 1], 0.125);
}

}  // namespace tsc_kernel_test
