#pragma once

#include <QString>
#include <QStringView>

// Characters that end a folder in a path: on Windows a backslash, a slash or
// the colon after a drive letter; elsewhere only the slash, since a file name
// there may itself contain a colon or a backslash.
QStringView platformPathDelimiters();

// The part of path after its last delimiter, or the whole path if it has none.
QString namePart(const QString& path, QStringView delimiters = platformPathDelimiters());
