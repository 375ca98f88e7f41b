// Removes what identifies the user's files from a text before it is sent.
#pragma once

#include <QString>
#include <QStringList>

namespace korvel {

// Replaces every name of `names` of 3 characters or more, longest first: a
// name holding "/" (a folder) by "<folder>", any other (a raw, or a raw's
// stem) by "<raw>"; then every occurrence of `home` by "~". A result longer
// than `limit` keeps its last limit - 1 characters after "…".
QString scrubText(QString text, const QStringList &names, const QString &home, int limit);

}  // namespace korvel
