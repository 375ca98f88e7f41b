/*
 * Stores edits of a roll's frames as JSON files in one folder under the program's state, and
 * finds, marks and removes them. keep writes what toJson builds under a name made of hashes of the
 * folder and the raws, a time and random digits; all reads the files back through readKept and
 * parseKept. Parsing reports trouble by throwing, which all turns into an entry with a reason and
 * noteRestored into false. The keys toJson writes and parseKept reads have to stay in step.
 */
#include "roll/kept_edits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/not_a_file.h"
#include "common/remove_entry.h"
#include "common/replace_file.h"
#include "common/resolved_folder.h"
#include "common/state_folder.h"
#include "descriptor.h"

namespace korvel {
namespace {

// A kept file holds a few frames of a roll; a much longer one is not read
// into memory.
constexpr qint64 kMaxKeptBytes = qint64(64) << 20;

// Sixteen hex digits, the first 64 bits of the SHA-256; namedFor cuts names at fixed places, so
// this length is part of the file name's format.
QString hashOf(const QByteArray &bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

QString folderHash(const QString &folder) { return hashOf(resolvedFolder(folder).toUtf8()); }

// The map hands out names in sorted order, so equal raws give equal hashes. The zero byte and
// newline keep neighbours apart: raw "ab" with print "c" does not hash like "a" with "bc".
QString rollHash(const std::map<QString, QString> &raws) {
  QByteArray all;
  for (const auto &[name, print] : raws) all += name.toUtf8() + '\0' + print.toUtf8() + '\n';
  return hashOf(all);
}

const char *whyName(KeptEdits::Why why) {
  switch (why) {
    case KeptEdits::Why::TakenOver: return "taken over";
    case KeptEdits::Why::Chosen: return "chosen";
    case KeptEdits::Why::Ended: break;
  }
  return "ended";
}

// Searches the texts whyName writes, so both directions share one spelling; unknown text counts as
// Ended instead of failing the file.
KeptEdits::Why whyNamed(const QString &name) {
  for (KeptEdits::Why why : {KeptEdits::Why::TakenOver, KeptEdits::Why::Chosen})
    if (name == QLatin1String(whyName(why))) return why;
  return KeptEdits::Why::Ended;
}

KeptEdits::Change changeOf(const Json &value, const std::string &what) {
  if (!value.is_object() || !value.contains("base") || !value.contains("kept"))
    throw FormatError(what + " is not a base and a kept value");
  return {value["base"], value["kept"]};
}

// Kept by an earlier version: the ending window's whole session, with no
// word of what roll.json held then, nor of the roll's raws.
void readWholeSession(const QString &text, KeptEdits &kept) {
  Json session = parseFile(utf8(text));
  // A discarded parse is no object either, so broken JSON inside the session text ends here too.
  if (!session.is_object()) throw FormatError("its session is not a JSON object");
  kept.baseKnown = false;
  const Json &frames = member(session, "frames");
  if (!frames.is_array()) throw FormatError("its session's \"frames\" is not a list");
  for (const Json &frame : frames) kept.frames.push_back({textMember(frame, "raw"), {Json(), frame}});
  for (const char *key : KeptEdits::kChoiceKeys)
    if (session.contains(key)) kept.choices[key] = {Json(), session[key]};
}

KeptEdits parseKept(const QByteArray &bytes, const QString &file) {
  Json json = parseFile(bytes.toStdString());
  if (json.is_discarded()) throw FormatError("not JSON");
  if (!json.is_object()) throw FormatError("not a JSON object");
  KeptEdits kept;
  kept.file = file;
  kept.folder = textMember(json, "folder");
  kept.keptAt = QDateTime::fromString(textMember(json, "kept_at"), Qt::ISODate);
  if (!kept.keptAt.isValid()) throw FormatError("\"kept_at\" is not a time");
  if (json.contains("session")) {
    readWholeSession(textMember(json, "session"), kept);
    return kept;
  }
  kept.why = whyNamed(textMember(json, "why"));
  const Json &raws = member(json, "raws");
  if (!raws.is_object()) throw FormatError("\"raws\" is not an object");
  for (const auto &[name, print] : raws.items()) {
    if (!print.is_string()) throw FormatError("a raw's print is not a text");
    kept.raws[qtext(name)] = qtext(print.get<std::string>());
  }
  const Json &frames = member(json, "frames");
  if (!frames.is_array()) throw FormatError("\"frames\" is not a list");
  for (const Json &frame : frames) {
    KeptEdits::Change change = changeOf(frame, "a frame");
    if (!change.kept.is_object()) throw FormatError("a kept frame is not an object");
    kept.frames.push_back({textMember(frame, "raw"), change});
  }
  const Json &choices = member(json, "choices");
  if (!choices.is_object()) throw FormatError("\"choices\" is not an object");
  for (const auto &[key, change] : choices.items()) kept.choices[key] = changeOf(change, "\"" + key + "\"");
  const Json &restored = member(json, "restored_in");
  // toJson omits the list when it is empty, so null stands for no folders and the loop below runs
  // zero times.
  if (!restored.is_null() && !restored.is_array()) throw FormatError("\"restored_in\" is not a list");
  for (const Json &folder : restored) {
    if (!folder.is_string()) throw FormatError("a folder of \"restored_in\" is not a text");
    kept.restoredIn.push_back(qtext(folder.get<std::string>()));
  }
  return kept;
}

QByteArray readKept(const QString &file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) throw FormatError(in.errorString().toStdString());
  // Checked before reading, so an oversized file costs no memory; exactly 67108864 bytes still
  // pass.
  if (in.size() > kMaxKeptBytes) throw FormatError("larger than 64 MiB");
  QByteArray bytes = in.readAll();
  // readAll returns whatever it got before an error, so without this check a partial read would be
  // parsed as the whole file.
  if (in.error() != QFileDevice::NoError) throw FormatError(in.errorString().toStdString());
  return bytes;
}

}  // namespace

QString KeptEdits::place() { return programState() + QStringLiteral("/kept-edits"); }

// The time comes from the caller: keep passes the present, noteRestored the time already recorded,
// which a rewrite must not move.
Json KeptEdits::toJson(const QDateTime &at) const {
  Json rawList = Json::object();
  for (const auto &[name, print] : raws) rawList[utf8(name)] = utf8(print);
  Json frameList = Json::array();
  for (const Frame &frame : frames) {
    frameList.push_back(Json{{"raw", utf8(frame.raw)}, {"base", frame.change.base}, {"kept", frame.change.kept}});
  }
  Json choiceList = Json::object();
  for (const auto &[key, change] : choices) choiceList[key] = Json{{"base", change.base}, {"kept", change.kept}};
  Json json{{"kept_at", utf8(at.toString(Qt::ISODateWithMs))},
            {"why", whyName(why)},
            // The folder the edits were made in, as the window followed it
            // from its open: a link on its way may lead elsewhere by now.
            {"folder", utf8(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))},
            {"raws", rawList},
            {"frames", frameList},
            {"choices", choiceList}};
  if (!restoredIn.empty()) {
    Json restored = Json::array();
    for (const QString &at : restoredIn) restored.push_back(utf8(at));
    json["restored_in"] = std::move(restored);
  }
  return json;
}

// Returns the new file's path, or nothing, with the reason in failure unless that is null. One
// open folder descriptor serves both the name check and the write, so they act on the same folder
// even if its path is moved meanwhile.
std::optional<QString> KeptEdits::keep(QString *failure) const {
  auto failed = [failure](const QString &step, int error) -> std::optional<QString> {
    if (failure) *failure = error ? step + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)) : step;
    return std::nullopt;
  };
  if (!QDir().mkpath(place())) return failed(QStringLiteral("Cannot create the folder"), errno);
  Descriptor dir(::open(QFile::encodeName(place()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return failed(QStringLiteral("Cannot open the folder"), errno);
  // Taken once, so kept_at and the name's time agree and a retry differs only in its random
  // digits.
  QDateTime now = QDateTime::currentDateTime();
  const Json json = toJson(now);
  // A name of its own: the time and random letters make it new, and the
  // check at the moment it is put in place makes sure.
  for (int tries = 0; tries < 3; ++tries) {
    // The name is two 16-digit hashes, the time and ten hex digits of a 40-bit random number
    // padded with zeros, joined by dashes. namedFor relies on the positions of the first two.
    QString name = QStringLiteral("%1-%2-%3-%4.json")
                       .arg(folderHash(folder), rollHash(raws), now.toString(QStringLiteral("yyyyMMdd-HHmmss")))
                       .arg(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 10, 16, QLatin1Char('0'));
    QByteArray encoded = QFile::encodeName(name);
    // Only ENOENT counts as free: any other error is treated as taken, and a dangling link
    // occupies its name because links are not followed.
    auto free = [&] {
      struct stat status {};
      return ::fstatat(dir.fd, encoded.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    };
    std::optional<ReplaceFailure> replaced =
        replaceFile(dir.fd, encoded, QByteArray::fromStdString(json.dump(2)), {.replaceable = free});
    if (!replaced) return place() + '/' + name;
    // Only a "changed" failure leads to another name; every other failure ends the keep at once,
    // with its system error.
    if (replaced->step == QStringLiteral("rename"))
      return failed(QStringLiteral("Cannot rename the file"), replaced->error);
    if (replaced->step != QStringLiteral("changed"))
      return failed(QStringLiteral("Cannot write the file"), replaced->error);
  }
  return failed(QStringLiteral("No name of its own could be given to the file"), 0);
}

KeptEdits::Found KeptEdits::all() {
  Found found;
  // Hidden names are the parts of keeps still being written. A folder, a
  // FIFO or a device under a kept file's name is told as a kept file that
  // cannot be read, never opened (a FIFO would stall the open).
  const QDir::Filters entries = QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot;
  for (const QFileInfo &entry : QDir(place()).entryInfoList({QStringLiteral("*.json")}, entries, QDir::Name)) {
    if (!entry.isFile()) {
      found.unreadable.push_back({entry.filePath(), notAFile(entry.isDir())});
      continue;
    }
    try {
      found.readable.push_back(parseKept(readKept(entry.filePath()), entry.filePath()));
    } catch (const std::exception &failure) {
      found.unreadable.push_back({entry.filePath(), QString::fromUtf8(failure.what())});
    }
  }
  // Oldest first; keeps of the same millisecond stay in the name order of the listing.
  std::stable_sort(found.readable.begin(), found.readable.end(),
                   [](const KeptEdits &a, const KeptEdits &b) { return a.keptAt < b.keptAt; });
  return found;
}

// Judges by the name alone, so it also answers for a file whose contents cannot be read. Either
// the folder or the raws may match, which lets a moved roll be recognised by its raws.
bool KeptEdits::namedFor(const QString &file, const QString &folder, const std::map<QString, RawPrint> &raws) {
  QString name = QFileInfo(file).fileName();
  if (name.startsWith(folderHash(folder))) return true;
  // Without this, an empty roll would match every keep that was made with no raws, since both hash
  // the same empty bytes.
  if (raws.empty()) return false;
  // Named by the prints of the raws as the keep was made: of either kind.
  std::map<QString, QString> pictures, wholes;
  for (const auto &[raw, print] : raws) {
    pictures[raw] = print.picture;
    wholes[raw] = print.whole;
  }
  // Characters 0 to 15 are the folder's hash and 16 is the dash, so the raws' hash fills 17 to 32.
  QString named = name.mid(17, 16);
  return named == rollHash(pictures) || named == rollHash(wholes);
}

bool KeptEdits::sameFolder(const QString &a, const QString &b) { return resolvedFolder(a) == resolvedFolder(b); }

void KeptEdits::drop(const QString &file) { removeEntry(file); }

bool KeptEdits::restoredAt(const QString &at) const {
  const QString resolved = resolvedFolder(at);
  return std::find(restoredIn.begin(), restoredIn.end(), resolved) != restoredIn.end();
}

// Reads the keep, adds the folder and replaces the file under its own name; true means the folder
// is noted, whether now or before.
bool KeptEdits::noteRestored(const QString &file, const QString &at) {
  KeptEdits kept;
  try {
    kept = parseKept(readKept(file), file);
  } catch (const std::exception &) {
    return false;  // gone meanwhile (another window's discard), or changed
  }
  if (kept.restoredAt(at)) return true;
  kept.restoredIn.push_back(resolvedFolder(at));
  Descriptor dir(::open(QFile::encodeName(QFileInfo(file).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return false;
  return !replaceFile(dir.fd, QFile::encodeName(QFileInfo(file).fileName()),
                      QByteArray::fromStdString(kept.toJson(kept.keptAt).dump(2)));
}

}  // namespace korvel
