#ifndef NODECOMMANDS_H
#define NODECOMMANDS_H

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "commandplan.h"
#include "noderows.h"
#include "protocolconstants.h"

// The configuration commands, queries and restore-default series of the node pages,
// built from what the parameter rows hold, without sockets or widgets. A page reads its
// rows into NodeRowValue records, asks for a plan and runs its steps; everything that
// decides what goes out, in which order and with which pauses lives here.

// One parameter row as the command builder sees it.
struct NodeRowValue
{
    enum Editor { NoEditor, Choice, Line, Spin, Slider };

    bool ticked = false;
    // Only the base-map rows look at it: a row the base-map mode hides sends nothing.
    bool shown = true;
    QString current; // column "当前值": the text the node reported
    // The node's own code behind a current text the page had no text for (left empty):
    // a whole template that must repeat the node's setting carries it.
    QString reported;
    Editor editor = NoEditor;
    QString text;       // choice text, line-edit text or the slider's value label
    int position = -1;  // choice index
    QList<int> numbers; // the spin boxes of the editor, in order

    // The modified value: a choice, line edit or slider with a non-empty trimmed text,
    // or the first spin box. Empty (and false) when the editor yields nothing.
    bool yields() const;
    QString modified() const;
    // Ticked and yielding: the modified value; otherwise the current value.
    QString value() const;
};

// A page's rows by their row enum (noderows.h).
using NodeRows = QMap<int, NodeRowValue>;

// The node pages' plans are command plans; NodeStep is their step.
using NodeStep = CommandStep;

// Filling of the JSON command texts.
namespace NodeJsonCommand {

// The text as the inside of a JSON string: '"', '\' and control characters escaped;
// anything else, Chinese included, unchanged.
QString escape(const QString &text);
// A value that may stand without quotes: an integer ("-?[0-9]+") or true/false.
bool isBareValue(const QString &value);

// A bare value as it goes out: an integer in canonical decimal (leading zeros
// dropped, "-0" kept); anything else unchanged.
QString canonicalBare(const QString &value);

// Fills %1..%9 of tmpl in one pass, so a value holding "%1" is never filled again.
// A placeholder right after a double quote takes its value escaped; a bare one takes
// it only when isBareValue holds, in canonical decimal. Returns false with *badIndex (0-based) at the first
// refused value; *out is then incomplete and must not be sent.
bool fill(const QString &tmpl, const QStringList &values, QString *out, int *badIndex = nullptr);

// {"Function":"getSystemMsg","Type":"System","Value":{"<key>":"echo"}}
QString query(const QString &key);
QString netQuery();      // get_net_config
QString vencQuery();     // get_venc_config
QString softwareQuery(); // get_software_config
QString mediaQuery();    // get_media_message
QString logQuery();      // getLog / get_sys_msg
// The cross-network forms name the link's group and port as reply address; the net
// and software queries also name the node.
QString netQueryCrossNetwork(const QString &nodeIp);
QString vencQueryCrossNetwork();
QString softwareQueryCrossNetwork(const QString &nodeIp);

QString inputAudioDefault();
QString outputAudioDefault();
QString deleteConfig();
QString deleteOsd();
// Turns IR off before an IO change and IO off before an IR change (fixed texts).
QString irOff();
QString ioOff();
// Tells a node to show the uploaded "bk.jpg".
QString setBaseMapPicture();

} // namespace NodeJsonCommand

// Bare words of the node side services and the plain file commands.
namespace NodeServiceText {
QString peripheralQuery();  // "reply", peripheral service
QString lcdQuery();         // "replyoled", panel service
QString kvmQuery();         // "getKvmInfo", KVM service
QString peripheralDelete(); // "del"
QString reboot();           // "[RESET]"
// "[DELETE]media.json", "[DELETE]media.scode", "[DELETE]software.ini", "[DELETE]server_data"
QStringList outputFileDeletes();
} // namespace NodeServiceText

// Why a "设置" sends nothing.
struct NodeSetPlan
{
    enum Error { NoError, NothingTicked, BadIp, BadMask, BadGateway, BadValue };
    Error error = NoError;
    QString badCommand; // BadValue: the command that held the refused value
    QString badValue;
    QList<NodeStep> steps;
};

namespace NodeCommands {

// The whole "设置" series of one parameter page (a NodePage), checked before anything goes out:
// a bad address or a value that cannot stand bare refuses the whole run.
// colour: the colour last chosen with the page's colour button (invalid when none).
NodeSetPlan buildSet(Protocol::NodeSide side, int page, const NodeRows &rows, const QColor &colour);

// The queries a click on a node row sends for the parameter page shown, by the
// side's scan mode; empty for another mode.
QList<NodeStep> rowClickQueries(Protocol::NodeSide side, int page, int scanMode, const QString &address,
                                bool currentRowOnline);

// The restore-default series for one node; withAudioDefault for the ticked-row path.
QList<NodeStep> restoreDefaults(Protocol::NodeSide side, const QString &address, bool withAudioDefault);

// "与输入分辨率一致" in either language.
bool isSameAsInput(const QString &text);

} // namespace NodeCommands

#endif // NODECOMMANDS_H
