#ifndef WALLCONFIGCODEC_H
#define WALLCONFIGCODEC_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Texts the wall editor keeps and sends: the "NodeConfig" record of one wall, the
// "RowData" record of one output-list row, the texts that program a wall's output
// nodes, and the choice of a free wall identifier. Pure functions, no I/O.
namespace WallConfigCodec {

// Wall identifiers the editor hands out: from kFirstWallId up to, not including,
// kLastWallId (the form admits kLastWallId when typed).
constexpr int kFirstWallId = 600001;
constexpr int kLastWallId = 699999;
// A NodeConfig text needs all nine fields to describe a wall.
constexpr int kNodeConfigFields = 9;
// What a wall record can hold: the editor's ranges of rows, columns and the pixel
// size of one screen, and no more windows than the wall view's pool.
constexpr int kMaxRows = 8;
constexpr int kMaxColumns = 14;
constexpr int kMaxScreenSide = 16384;
constexpr int kMaxWindows = 300;

// One window of a wall: the output node showing it (empty when none) and its
// rectangle in wall pixels.
struct WallWindow
{
    QString bindIp;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One wall: "group;screen;name;rows;columns;width;height;id;windows", the windows
// "ip#x#y#w#h" joined by ",". The single-screen sizes stay as typed.
struct NodeConfig
{
    int group = 0;
    int screenNumber = 1;
    QString name;
    int rows = 1;
    int columns = 1;
    QString screenWidth;
    QString screenHeight;
    int wallId = -1;
    QList<WallWindow> windows;
    // Field 8 as stored.
    QString windowsText;

    // Width and height of the whole wall; 64 bits, so stored sizes cannot overflow.
    qint64 totalWidth() const;
    qint64 totalHeight() const;
};

// Splits text at ";" (empty fields kept). false, out untouched, with fewer than nine
// fields. Numbers that do not read give 0; the windows are those of readWindows
// with strict set.
bool parseNodeConfig(const QString &text, NodeConfig *out);
// Field 8: the parts between ","; strict skips parts with fewer than five "#"
// fields, otherwise every part (also an empty one) gives a window and missing
// fields give an empty address or 0.
QList<WallWindow> readWindows(const QString &field, bool strict);
// The stored form; a wall without windows ends with the ";" after the identifier.
QString formatNodeConfig(const NodeConfig &config);

// Characters an operator's wall name may not hold: they split the records the name
// is stored in.
QString forbiddenNameCharacters();
bool isStorableName(const QString &name);

// One output-list row: the four cells and the node uuid.
struct RowData
{
    QStringList cells;
    QString uuid;
};
// Every cell followed by ";", then the uuid. Cells and uuid come from the network:
// a ";" in them is written as a blank so the row splits back as written.
QString formatRowData(const QStringList &cells, const QString &uuid);
// Splits at ";": the last part is the uuid, the others the cells (any number; the
// reader decides what to keep).
RowData parseRowData(const QString &text);

// The first identifier from kFirstWallId below kLastWallId not in used; current
// when every one of them is taken.
int proposeWallId(const QList<int> &used, int current);

// "{SetVideoWall;<id>;<wall w>,<wall h>;<x>,<y>,<w>,<h>}" with 64-bit wall sizes.
QString setVideoWall(int wallId, qint64 wallWidth, qint64 wallHeight, const WallWindow &window);

// Why a stored wall cannot be used (rows, columns or single-screen size outside the
// editor's ranges, more windows in field 8 than kMaxWindows); empty when it can.
QString recordProblem(const NodeConfig &config);
// The number of windows field 8 holds (every part counts, as the wall model reads it).
int windowCount(const NodeConfig &config);

// An IPv4 subnet of this host, for telling its network and broadcast addresses
// from node addresses.
struct Subnet
{
    quint32 network = 0;
    quint32 mask = 0;
};

// Whether a command may go to address: a dotted unicast address that can be a node
// (Ipv4Address::isNodeAddress) and neither the network nor the broadcast address of
// one of localSubnets (subnets of /31 and /32 have neither).
bool isUnicastNodeAddress(const QString &address, const QList<Subnet> &localSubnets);

// Re-programming of one stored wall after a settings import: for every window of the
// stored field 8 (every part, as the wall model reads it), in window order, its part
// of the wall and then no windows. Nothing for a wall with a recordProblem; windows
// whose address is not a unicast node address are left out and, when refused is
// given, their non-empty addresses appended to it.
struct Programming
{
    QString address;
    QString setVideoWall;
    QString setWindows;
};
QList<Programming> reprogramming(const NodeConfig &config, const QList<Subnet> &localSubnets = {},
                                 QStringList *refused = nullptr);

} // namespace WallConfigCodec

#endif // WALLCONFIGCODEC_H
