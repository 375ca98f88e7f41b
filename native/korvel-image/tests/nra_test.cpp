/*
 * Checks a noise table on its way from text to integer thresholds, then a filter that averages
 * 16-bit samples with those neighbours whose difference stays below a threshold. Table text made
 * by table_text goes straight to parse_noise_table, or through a file in a TempDir to
 * load_noise_table, which also extends the dark end, rounds and fills the window offsets. Most
 * filter tests set one flat threshold through table_with_threshold and run filter_red. Table
 * entries lie band after band at band * 4096 + code, while pixel buffers interleave the three
 * channels.
 */
#include "nra.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "failure.h"
#include "restore_test_support.h"
#include "temp_dir.h"

#ifndef KORVEL_ASSETS_DIR
#error "KORVEL_ASSETS_DIR must name the source tree's resource folder"
#endif

namespace korvel {
namespace {

using testing::random_values;
using testing::run_with_threads;
using testing::TempDir;

// A table text with one line per code; `value(code, band)` gives the fields.
template <typename F>
std::string table_text(F &&value, std::size_t rows = 4096, std::string header = "bands = 3\nNoiseTable\n") {
  std::ostringstream out;
  out << "# made for a test\n" << header;
  // Codes are written out in full from 0, so 4097 rows end in code 4096, one past the last valid
  // one.
  for (std::size_t c = 0; c < rows; ++c) out << c << ' ' << value(c, 0) << ' ' << value(c, 1) << ' ' << value(c, 2) << '\n';
  return out.str();
}

std::string constant_table(double v) {
  return table_text([v](std::size_t, int) { return v; });
}

// Sets the threshold for every code, the dark ones included, where a loaded table would have its
// extended values. The window offsets are still needed by the filter, so they are taken from a
// real load of a throwaway table.
NoiseTable table_with_threshold(std::int16_t threshold) {
  NoiseTable table;
  table.thresholds.assign(3 * 4096, threshold);
  TempDir dir;
  dir.write(kNoiseTableFile, constant_table(1.0));
  table.offsets = load_noise_table(dir.path().string()).offsets;
  return table;
}

// Turns the outcome into text, so that a case which parses by mistake shows up as a mismatch under
// its own name and the loop over the cases goes on.
std::string load_error(const std::string &text) {
  try {
    parse_noise_table(text);
  } catch (const Failure &f) {
    return f.what();
  }
  return "(no error)";
}

TEST(NoiseTableParse, Errors) {
  auto good = [](std::size_t c, int b) { return 10.0 + c * 0.01 + b; };
  std::string four_fields_short = table_text(good);
  // Replaces just the newline before row 17, so the full row still follows the two-field one. The
  // parse has to stop at the short line, before it can complain about the number of rows.
  four_fields_short.replace(four_fields_short.find("\n17 "), 1, "\n17 1.0\n");  // adds a short line
  struct Case {
    const char *name;
    std::string text;
    std::string error;
  };
  // The order of the checks matters here: texts with a single bad row must report that row, not
  // the low row count, and 4097 rows must report the code out of range. Without the NoiseTable
  // line, rows are not taken as rows at all, hence the count of 0.
  const Case cases[] = {
      {"4095 rows", table_text(good, 4095), "noise table: 4095 rows, not 4096"},
      {"4097 rows", table_text(good, 4097), "noise table code 4096"},
      {"no header", "bands = 3\n0 1 2 3\n", "noise table: 0 rows, not 4096"},
      {"bands 4", table_text(good, 4096, "bands = 4\nNoiseTable\n"), "noise table: bands = 4"},
      {"bands 3 x", table_text(good, 4096, "BANDS==  3x\nNoiseTable\n"), "noise table: BANDS==  3x"},
      {"short row", four_fields_short, "noise table row: 17 1.0"},
      {"five fields", "NoiseTable\n1 2 3 4 5\n", "noise table row: 1 2 3 4 5"},
      {"bad code", "NoiseTable\n1x 2 3 4\n", "noise table code 1x: invalid digit found in string"},
      {"negative code", "NoiseTable\n-1 2 3 4\n", "noise table code -1: invalid digit found in string"},
      {"huge code", "NoiseTable\n99999999999999999999999 2 3 4\n",
       "noise table code 99999999999999999999999: number too large to fit in target type"},
      {"code too big", "NoiseTable\n4096 2 3 4\n", "noise table code 4096"},
      {"bad threshold", "NoiseTable\n5 2 x3 4\n", "noise table x3: invalid float literal"},
      {"threshold with two signs", "NoiseTable\n5 2 +-3 4\n", "noise table +-3: invalid float literal"},
  };
  for (const Case &c : cases) EXPECT_EQ(load_error(c.text), c.error) << c.name;
}

TEST(NoiseTableParse, CommentsCarriageReturnsSignsAndDuplicates) {
  std::ostringstream text;
  // Things the parser has to pass over: an indented comment, an unknown line, blank lines,
  // carriage returns, a comment behind a setting, other letter case and words after the table's
  // name.
  text << "  # comment only\r\nsomething ignored\nBands=3 # three\r\n\n  noiseTABLE v2\n";
  for (std::size_t c = 0; c < 4096; ++c) {
    // Leaving out 2001 and giving 2000 twice still makes 4095 + 1 = 4096 rows. The parser counts
    // rows, not distinct codes, so this text is accepted.
    if (c == 2001) continue;  // never given: keeps 0
    // A plus sign before a code is allowed, unlike the minus sign in the error cases. The bands
    // get c, c + 0.5 and -c, so a mix-up of bands or codes changes the values checked below.
    text << (c == 5 ? "+5" : std::to_string(c)) << "\t" << c << " " << c + 0.5 << "  " << -1.0 * c << " # row\r\n";
    if (c == 2000) text << "2000 7 8 9\n";  // a repeat overwrites
  }
  const std::vector<float> bands = parse_noise_table(text.str());
  ASSERT_EQ(bands.size(), 3u * 4096);
  EXPECT_EQ(bands[5], 5.0f);
  EXPECT_EQ(bands[4096 + 100], 100.5f);
  EXPECT_EQ(bands[2 * 4096 + 300], -300.0f);
  EXPECT_EQ(bands[2000], 7.0f);
  EXPECT_EQ(bands[4096 + 2000], 8.0f);
  EXPECT_EQ(bands[2001], 0.0f);
}

TEST(NoiseTableExtend, DarkEndFallsLinearlyToZero) {
  std::vector<float> bands(3 * 4096, 50.0f);
  // Each band is rebuilt downwards from its own start: code 701, 1001 or 1301. The rest begins at
  // 50, so an entry below the start that is skipped, or one above it that is touched, stands out.
  bands[701] = 10.0f;
  bands[4096 + 1001] = 0.02f;  // below one slope step: 1000 and lower become 0
  bands[2 * 4096 + 1301] = 100.0f;
  extend_noise_table(bands);

  // Band 1: 10 - k x 0.0386552 stays positive for k = 1 .. 258.
  double running = 10.0;
  // Repeats the subtraction in double and narrows each result to float, because the comparison is
  // exact. 10 / 0.0386552 is about 258.7, so step 258 at code 443 is the last positive one.
  for (std::size_t c = 700; c >= 443; --c) {
    running -= 0.038655199110507965;
    ASSERT_EQ(bands[c], static_cast<float>(running)) << c;
  }
  EXPECT_GT(bands[443], 0.0f);
  // The 259th step would fall below zero, and from there down the values are held at 0 instead of
  // going negative.
  for (std::size_t c = 0; c <= 442; ++c) ASSERT_EQ(bands[c], 0.0f) << c;
  EXPECT_EQ(bands[701], 10.0f);
  EXPECT_EQ(bands[702], 50.0f);

  for (std::size_t c = 0; c <= 1000; ++c) ASSERT_EQ(bands[4096 + c], 0.0f) << c;
  EXPECT_EQ(bands[4096 + 1001], 0.02f);
  // Band 3 from 100 falls 0.0419 a code and never exceeds the running value.
  EXPECT_FLOAT_EQ(bands[2 * 4096 + 1300], 100.0f - 0.04191641882061958f);
  // This band does not run out before code 0: 1301 steps take off about 54.53 and leave about
  // 45.47. The product rounds differently from a running subtraction, so the comparison allows a
  // few units in the last place.
  EXPECT_FLOAT_EQ(bands[2 * 4096], static_cast<float>(100.0 - 1301 * 0.04191641882061958));
}

TEST(NoiseTableLoad, RoundsHalvesToEvenAndSetsTheWindow) {
  TempDir dir;
  dir.write(kNoiseTableFile,
            table_text([](std::size_t c, int b) { return b == 0 ? (c % 2 ? 2.5 : 3.5) : (b == 1 ? 40000.0 : -7.5); }));
  // The codes checked for rounding lie above the starts of the extension, so they show the values
  // of the file. 2.5 tells rounding to even (2) from rounding away from zero (3).
  const NoiseTable table = load_noise_table(dir.path().string());
  ASSERT_EQ(table.thresholds.size(), 3u * 4096);
  EXPECT_EQ(table.thresholds[1001], 2);  // 2.5 -> 2
  EXPECT_EQ(table.thresholds[1002], 4);  // 3.5 -> 4
  // 40000 does not fit in 16 signed bits and is held at the maximum; a plain wrap would give
  // -25536.
  EXPECT_EQ(table.thresholds[4096 + 2000], 32767);
  EXPECT_EQ(table.thresholds[2 * 4096 + 2000], -8);  // -7.5 -> -8
  EXPECT_EQ(table.thresholds[2 * 4096 + 0], 0);      // below 0 at once: extension gives 0

  // Positions in an 11 x 11 window, row by row: eight arms of five steps from the centre. The
  // centre (5, 5) itself is not listed, so the filter has to add it on its own, making at most 41
  // samples.
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {
      {0, 0}, {0, 5}, {0, 10}, {1, 1}, {1, 5}, {1, 9}, {2, 2}, {2, 5}, {2, 8}, {3, 3},
      {3, 5}, {3, 7}, {4, 4}, {4, 5}, {4, 6}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4},
      {5, 6}, {5, 7}, {5, 8}, {5, 9}, {5, 10}, {6, 4}, {6, 5}, {6, 6}, {7, 3}, {7, 5},
      {7, 7}, {8, 2}, {8, 5}, {8, 8}, {9, 1}, {9, 5}, {9, 9}, {10, 0}, {10, 5}, {10, 10}};
  for (std::size_t i = 0; i < 40; ++i) {
    EXPECT_EQ(table.offsets[i].row, expected[i].first) << i;
    EXPECT_EQ(table.offsets[i].column, expected[i].second) << i;
  }
}

TEST(NoiseTableLoad, MissingAndCorruptFiles) {
  TempDir dir;
  const std::string folder = dir.path().string();
  try {
    load_noise_table(folder);
    FAIL() << "a missing table loaded";
  } catch (const Failure &f) {
    EXPECT_EQ(std::string(f.what()), folder + "/" + std::string(kNoiseTableFile) + ": No such file or directory");
  }
  // A file cut off in the middle of its rows.
  const std::string whole = constant_table(5.0);
  // Half the text may end inside a row or between two, so the error may concern a row or the row
  // count. Just the common start of the messages is compared.
  dir.write(kNoiseTableFile, whole.substr(0, whole.size() / 2));
  EXPECT_THAT([&] { load_noise_table(folder); },
              ::testing::ThrowsMessage<Failure>(::testing::StartsWith("noise table")));
  // A folder in place of the file.
  std::filesystem::remove(dir / kNoiseTableFile);
  // The file is removed first because a folder cannot take a name in use. On Linux a folder can be
  // opened for reading and fail only at the read, so that step needs its error reported too.
  std::filesystem::create_directories(dir / kNoiseTableFile);
  EXPECT_THAT([&] { load_noise_table(folder); },
              ::testing::ThrowsMessage<Failure>(::testing::HasSubstr("negative35-0100.tbl: Is a directory")));
}

TEST(NoiseTableLoad, ShippedTableLoads) {
  const NoiseTable table = load_noise_table(std::string(KORVEL_ASSETS_DIR) + "/oem/orvane");
  // Code 2000 lies above the extended range and shows the file's own values; code 0 lies at its
  // bottom, where each band must have reached 0.
  for (int band = 0; band < 3; ++band) {
    EXPECT_GT(table.thresholds[band * 4096 + 2000], 0) << band;
    EXPECT_EQ(table.thresholds[band * 4096], 0) << band;
  }
}

// Runs the filter on one channel plane (the other two channels stay 0).
std::vector<std::uint16_t> filter_red(const NoiseTable &table, const std::vector<std::uint16_t> &plane,
                                      std::size_t columns, std::size_t rows) {
  std::vector<std::uint16_t> buffer(3 * plane.size(), 0);
  for (std::size_t i = 0; i < plane.size(); ++i) buffer[3 * i] = plane[i];
  // The filter works in place, and the size it takes counts samples, three per pixel, not pixels
  // or bytes.
  nra_filter(table, buffer.data(), buffer.size(), columns, rows);
  std::vector<std::uint16_t> out(plane.size());
  for (std::size_t i = 0; i < plane.size(); ++i) out[i] = buffer[3 * i];
  return out;
}

TEST(NraFilter, HandComputedRow) {
  // One row 100, 104, 100. Threshold 10: every neighbour counts.
  //  centre: 104 + 10 x 100 (row) + 10 x 104 (column, replicated) + 20 x 100
  //  (diagonals) = 4144 over 41 -> 101; left: 4112 over 41 -> 100.
  // Threshold 4: the centre keeps only its column copies: 1144 / 11 = 104.
  struct Case {
    std::int16_t threshold;
    std::vector<std::uint16_t> out;
  };
  // The difference must be strictly below the threshold, so a step of 4 fails at 4. At 0 and -3
  // not even an equal neighbour passes and the sample is kept. In the left sum of 4112, three
  // offsets one column to the right hit 104 and the others hit 100: 4100 + 3 x 4.
  for (const Case &c : {Case{10, {100, 101, 100}}, Case{4, {100, 104, 100}}, Case{0, {100, 104, 100}},
                        Case{-3, {100, 104, 100}}}) {
    EXPECT_EQ(filter_red(table_with_threshold(c.threshold), {100, 104, 100}, 3, 1), c.out) << c.threshold;
  }
}

TEST(NraFilter, FlatStaysAndIsolatedSamplesStay) {
  const NoiseTable table = table_with_threshold(20);
  EXPECT_EQ(filter_red(table, std::vector<std::uint16_t>(12 * 9, 3000), 12, 9),
            std::vector<std::uint16_t>(12 * 9, 3000));
  // With one pixel, all 40 neighbours are copies of it. Their sum with the centre is 41 x 65535 =
  // 2686935, which needs an accumulator wider than 16 bits.
  EXPECT_EQ(filter_red(table, {65535}, 1, 1), std::vector<std::uint16_t>{65535});
  // Every neighbour differs by the threshold or more: count 0.
  std::vector<std::uint16_t> spike(11 * 11, 1000);
  // 1020 - 1000 is exactly the threshold of 20, the smallest difference that must be left out.
  spike[5 * 11 + 5] = 1020;
  EXPECT_EQ(filter_red(table, spike, 11, 11)[5 * 11 + 5], 1020);
}

TEST(NraFilter, LowersNoiseAndKeepsAnEdge) {
  const std::size_t columns = 80, rows = 60;
  const NoiseTable table = table_with_threshold(40);
  // Two samples of one side differ by at most 20, below the threshold of 40, while samples across
  // the edge differ by at least 1990 - 1010 = 980.
  const auto noise = random_values(columns * rows, -10, 10, 9);
  std::vector<std::uint16_t> plane(columns * rows);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      plane[y * columns + x] = static_cast<std::uint16_t>((x < 40 ? 1000 : 2000) + noise[y * columns + x]);
  const auto out = filter_red(table, plane, columns, rows);

  // Root mean square distance from the known level rather than from the mean, so a shift in
  // brightness counts as well as noise.
  auto spread = [&](const std::vector<std::uint16_t> &p, std::size_t x0, std::size_t x1, double level) {
    double sum2 = 0;
    std::size_t n = 0;
    for (std::size_t y = 0; y < rows; ++y)
      for (std::size_t x = x0; x < x1; ++x) sum2 += std::pow(p[y * columns + x] - level, 2), ++n;
    return std::sqrt(sum2 / n);
  };
  EXPECT_LT(spread(out, 0, 40, 1000), 0.5 * spread(plane, 0, 40, 1000));
  EXPECT_LT(spread(out, 40, 80, 2000), 0.5 * spread(plane, 40, 80, 2000));
  // Nothing crosses the edge: every sample stays within the noise of its side.
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      ASSERT_NEAR(out[y * columns + x], x < 40 ? 1000 : 2000, 10) << y << "," << x;
}

TEST(NraFilter, SameBytesOnOneAndEightThreads) {
  TempDir dir;
  dir.write(kNoiseTableFile,
            table_text([](std::size_t c, int b) { return 5.0 + c * 0.01 * (b + 1); }));
  const NoiseTable table = load_noise_table(dir.path().string());
  const std::size_t columns = 257, rows = 131;
  std::vector<std::uint16_t> input;
  // Values up to 4200 go past the table's last code, 4095, so samples without an entry of their
  // own are covered too.
  for (auto v : random_values(3 * columns * rows, 0, 4200, 4)) input.push_back(static_cast<std::uint16_t>(v));
  auto run = [&](int threads) {
    return run_with_threads(threads, [&] {
      // Each run needs a fresh copy, since the filter overwrites its buffer.
      auto buffer = input;
      nra_filter(table, buffer.data(), buffer.size(), columns, rows);
      return buffer;
    });
  };
  const auto one = run(1);
  EXPECT_EQ(one, run(8));
  // Guards against a filter that does nothing, which would also give equal results on any number
  // of threads.
  EXPECT_NE(one, input);
}

TEST(NraFilter, EmptyFrame) {
  const NoiseTable table = table_with_threshold(5);
  std::vector<std::uint16_t> none;
  // data() of an empty vector may be null, so a frame with either side 0 has to return before it
  // reads a sample.
  nra_filter(table, none.data(), 0, 0, 4);
  nra_filter(table, none.data(), 0, 4, 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace korvel
