/*
 * Reads and rewrites one numbered array through the group and array calls of QSettings, and swaps
 * separator characters in text one for one. Each begin call is closed by its end call, so the
 * settings object returns to the caller's group, to which the array name is relative.
 */
#include "iniarray.h"

#include <QSettings>

namespace IniArray {

QStringList read(QSettings &settings, const QString &array, const QString &key)
{
    // Entries past the highest stored one hold no keys and would be skipped:
    // stopping there keeps a damaged "size" from running for ever.
    int highest = 0;
    settings.beginGroup(array);
    const QStringList entries = settings.childGroups();
    settings.endGroup();
    for (const QString &entry : entries) {
        bool ok = false;
        const int n = entry.toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }

    QStringList values;
    // The smaller count wins: a size of 5000 with highest entry 3 gives three passes. Index i is
    // zero-based and addresses entry i + 1.
    const int size = qMin(settings.beginReadArray(array), highest);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        if (settings.childKeys().isEmpty())
            continue;
        values << settings.value(key).toString();
    }
    settings.endArray();
    return values;
}

void rewrite(QSettings &settings, const QString &array, const QString &key, const QStringList &values)
{
    // Without this, a shorter list would leave old entries past its end, and kept entries would
    // retain their other keys.
    settings.remove(array);
    settings.beginWriteArray(array, values.size());
    for (int i = 0; i < values.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(key, values.at(i));
    }
    settings.endArray();
}

QString protectSeparators(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case ',': c = QChar(0xFF0C); break;
        case '#': c = QChar(0xFF03); break;
        case '$': c = QChar(0xFF04); break;
        case ';': c = QChar(0xFF1B); break;
        default: break;
        }
    }
    return out;
}

} // namespace IniArray
