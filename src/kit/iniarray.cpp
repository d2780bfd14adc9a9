/*
 * Reads and writes numbered QSettings arrays by the entries really stored. entryIndexes() finds
 * the positions that hold keys, read() fetches one key through them, and rewrite() replaces the
 * array with entries numbered without gaps.
 */
#include "iniarray.h"

#include <QSettings>

#include <algorithm>

namespace IniArray {

QList<int> entryIndexes(QSettings &settings, const QString &array, int maxEntries, bool *more)
{
    if (more)
        *more = false;
    // Opened only to learn the stored size; closed at once because the entries are then walked as
    // plain groups.
    const int size = settings.beginReadArray(array);
    settings.endArray();
    QList<int> indexes;
    if (size <= 0)
        return indexes;
    settings.beginGroup(array);
    const QStringList groups = settings.childGroups();
    QList<int> numbers;
    for (const QString &group : groups) {
        bool ok = false;
        const int n = group.toInt(&ok);
        // Only the names the array itself writes ("1", "2", ...): "01" or "+1"
        // would name the same entry twice.
        if (!ok || n < 1 || n > size || QString::number(n) != group)
            continue;
        numbers << n;
    }
    // Group names are text, where "10" sorts before "2"; entries must come out in numeric order.
    std::sort(numbers.begin(), numbers.end());
    for (int n : qAsConst(numbers)) {
        settings.beginGroup(QString::number(n));
        const bool hasKeys = !settings.childKeys().isEmpty();
        settings.endGroup();
        if (!hasKeys)
            continue;
        // Checked after entries without keys are skipped, so *more means a further filled entry.
        // With entries 1, 3 and 4 filled and maxEntries 2, the result is 0 and 2, and *more is
        // true.
        if (maxEntries >= 0 && indexes.size() >= maxEntries) {
            if (more)
                *more = true;
            break;
        }
        indexes << n - 1;
    }
    settings.endGroup();
    return indexes;
}

QString text(const QVariant &value)
{
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QStringList read(QSettings &settings, const QString &array, const QString &key, int maxEntries, bool *more)
{
    const QList<int> indexes = entryIndexes(settings, array, maxEntries, more);
    QStringList values;
    settings.beginReadArray(array);
    for (int i : indexes) {
        settings.setArrayIndex(i);
        const QVariant value = settings.value(key);
        values << text(value);
    }
    settings.endArray();
    return values;
}

void rewrite(QSettings &settings, const QString &array, const QString &key, const QStringList &values)
{
    // Without this, old entries past the new count and other keys of the reused ones would stay in
    // the file.
    settings.remove(array);
    settings.beginWriteArray(array, values.size());
    for (int i = 0; i < values.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(key, values.at(i));
    }
    settings.endArray();
}

// One character replaces one, so the length stays the same; nothing here turns them back.
QString protectSeparators(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case ',':
            c = QChar(0xFF0C);
            break;
        case '#':
            c = QChar(0xFF03);
            break;
        case '$':
            c = QChar(0xFF04);
            break;
        case ';':
            c = QChar(0xFF1B);
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace IniArray
