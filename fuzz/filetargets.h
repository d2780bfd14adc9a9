#ifndef VELKORA_FUZZ_FILETARGETS_H
#define VELKORA_FUZZ_FILETARGETS_H

// One entry per reader of a stored or imported file, shared by the libFuzzer programs
// (fuzz/) and by the replay of the committed corpus in the ordinary test suite. A
// reader of a settings file gets the bytes as that file, written into a fresh
// folder that is the current folder while it runs (readers open fixed relative
// paths, and a fresh path keeps QSettings from serving an earlier input from its
// cache); readers of single texts also get the bytes as one text (UTF-8). Each entry
// checks a few properties that must hold for every input; false means one broke.
// Every file is read through its owner, as the pages read it; the settings import
// needs a QApplication (offscreen platform).

#include "clientsetupdialog.h"
#include "fhelper.h"
#include "inputgroupfile.h"
#include "mscreengroupmanage.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "nodelistfile.h"
#include "pagescreenmodeconfig.h"
#include "peripheralformat.h"
#include "peripheraltablefile.h"
#include "protocol/wallconfigcodec.h"
#include "savednodetables.h"
#include "screenmodefile.h"
#include "scenepollfile.h"
#include "targets.h"
#include "videostreamtable.h"
#include "walllayout.h"
#include "walllayoutfile.h"
#include "wallstore.h"
#include "ziparchivereader.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace FileFuzzTargets {

using FuzzTargets::Target;
using FuzzTargets::Targets;

// A fresh folder, current while the scratch lives.
class Scratch
{
public:
    Scratch()
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(m_dir.path());
    }
    ~Scratch() { QDir::setCurrent(m_previous); }
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    bool write(const QString &relative, const QByteArray &bytes) const
    {
        const QString target = path(relative);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// Every file below root by relative path, with its content.
inline QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(QDir(root).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

inline QStringList topLevel(const QString &root)
{
    return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Fresh models for the readers that fill one (the program's own are singletons).
struct ScreenModel : MScreenGroupManage
{
};
struct SceneModel : MSenceManage
{
};

// The settings import: the bytes as the archive, imported into a settings folder
// that holds two files. A refused archive leaves the folder exactly as it was; no
// import leaves anything beside the folder. The reader itself: every entry it reads
// has its declared size. The plain extraction writes nowhere but its destination.
inline bool archive(const QByteArray &data)
{
    ZipArchiveReader reader;
    if (reader.openData(data)) {
        const ZipLimits limits;
        if (reader.entries().size() > limits.maxEntries)
            return false;
        for (int i = 0; i < reader.entries().size(); ++i) {
            QByteArray bytes;
            if (reader.readEntry(i, &bytes) && bytes.size() != reader.entries().at(i).size)
                return false;
        }
    }

    Scratch scratch;
    if (!scratch.isValid() || !scratch.write(QStringLiteral("in.zip"), data)
        || !scratch.write(QStringLiteral("config/App_Config.dat"), "app settings")
        || !scratch.write(QStringLiteral("config/sub/Local_Config.dat"), "local settings"))
        return true; // no room to try: nothing to check
    const QString config = scratch.path(QStringLiteral("config"));
    const QMap<QString, QByteArray> before = snapshot(config);
    const bool imported = ClientSetupDialog::importConfig(scratch.path(QStringLiteral("in.zip")), config);
    const QMap<QString, QByteArray> after = snapshot(config);
    if (!imported && after != before)
        return false;
    // A file with content is never emptied by an import.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()) || (!it.value().isEmpty() && after.value(it.key()).isEmpty()))
            return false;
    }
    if (topLevel(scratch.path(QString())) != QStringList({QStringLiteral("config"), QStringLiteral("in.zip")}))
        return false;

    FHelper::UnZipFile(scratch.path(QStringLiteral("in.zip")), scratch.path(QStringLiteral("out")));
    return topLevel(scratch.path(QString()))
           == QStringList({QStringLiteral("config"), QStringLiteral("in.zip"), QStringLiteral("out")});
}

// One NodeConfig text as the wall editor reads it; what it writes back of a wall
// reads as the same wall.
inline bool nodeConfig(const QString &text, ScreenModel *model)
{
    WallConfigCodec::NodeConfig c;
    if (!WallConfigCodec::parseNodeConfig(text, &c))
        return true;
    c.totalWidth();
    c.totalHeight();
    const QList<WallConfigCodec::WallWindow> parts = WallStore::loadIntoModel(c, model);
    if (parts.size() < c.windows.size())
        return false;
    for (const WallConfigCodec::Programming &p : WallConfigCodec::reprogramming(c)) {
        if (p.address.isEmpty() || p.setVideoWall.isEmpty() || p.setWindows.isEmpty())
            return false;
    }

    WallConfigCodec::NodeConfig back;
    if (!WallConfigCodec::parseNodeConfig(WallConfigCodec::formatNodeConfig(c), &back))
        return false;
    if (back.group != c.group || back.screenNumber != c.screenNumber || back.name != c.name || back.rows != c.rows
        || back.columns != c.columns || back.screenWidth != c.screenWidth || back.screenHeight != c.screenHeight
        || back.wallId != c.wallId || back.windows.size() != c.windows.size())
        return false;
    for (int i = 0; i < c.windows.size(); ++i) {
        const WallConfigCodec::WallWindow &a = c.windows.at(i);
        const WallConfigCodec::WallWindow &b = back.windows.at(i);
        if (a.bindIp != b.bindIp || a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height)
            return false;
    }
    return true;
}

// An output-list row; written back it reads the same.
inline bool rowData(const QString &text)
{
    const WallConfigCodec::RowData row = WallConfigCodec::parseRowData(text);
    const WallConfigCodec::RowData back = WallConfigCodec::parseRowData(
        WallConfigCodec::formatRowData(row.cells, row.uuid));
    return back.cells == row.cells && back.uuid == row.uuid;
}

// The wall editor's files: the output groups with their NodeConfig texts, and the
// output list; the bytes also as one NodeConfig text and one row.
inline bool wallLayoutFile(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    ScreenModel model;
    if (!nodeConfig(text, &model) || !rowData(text))
        return false;

    Scratch scratch;
    if (!scratch.isValid() || !scratch.write(QLatin1String(WallLayoutFile::kLayoutFile), data)
        || !scratch.write(NodeListFile::path(), data))
        return true;
    const QList<WallLayoutFile::OutputGroup> groups = WallLayoutFile::readGroups(
        QLatin1String(WallLayoutFile::kLayoutFile));
    for (int p = 0; p < groups.size(); ++p) {
        WallLayoutFile::shownGroupName(groups.at(p).name, p + 1, 1);
        for (const QString &wall : groups.at(p).walls) {
            if (!nodeConfig(wall, &model))
                return false;
        }
    }
    for (const QString &row : WallLayoutFile::readRows()) {
        if (!rowData(row))
            return false;
    }
    return true;
}

// A split-window text: at least one cell, never more than a wall holds windows.
inline bool splitModeText(const QString &text)
{
    int rows = 0;
    int cols = 0;
    WallLayout::splitMode(text, &rows, &cols);
    return rows >= 1 && cols >= 1 && qint64(rows) * cols <= WallLayout::kMaxWallWindows;
}

// The page's screen-mode file through its owner: the wall arrays into a fresh model,
// the layout buttons' arrays and the registry's node maps; the bytes also as one
// mode entry, one wall entry, one node-map entry and one split-window text.
inline bool screenModeFile(const QByteArray &data)
{
    const QString text = QString::fromUtf8(data);
    if (!splitModeText(text))
        return false;
    for (const PageScreenModeConfig::ModeItem &item : PageScreenModeConfig::parseModeEntry(text)) {
        if (!splitModeText(item.text))
            return false;
    }
    PageScreenModeConfig::SpliceWallEntry entry;
    if (PageScreenModeConfig::parseSpliceWallEntry(text, &entry)) {
        SCREEN_MAP_CONF conf;
        entry.applyTo(conf);
        if (!splitModeText(entry.layout))
            return false;
    }

    QString key;
    int number = 0;
    MSubCardManage::parseMapEntry(text, &key, &number);

    Scratch scratch;
    if (!scratch.isValid() || !scratch.write(ScreenModeFile::path(), data))
        return true;
    ScreenModel model;
    {
        QSettings settings(ScreenModeFile::path(), QSettings::IniFormat);
        PageScreenModeConfig::apply(settings, model);
    }
    const PageScreenModeConfig::Layouts layouts = PageScreenModeConfig::readLayouts();
    for (const QString &mode : layouts.modes)
        splitModeText(mode);
    // The registry's arrays, as it reads them at start.
    const char *const arrays[][2] = {{"InputSourceMap", "InputSourceMapData"},
                                     {"OutIpMapId", "OutIpMapIdData"},
                                     {"HideOutputNode", "outputNodeUuid"}};
    for (const auto &array : arrays) {
        for (const QString &entry : ScreenModeFile::readArray(QLatin1String(array[0]), QLatin1String(array[1])))
            MSubCardManage::parseMapEntry(entry, &key, &number);
    }
    return true;
}

// The scene tour file into a fresh model; the bytes also as one entry.
inline bool scenePollFile(const QByteArray &data)
{
    for (const SENCE_CONF &scene : ScenePollFile::parseEntry(QString::fromUtf8(data))) {
        if (scene.strName.contains(QLatin1Char(';')) || scene.strName.contains(QLatin1Char('#')))
            return false;
    }
    Scratch scratch;
    if (!scratch.isValid() || !scratch.write(QLatin1String(ScenePollFile::FileName), data))
        return true;
    SceneModel model;
    QSettings settings(QLatin1String(ScenePollFile::FileName), QSettings::IniFormat);
    ScenePollFile::read(settings, model);
    for (int group = 1; group <= 8; ++group)
        model.getPlanScenes(group);
    return true;
}

// A saved node-table row: written back it reads the same.
inline bool savedRow(const SavedNodeTables::Row &row)
{
    SavedNodeTables::Row back;
    return SavedNodeTables::decodeRow(SavedNodeTables::encodeRow(row), &back) && back.cells == row.cells
           && back.uuid == row.uuid && back.group == row.group;
}

// The two saved node tables; the bytes also as one row.
inline bool savedNodeTables(const QByteArray &data)
{
    SavedNodeTables::Row row;
    if (SavedNodeTables::decodeRow(QString::fromUtf8(data), &row) && !savedRow(row))
        return false;
    Scratch scratch;
    if (!scratch.isValid() || !scratch.write(NodeListFile::path(), data))
        return true;
    for (const char *array : {SavedNodeTables::kInputArray, SavedNodeTables::kOutputArray}) {
        for (const SavedNodeTables::Row &stored : SavedNodeTables::read(QLatin1String(array))) {
            if (!savedRow(stored))
                return false;
        }
    }
    return true;
}

// The input-group file through its owner, as the input list, the input-group dialog
// and the input page read it.
inline bool inputGroups(const QByteArray &data)
{
    Scratch scratch;
    if (!scratch.isValid() || !scratch.write(InputGroupFile::path(), data))
        return true;
    for (const InputGroupFile::Group &group : InputGroupFile::readGroups())
        InputGroupFile::readMembers(group.index);
    InputGroupFile::readAllMembers();
    return true;
}

// The three peripheral tables (GB2312 CSV) through their owner, each at its own
// place; the fields also through the text conversions of the serial and IR
// commands. No table file gives more rows than a table has.
inline bool peripheralCsv(const QByteArray &data)
{
    Scratch scratch;
    if (!scratch.isValid())
        return true;
    for (const QString &file : PeripheralTableFile::paths()) {
        if (!scratch.write(file, data))
            return true;
        const QList<QStringList> rows = PeripheralTableFile::read(file);
        if (rows.size() > PeripheralTableFile::kRowCount)
            return false;
        for (const QStringList &fields : rows) {
            for (const QString &field : fields) {
                const QString hex = PeripheralFormat::toHexText(field);
                PeripheralFormat::toAsciiText(field);
                PeripheralFormat::toAsciiText(hex);
                PeripheralFormat::evenHexDigits(field);
                FHelper::isHexStr(field);
            }
        }
    }
    return true;
}

// A VideoStream row as the database query gives it: the bytes split at "\x1f" into
// columns, each typed by its first byte as SQLite may hand it over (text, integer,
// real, blob or NULL). A row taken is numbered 100..200.
inline bool videoStreamRow(const QByteArray &data)
{
    QVariantList columns;
    for (const QByteArray &part : data.split('\x1f')) {
        const QByteArray rest = part.mid(1);
        switch (part.isEmpty() ? 0 : part.at(0) % 5) {
        case 1:
            columns << rest.toLongLong();
            break;
        case 2:
            columns << rest.toDouble();
            break;
        case 3:
            columns << rest;
            break;
        case 4:
            columns << QVariant();
            break;
        default:
            columns << QString::fromUtf8(rest);
            break;
        }
    }
    VideoStreamRow row;
    QString why;
    if (!VideoStreamTable::parseRow(columns, &row, &why))
        return !why.isEmpty();
    return row.videoStreamIndex >= VideoStreamTable::kFirstCard && row.videoStreamIndex <= VideoStreamTable::kLastCard;
}

inline const Targets &targets()
{
    static const Target all[] = {
        {"archive", &archive},
        {"walllayoutfile", &wallLayoutFile},
        {"screenmodefile", &screenModeFile},
        {"scenepollfile", &scenePollFile},
        {"savednodetables", &savedNodeTables},
        {"inputgroups", &inputGroups},
        {"peripheralcsv", &peripheralCsv},
        {"videostreamrow", &videoStreamRow},
    };
    static const Targets set(all);
    return set;
}

} // namespace FileFuzzTargets

#endif // VELKORA_FUZZ_FILETARGETS_H
