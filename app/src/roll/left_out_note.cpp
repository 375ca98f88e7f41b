/*
 * Reads from a reply the names of files left out of a roll and words them as one note. LeftOut::of
 * throws FormatError on a malformed list; leftOutNote then passes over files that share a name
 * with a raw, and tells unreadable raws apart from other files.
 */
#include "roll/left_out_note.h"

#include <QSet>

#include "common/counted.h"
#include "common/file_stem.h"
#include "common/first_named.h"
#include "common/listed.h"

namespace korvel {
namespace {

QStringList namesIn(const Json &list, const char *key) {
  if (!list.is_array()) throw FormatError(std::string("the reply's \"") + key + "\" is not a list");
  QStringList names;
  for (const Json &name : list) {
    if (!name.is_string()) throw FormatError("a name left out is not a text");
    names << qtext(name.get<std::string>());
  }
  return names;
}

}  // namespace

LeftOut LeftOut::of(const Json &reply) {
  const Json &unread = member(reply, "no_reader");
  // A null "no_reader" means no names, but "left_out" must be a list, if an empty one.
  return {namesIn(member(reply, "left_out"), "left_out"), unread.is_null() ? QStringList() : namesIn(unread, "no_reader")};
}

std::optional<QString> leftOutNote(const LeftOut &leftOut, const QStringList &raws) {
  constexpr qsizetype kNamed = 5;
  QSet<QString> companionStems;
  // Beside IMG_1.CR3 both "img_1.cr3" and "img_1" are held, so img_1.xmp goes untold, as does a
  // file whose stem is the raw's whole name.
  for (const QString &raw : raws) companionStems << raw.toCaseFolded() << fileStem(raw).toCaseFolded();
  QStringList told;
  for (const QString &name : leftOut.others)
    if (!companionStems.contains(fileStem(name).toCaseFolded())) told << name;
  QStringList notes;
  // The count covers every name, though only kNamed is passed on as the limit for naming them.
  if (const qsizetype n = leftOut.unread.size(); n > 0)
    notes << counted(n, QStringLiteral("raw")) +
                 (n == 1 ? QStringLiteral(" was left out of the roll, of a kind this program cannot read: ")
                         : QStringLiteral(" were left out of the roll, of a kind this program cannot read: ")) +
                 listed(firstNamed(leftOut.unread, kNamed));
  if (!told.isEmpty())
    notes << counted(told.size(), QStringLiteral("file")) +
                 (told.size() == 1 ? QStringLiteral(" was left out of the roll, not being a raw: ")
                                   : QStringLiteral(" were left out of the roll, not being raws: ")) +
                 listed(firstNamed(told, kNamed));
  if (notes.isEmpty()) return std::nullopt;
  return notes.join(QStringLiteral("; "));
}

}  // namespace korvel
