#include "wallconfigcodec.h"

#include "fhelper.h"
#include "wallcommands.h"

#include <algorithm>

namespace WallConfigCodec {

qint64 NodeConfig::totalWidth() const
{
    return qint64(screenWidth.trimmed().toInt()) * columns;
}

qint64 NodeConfig::totalHeight() const
{
    return qint64(screenHeight.trimmed().toInt()) * rows;
}

QList<WallWindow> readWindows(const QString &field, bool strict)
{
    QList<WallWindow> windows;
    const QStringList parts = field.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QStringList f = part.split(QLatin1Char('#'));
        if (strict && f.size() < 5)
            continue;
        WallWindow w;
        w.bindIp = f.value(0);
        w.x = f.value(1).toInt();
        w.y = f.value(2).toInt();
        w.width = f.value(3).toInt();
        w.height = f.value(4).toInt();
        windows.append(w);
    }
    return windows;
}

bool parseNodeConfig(const QString &text, NodeConfig *out)
{
    const QStringList f = text.split(QLatin1Char(';'));
    if (f.size() < kNodeConfigFields || !out)
        return false;
    NodeConfig c;
    c.group = f.at(0).toInt();
    c.screenNumber = f.at(1).toInt();
    c.name = f.at(2);
    c.rows = f.at(3).toInt();
    c.columns = f.at(4).toInt();
    c.screenWidth = f.at(5);
    c.screenHeight = f.at(6);
    c.wallId = f.at(7).trimmed().toInt();
    c.windowsText = f.at(8);
    c.windows = readWindows(c.windowsText, true);
    *out = c;
    return true;
}

QString formatNodeConfig(const NodeConfig &c)
{
    QString text;
    text += QString::number(c.group) + QLatin1Char(';');
    text += QString::number(c.screenNumber) + QLatin1Char(';');
    text += c.name + QLatin1Char(';');
    text += QString::number(c.rows) + QLatin1Char(';');
    text += QString::number(c.columns) + QLatin1Char(';');
    text += c.screenWidth + QLatin1Char(';');
    text += c.screenHeight + QLatin1Char(';');
    text += QString::number(c.wallId) + QLatin1Char(';');
    QStringList windows;
    for (const WallWindow &w : c.windows) {
        windows.append(w.bindIp + QLatin1Char('#') + QString::number(w.x) + QLatin1Char('#') + QString::number(w.y)
                       + QLatin1Char('#') + QString::number(w.width) + QLatin1Char('#')
                       + QString::number(w.height));
    }
    text += windows.join(QLatin1Char(','));
    return text;
}

QString forbiddenNameCharacters()
{
    return QStringLiteral(";,#$");
}

bool isStorableName(const QString &name)
{
    const QString forbidden = forbiddenNameCharacters();
    return std::none_of(name.cbegin(), name.cend(), [&](QChar c) { return forbidden.contains(c); });
}

QString formatRowData(const QStringList &cells, const QString &uuid)
{
    QString text;
    for (QString cell : cells)
        text += cell.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(';');
    QString id = uuid;
    return text + id.replace(QLatin1Char(';'), QLatin1Char(' '));
}

RowData parseRowData(const QString &text)
{
    RowData row;
    row.cells = text.split(QLatin1Char(';'));
    row.uuid = row.cells.takeLast();
    return row;
}

int proposeWallId(const QList<int> &used, int current)
{
    QList<int> sorted = used;
    std::sort(sorted.begin(), sorted.end());
    int candidate = kFirstWallId;
    for (int id : qAsConst(sorted)) {
        if (id < candidate)
            continue;
        if (id > candidate)
            break;
        ++candidate;
    }
    return candidate < kLastWallId ? candidate : current;
}

QString setVideoWall(int wallId, qint64 wallWidth, qint64 wallHeight, const WallWindow &w)
{
    return QStringLiteral("{SetVideoWall;%1;%2,%3;%4,%5,%6,%7}")
        .arg(QString::number(wallId), QString::number(wallWidth), QString::number(wallHeight),
             QString::number(w.x), QString::number(w.y), QString::number(w.width), QString::number(w.height));
}

QList<Programming> reprogramming(const NodeConfig &config)
{
    QList<Programming> out;
    const QList<WallWindow> windows = readWindows(config.windowsText, false);
    for (const WallWindow &w : windows) {
        if (!FHelper::IsIpAddress(w.bindIp))
            continue;
        out.append({w.bindIp, setVideoWall(config.wallId, config.totalWidth(), config.totalHeight(), w),
                    WallCommands::clearWindows(config.wallId)});
    }
    return out;
}

} // namespace WallConfigCodec
