/*
 * Resolves a film to a contrast and a contrast to a look-up-table key through two ordered maps.
 * Films given by DX code or by speed are first folded into one 16-bit key, and the lookups and
 * inserts then work on that key. A lookup that finds nothing is not an error: it returns
 * orvNoError with -1.0 or empty text, so callers must test the outputs. The maps may be filled in
 * either order, because nothing ties a film's contrast to a table until it is looked up or verify
 * is run. The byte image stores films before contrasts, and its writer, reader and size
 * calculation must change together.
 */
#include "OrvFugcMapping.h"

#include <exception>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "droskFormat.h"
#include "fugcMessageOf.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_fugc_mapping {

const char *const kOrvFugcMappingFile = "src\\libFugc.orvane\\OrvFugcMapping";

// The containers' exceptions as code 7 under the operation's name.
template <class Body>
OrvErrorPtr guarded(const char *function, std::int32_t line, Body &&body) noexcept {
  // The function is noexcept, so an exception that got past these handlers would end the program.
  try {
    return body();
  } catch (const std::exception &caught) {
    // Building the message allocates memory and can throw in its turn, hence the second try with a
    // fallback error.
    try {
      return OrvError::createFromString(7, function, std::string("Caught exception: [") + caught.what() + "].",
                                        kOrvFugcMappingFile, line);
    } catch (...) {
      return orvFallbackError();
    }
  } catch (...) {
    return OrvError::create(7, function, "Caught unknown exception.", kOrvFugcMappingFile, line);
  }
}

std::string twoDecimals(float value) { return droskFormat("%5.2f", static_cast<double>(value)); }

// Both forms fill three columns before the trailing text, so a missing code prints as "  X" and
// the table stays aligned.
void printCode(std::ostream &stream, std::int32_t code, bool given, const char *after) {
  stream << (given ? droskFormat("%3d%s", code, after) : droskFormat("  X%s", after));
}

}  // namespace orv_fugc_mapping

OrvErrorPtr OrvFugcMapping::constructKey(std::int32_t dx1, std::int32_t dx2, std::int16_t &key) {
  // A generation code without a product code is refused; (-1, -1) is allowed and means the default
  // film.
  if (dx1 < -1 || dx1 > 255 || dx2 < -1 || dx2 > 15 || (dx1 == -1 && dx2 != -1))
    return OrvError::createFromString(
        1, "OrvFugcMapping::constructKey",
        "DX code '(" + std::to_string(dx1) + ", " + std::to_string(dx2) + ")' is illegal.",
        orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
  if (dx1 == -1)
    key = kDefaultFilm;
  else
    key = static_cast<std::int16_t>(dx1 * 32 + (dx2 >= 0 ? dx2 * 2 + 1 : 0));
  // Codes (115, 4) give 3680 + 9 = 3689, while (115, -1) gives 3680. The low bit marks a given
  // second code, so 0 differs from "not given". The largest key, 255 × 32 + 31 = 8191, stays just
  // below kDefaultFilm.
  return orvNoError;
}

OrvErrorPtr OrvFugcMapping::constructKey(std::int32_t filmSpeed, std::int16_t &key) {
  if (filmSpeed < -1 || filmSpeed > 32767)
    return OrvError::createFromString(1, "OrvFugcMapping::constructKey",
                                      "ISO '" + std::to_string(filmSpeed) + "' is illegal.",
                                      orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
  // Speed 400 becomes -400, so a speed of 1 or more has a negative key and cannot meet a DX key.
  // The upper limit of 32767 keeps the negated value within 16 bits.
  key = filmSpeed == -1 ? kDefaultFilm : static_cast<std::int16_t>(-filmSpeed);
  return orvNoError;
}

OrvErrorPtr OrvFugcMapping::find(float contrast, std::string &lutKey) const {
  return orv_fugc_mapping::guarded("OrvFugcMapping::find", __LINE__, [&] {
    // The match is on the exact float value, with no tolerance.
    const auto found = contrasts.find(contrast);
    lutKey = found != contrasts.end() ? found->second : std::string();
    return orvNoError;
  });
}

OrvErrorPtr OrvFugcMapping::getHigherContrast(float contrast, float &next, std::string &lutKey) const {
  return orv_fugc_mapping::guarded("OrvFugcMapping::getHigherContrast", __LINE__, [&] {
    // upper_bound skips an equal entry: with tables at 1.0, 1.5 and 2.0, asking for 1.5 gives 2.0
    // and asking for 2.0 gives none.
    const auto found = contrasts.upper_bound(contrast);
    next = found != contrasts.end() ? found->first : -1.0f;
    lutKey = found != contrasts.end() ? found->second : std::string();
    return orvNoError;
  });
}

OrvErrorPtr OrvFugcMapping::getLowerContrast(float contrast, float &next, std::string &lutKey) const {
  return orv_fugc_mapping::guarded("OrvFugcMapping::getLowerContrast", __LINE__, [&] {
    // lower_bound finds the first contrast not below the request, so the one before it is the
    // nearest lower. From 1.0, 1.5 and 2.0, asking for 1.7 lands on 2.0 and steps back to 1.5. At
    // begin() there is nothing to step back to, which also covers an empty map.
    auto found = contrasts.lower_bound(contrast);
    const bool none = found == contrasts.begin();
    if (!none) --found;
    next = none ? -1.0f : found->first;
    lutKey = none ? std::string() : found->second;
    return orvNoError;
  });
}

// Goes from film to contrast and from contrast to key, and sets both outputs only when both steps
// succeed. An unknown film does not fall back to the default film here; a caller who wants that
// must look up kDefaultFilm itself.
OrvErrorPtr OrvFugcMapping::findMapping(std::int16_t filmKey, float &contrast, std::string &lutKey) const {
  contrast = -1.0f;
  lutKey.clear();
  return orv_fugc_mapping::guarded("OrvFugcMapping::findMapping", __LINE__, [&] {
    const auto film = films.find(filmKey);
    if (film == films.end()) return orvNoError;
    const auto table = contrasts.find(film->second);
    if (table == contrasts.end()) return orvNoError;
    contrast = table->first;
    lutKey = table->second;
    return orvNoError;
  });
}

OrvErrorPtr OrvFugcMapping::findMapping(std::int32_t dx1, std::int32_t dx2, float &contrast,
                                        std::string &lutKey) const {
  // Cleared before the key is built, so an illegal code also leaves "not found" in the outputs.
  contrast = -1.0f;
  lutKey.clear();
  std::int16_t key = 0;
  if (OrvErrorPtr error = constructKey(dx1, dx2, key); error != orvNoError) return error;
  return findMapping(key, contrast, lutKey);
}

OrvErrorPtr OrvFugcMapping::findMappingOfSpeed(std::int32_t filmSpeed, float &contrast, std::string &lutKey) const {
  contrast = -1.0f;
  lutKey.clear();
  std::int16_t key = 0;
  if (OrvErrorPtr error = constructKey(filmSpeed, key); error != orvNoError) return error;
  return findMapping(key, contrast, lutKey);
}

OrvErrorPtr OrvFugcMapping::insert(float contrast, const std::string &lutKey) {
  return orv_fugc_mapping::guarded("OrvFugcMapping::insert", __LINE__, [&] {
    // emplace leaves an existing entry alone, so a second key for contrast 1.5 is dropped and the
    // call still reports success.
    contrasts.emplace(contrast, lutKey);
    return orvNoError;
  });
}

OrvErrorPtr OrvFugcMapping::insertContrastMapping(std::int16_t filmKey, float contrast) {
  return orv_fugc_mapping::guarded("OrvFugcMapping::insertContrastMapping", __LINE__, [&] {
    // The contrast is not checked against the tables here; verify reports one that has none.
    films.emplace(filmKey, contrast);
    return orvNoError;
  });
}

OrvErrorPtr OrvFugcMapping::insertContrastMapping(std::int32_t dx1, std::int32_t dx2, float contrast) {
  std::int16_t key = 0;
  if (OrvErrorPtr error = constructKey(dx1, dx2, key); error != orvNoError) return error;
  return insertContrastMapping(key, contrast);
}

OrvErrorPtr OrvFugcMapping::insertContrastMappingOfSpeed(std::int32_t filmSpeed, float contrast) {
  std::int16_t key = 0;
  if (OrvErrorPtr error = constructKey(filmSpeed, key); error != orvNoError) return error;
  return insertContrastMapping(key, contrast);
}

// Fills keys even when it ends in an error, so the list then covers only the films that did
// resolve.
OrvErrorPtr OrvFugcMapping::verify(std::vector<std::string> &keys) const {
  return orv_fugc_mapping::guarded("OrvFugcMapping::verify", __LINE__, [&] {
    keys.clear();
    std::string missing;
    for (const auto &film : films) {
      const auto table = contrasts.find(film.second);
      if (table != contrasts.end()) {
        bool listed = false;
        // Several films can share a contrast and several contrasts a key, so each key is looked
        // for before it is added. The list follows the order of the film keys.
        for (const std::string &key : keys) listed = listed || key == table->second;
        if (!listed) keys.push_back(table->second);
      } else {
        // Contrasts 1.5 and 2 without tables read "Contrast values { 1.50,  2.00 } not found in
        // Contrast to LUT."; one shared by two films is named twice.
        missing += (missing.empty() ? "Contrast values {" : ", ") + orv_fugc_mapping::twoDecimals(film.second);
      }
    }
    // Tested before the collected contrasts, so when both are wrong only the missing default film
    // is reported.
    if (films.find(kDefaultFilm) == films.end())
      return OrvError::create(1, "OrvFugcMapping::verify", "Default Film to Contrast entry is missing.",
                              orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
    if (!missing.empty())
      return OrvError::createFromString(1, "OrvFugcMapping::verify", missing + " } not found in Contrast to LUT.",
                                        orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
    return orvNoError;
  });
}

std::uint32_t OrvFugcMapping::byteSize() const {
  // The 8 bytes are the two counts, and a film takes 2 for its key and 4 for its contrast. A table
  // takes 4 for the contrast and 1 for the NUL besides its text: two films and one five-letter key
  // make 8 + 12 + 10 = 30.
  std::uint32_t size = 8 + 6 * static_cast<std::uint32_t>(films.size());
  for (const auto &entry : contrasts) size += 5 + static_cast<std::uint32_t>(entry.second.size());
  return size;
}

OrvErrorPtr OrvFugcMapping::copyToBytes(void *bytes) const {
  const char *const function = "OrvFugcMapping::copyToBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
  return orvGuardPlain({function, orv_fugc_mapping::kOrvFugcMappingFile, __LINE__}, false, [&] {
    OrvBytesOut out(bytes);
    out.put(static_cast<std::int32_t>(films.size()));
    // The maps iterate in ascending key order, so equal contents give equal bytes whatever the
    // order of insertion.
    for (const auto &film : films) out.put(film.first).put(film.second);
    out.put(static_cast<std::int32_t>(contrasts.size()));
    for (const auto &entry : contrasts) out.put(entry.first).text(entry.second);
    return orvNoError;
  });
}

OrvErrorPtr OrvFugcMapping::initializeFromBytes(const void *bytes) {
  const char *const function = "OrvFugcMapping::initializeFromBytes";
  if (bytes == nullptr)
    return OrvError::create(105, function, "pBytes parameter is NULL", orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
  return orvGuardPlain({function, orv_fugc_mapping::kOrvFugcMappingFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    OrvBytesIn in(bytes);
    // The old entries must go first: inserting never overwrites, so they would otherwise win over
    // the ones being read.
    films.clear();
    contrasts.clear();
    const auto filmCount = in.next<std::int32_t>();
    for (std::int32_t i = 0; i < filmCount; ++i) {
      // Key and contrast are read in separate statements because C++ does not fix the order in
      // which function arguments are evaluated.
      const auto key = in.next<std::int16_t>();
      const auto contrast = in.next<float>();
      if (OrvErrorPtr error = insertContrastMapping(key, contrast); error != orvNoError)
        return OrvError::createFromString(error->getCode(), function, "{ " + fugcMessageOf(error) + " }",
                                          orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
    }
    const auto contrastCount = in.next<std::int32_t>();
    for (std::int32_t i = 0; i < contrastCount; ++i) {
      const auto contrast = in.next<float>();
      std::string key;
      in.text(key);
      if (OrvErrorPtr error = insert(contrast, key); error != orvNoError)
        return OrvError::createFromString(error->getCode(), function, "{ " + fugcMessageOf(error) + " }",
                                          orv_fugc_mapping::kOrvFugcMappingFile, __LINE__);
    }
    return orvNoError;
  });
}

std::ostream &OrvFugcMapping::print(std::ostream &stream) const {
  stream << "# OrvFugcMapping:\n#\n############################\n# Film to Contrast Mapping #\n"
            "############################\n#\n#      Dx1 Dx2 Iso Contrast\n#      --- --- --- --------\n";
  // Ascending keys put the speeds first, fastest film on top, then the DX codes, and the default
  // film after both.
  for (const auto &film : films) {
    const std::int32_t key = film.first;
    stream << "film = ";
    if (key < 0) {
      orv_fugc_mapping::printCode(stream, 0, false, " ");
      orv_fugc_mapping::printCode(stream, 0, false, " ");
      orv_fugc_mapping::printCode(stream, -key, true, "  ");
    } else if (key == kDefaultFilm) {
      orv_fugc_mapping::printCode(stream, 0, false, " ");
      orv_fugc_mapping::printCode(stream, 0, false, " ");
      orv_fugc_mapping::printCode(stream, 0, false, "  ");
    } else {
      // Undoes constructKey: 3689 gives 115 from the upper bits, 4 from the next four and a set
      // low bit, while 3680 prints its second code as X.
      orv_fugc_mapping::printCode(stream, (key >> 5) & 255, true, " ");
      orv_fugc_mapping::printCode(stream, (key >> 1) & 15, (key & 1) != 0, " ");
      orv_fugc_mapping::printCode(stream, 0, false, "  ");
    }
    stream << orv_fugc_mapping::twoDecimals(film.second) << "\n";
  }
  stream << "#\n###########################\n# Contrast to LUT Mapping #\n###########################\n#\n"
            "#         Contrast  Lut Key\n#         --------  -------\n";
  for (const auto &entry : contrasts)
    stream << "contrast = " << orv_fugc_mapping::twoDecimals(entry.first) << "  " << entry.second << "\n";
  return stream;
}
