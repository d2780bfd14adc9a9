// Starts fake input and output nodes on consecutive addresses and prints every
// datagram they hear. The output nodes keep the walls, windows and scenes the client
// sets and serve their base map by TFTP; every node keeps what was set on it in a state
// folder, so a restart finds it as the client left it. The input nodes serve moving test pictures on their RTSP
// addresses when GStreamer's RTSP server is installed. Run it inside a private network namespace (scripts/netns.sh)
// next to the client, so that nothing reaches a real network.

#include "fakenode.h"
#include "fakenodeconfig.h"
#include "fakenodetftp.h"
#include "fakewall.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {
// The test pictures of the input nodes: one helper process serving every input's
// RTSP address. Without it the nodes work as before and say once why there is no picture.
QProcess *startPictures(const QStringList &inputIps, QObject *parent)
{
    const QString script = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fakestreams.py"));
    // Debian's own Python: another python3 first on PATH may lack the gi module.
    const QString python = QStringLiteral("/usr/bin/python3");
    auto say = [](const QString &why) {
        std::fprintf(stderr, "fakenodes: no test pictures on the input nodes: %s\n", qPrintable(why));
    };
    if (inputIps.isEmpty())
        return nullptr;
    if (!QFileInfo::exists(python) || !QFileInfo::exists(script)) {
        say(QStringLiteral("%1 or %2 is missing").arg(python, script));
        return nullptr;
    }
    QStringList args{script};
    for (const QString &ip : inputIps)
        args << QStringLiteral("--node") << ip;
    auto *process = new QProcess(parent);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process] {
        if (process->readAllStandardOutput().contains("READY"))
            std::fprintf(stdout, "test pictures on rtsp://<input>/0, /1 and /2\n");
        std::fflush(stdout);
    });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [process, say](int code, QProcess::ExitStatus) {
                         QString why = QString::fromUtf8(process->readAllStandardError()).trimmed();
                         if (code == 3)
                             why += QStringLiteral(" (install gir1.2-gst-rtsp-server-1.0, python3-gi and "
                                                   "gstreamer1.0-plugins-ugly: scripts/install-deps.sh)");
                         say(why.isEmpty() ? QStringLiteral("the picture server ended (%1)").arg(code) : why);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, say](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            say(process->errorString());
    });
    // Its standard input stays open while we run: it ends when that closes, however we end.
    process->start(python, args);
    return process;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fakenodes"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fake input and output nodes for trying the client without devices."));
    parser.addHelpOption();
    const QCommandLineOption inputs(QStringLiteral("inputs"), QStringLiteral("Number of input nodes (default 4)."),
                                    QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption outputs(QStringLiteral("outputs"), QStringLiteral("Number of output nodes (default 4)."),
                                     QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption prefix(QStringLiteral("prefix"),
                                    QStringLiteral("First three parts of the node addresses (default 127.0.0)."),
                                    QStringLiteral("a.b.c"), QStringLiteral("127.0.0"));
    const QCommandLineOption first(QStringLiteral("first"),
                                   QStringLiteral("Last part of the first address (default 2)."), QStringLiteral("n"),
                                   QStringLiteral("2"));
    const QCommandLineOption interfaceIp(QStringLiteral("client-interface"),
                                         QStringLiteral("Address of the client's interface, where the nodes join the "
                                                        "multicast groups (default 127.0.0.1)."),
                                         QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not print the datagrams."));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Folder where the nodes keep what was set on them, one subfolder "
                                                  "per node (default run/fakenodes). Delete it to start clean."),
                                   QStringLiteral("folder"), QStringLiteral("run/fakenodes"));
    parser.addOptions({inputs, outputs, prefix, first, interfaceIp, quiet, state});
    parser.process(app);

    const int nInputs = parser.value(inputs).toInt();
    const int nOutputs = parser.value(outputs).toInt();
    const int firstHost = parser.value(first).toInt();
    if (nInputs < 0 || nOutputs < 0 || firstHost < 1 || firstHost + nInputs + nOutputs > 255) {
        std::fprintf(stderr, "fakenodes: bad node count or address\n");
        return 2;
    }
    const QDir stateDir(parser.value(state));
    if (parser.value(state).isEmpty() || !stateDir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "fakenodes: cannot make the state folder \"%s\"\n", qPrintable(parser.value(state)));
        return 2;
    }

    QTextStream out(stdout);
    QList<FakeNode *> nodes;
    QList<std::shared_ptr<FakeNodeConfig>> configs;
    QList<std::shared_ptr<FakeWall>> walls;
    QStringList inputIps;
    for (int i = 0; i < nInputs + nOutputs; ++i) {
        const QString ip = QStringLiteral("%1.%2").arg(parser.value(prefix), QString::number(firstHost + i));
        auto *node = new FakeNode(i < nInputs ? FakeNode::Input : FakeNode::Output, ip, parser.value(interfaceIp),
                                  &app);
        // Named by kind too: after a change of --inputs an address may hold the other kind.
        const QString folder = stateDir.absoluteFilePath(
            (node->kind() == FakeNode::Input ? QStringLiteral("input-") : QStringLiteral("output-")) + ip);
        // Answers every query of the node pages and keeps what they set.
        configs << serveNodeConfiguration(*node, folder);
        // Output nodes keep walls, windows and scenes; their "[media.scode]" reports the wall.
        if (node->kind() == FakeNode::Output)
            walls << serveWall(*node, configs.last(), folder);
        else
            inputIps << ip;
        if (!node->start()) {
            std::fprintf(stderr, "fakenodes: %s\n", qPrintable(node->errorString()));
            return 1;
        }
        // The base map ("bk.jpg") the client reads and uploads.
        if (node->kind() == FakeNode::Output) {
            auto *tftp = new FakeNodeTftp(ip, QDir(folder).filePath(QStringLiteral("tftp")), &app);
            if (!tftp->start())
                std::fprintf(stderr, "fakenodes: no base-map upload to %s: %s (port 69 needs scripts/netns.sh)\n",
                             qPrintable(ip), qPrintable(tftp->errorString()));
        }
        nodes << node;
        out << (node->kind() == FakeNode::Input ? "input  " : "output ") << ip << "  uuid " << node->uuid() << '\n';
        if (!parser.isSet(quiet)) {
            QObject::connect(node, &FakeNode::datagramReceived, node, [node, &out](const FakeDatagram &d) {
                out << QDateTime::fromMSecsSinceEpoch(d.msecsSinceEpoch).toString(QStringLiteral("HH:mm:ss.zzz"))
                    << "  " << node->ip() << ':' << d.localPort << " <- " << d.sender.toString() << ':' << d.senderPort
                    << "  " << QString::fromUtf8(d.bytes.left(300)) << '\n';
                out.flush();
            });
        }
    }
    out << "state in " << stateDir.absolutePath() << " (delete it to start clean)\n";
    out << "listening; Ctrl+C ends\n";
    out.flush();
    startPictures(inputIps, &app);
    return app.exec();
}
