/*
 * Finds a path's last part by scanning back from its end: "clips/a" gives "a", and "clips/" an
 * empty string.
 */
#include "NamePart.h"

QStringView platformPathDelimiters()
{
#ifdef Q_OS_WIN
    return u"\\/:";
#else
    return u"/";
#endif
}

QString namePart(const QString& path, QStringView delimiters)
{
    for (qsizetype i = path.size(); i > 0; --i) {
        if (delimiters.contains(path.at(i - 1)))
            return path.mid(i);
    }
    return path;
}
