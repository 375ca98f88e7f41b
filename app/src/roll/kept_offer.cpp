/*
 * Builds the phrases in which an offer of kept edits is told to the user, and looks up the box
 * kept for a raw. The frame and choice lists all pass through listOf, which takes its wording from
 * choiceName unless another naming function is given. Nothing here changes the offer: the texts
 * follow the lists that KeptOffers sorted the differences into.
 */
#include "roll/kept_offer.h"

#include <algorithm>

#include "common/counted.h"
#include "common/listed.h"
#include "roll/frame_list.h"

namespace korvel {
namespace {

// "the engine" without its article, as "the roll's engine" names it.
QString ownedChoiceName(const std::string &key) {
  QString name = KeptOffer::choiceName(key);
  // Cuts the four characters of "the ", so "the engine" becomes "engine"; a quoted name such as
  // “Sharpen” has no article and stays whole.
  return name.startsWith(QLatin1String("the ")) ? name.mid(4) : name;
}

// "frames 2 and 5, “Sharpen” and the export formats"
QString listOf(const std::vector<int> &frames, const std::vector<std::string> &choices,
               QString (*nameOf)(const std::string &) = &KeptOffer::choiceName) {
  // Choices follow the frames in the order given; without frames, as when what() passes {},
  // frameList is not called.
  QStringList parts;
  if (!frames.empty()) parts << frameList(frames);
  for (const std::string &key : choices) parts << nameOf(key);
  return listed(parts);
}

}  // namespace

QString KeptOffer::choiceName(const std::string &key) {
  if (key == "engine") return QStringLiteral("the engine");
  if (key == "colour_lock") return QStringLiteral("\u201COne colour\u201D");
  if (key == "sharpen") return QStringLiteral("\u201CSharpen\u201D");
  if (key == "formats") return QStringLiteral("the export formats");
  if (key == "export_dir") return QStringLiteral("the export folder");
  return qtext(key);
}

QString KeptOffer::what() const {
  std::vector<std::string> choices = choicesPutBack;
  choices.insert(choices.end(), choicesChangedSince.begin(), choicesChangedSince.end());
  // Sorting by key keeps the wording the same whichever of the two lists a choice came from.
  std::sort(choices.begin(), choices.end());
  QString edited = frames() > 0 ? counted(frames(), QStringLiteral("frame")) : QString();
  if (!choices.empty()) edited += (edited.isEmpty() ? QString() : QStringLiteral(" and of ")) + listOf({}, choices);
  // The arg() with several texts fills its places in one pass, so a folder name holding "%1" is
  // left as it is.
  QString text = madeIn.isEmpty()
                     ? QStringLiteral("Edits of %1 made on %2 could not be saved in the roll").arg(edited, when())
                     : QStringLiteral("Edits of %1 made on %2 to the roll at %3 could not be saved there")
                           .arg(edited, when(), madeIn);
  const auto raws = static_cast<int>(kept.raws.size());
  if (rawsHere < raws) text += QStringLiteral(" (this folder holds %1 of its %2 raws)").arg(rawsHere).arg(raws);
  return text;
}

QString KeptOffer::named(const std::vector<int> &frames, const std::vector<std::string> &choices) {
  return listOf(frames, choices);
}

QString KeptOffer::putBackText() const { return listOf(putBack, choicesPutBack); }
QString KeptOffer::changedSinceText() const { return listOf(changedSince, choicesChangedSince); }
QString KeptOffer::changedSinceOwned() const { return listOf(changedSince, choicesChangedSince, &ownedChoiceName); }

std::optional<Box> KeptOffer::keptBox(const QString &raw) const {
  for (const KeptEdits::Frame &frame : kept.frames) {
    if (frame.raw != raw) continue;
    try {
      return Box::fromSession(member(frame.change.kept, "box"));
    } catch (const FormatError &) {
      // A kept box that cannot be read counts as none.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace korvel
