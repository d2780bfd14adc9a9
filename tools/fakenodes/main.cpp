// Starts fake input and output nodes on consecutive addresses and prints every
// datagram they hear. Run it inside a private network namespace (scripts/netns.sh)
// next to the client, so that nothing reaches a real network.

#include "fakenode.h"
#include "fakenodeconfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fakenodes"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake input and output nodes for trying the client without devices."));
    parser.addHelpOption();
    const QCommandLineOption inputs(QStringLiteral("inputs"), QStringLiteral("Number of input nodes (default 4)."),
                                    QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption outputs(QStringLiteral("outputs"), QStringLiteral("Number of output nodes (default 4)."),
                                     QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption prefix(QStringLiteral("prefix"),
                                    QStringLiteral("First three parts of the node addresses (default 127.0.0)."),
                                    QStringLiteral("a.b.c"), QStringLiteral("127.0.0"));
    const QCommandLineOption first(QStringLiteral("first"), QStringLiteral("Last part of the first address (default 2)."),
                                   QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption interfaceIp(QStringLiteral("client-interface"),
                                         QStringLiteral("Address of the client's interface, where the nodes join the "
                                                        "multicast groups (default 127.0.0.1)."),
                                         QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Do not print the datagrams."));
    parser.addOptions({inputs, outputs, prefix, first, interfaceIp, quiet});
    parser.process(app);

    const int nInputs = parser.value(inputs).toInt();
    const int nOutputs = parser.value(outputs).toInt();
    const int firstHost = parser.value(first).toInt();
    if (nInputs < 0 || nOutputs < 0 || firstHost < 1 || firstHost + nInputs + nOutputs > 255) {
        std::fprintf(stderr, "fakenodes: bad node count or address\n");
        return 2;
    }

    QTextStream out(stdout);
    QList<FakeNode *> nodes;
    QList<std::shared_ptr<FakeNodeConfig>> configs;
    for (int i = 0; i < nInputs + nOutputs; ++i) {
        const QString ip = QStringLiteral("%1.%2").arg(parser.value(prefix), QString::number(firstHost + i));
        auto *node = new FakeNode(i < nInputs ? FakeNode::Input : FakeNode::Output, ip, parser.value(interfaceIp), &app);
        // Answers every query of the node pages and keeps what they set.
        configs << serveNodeConfiguration(*node);
        if (!node->start()) {
            std::fprintf(stderr, "fakenodes: %s\n", qPrintable(node->errorString()));
            return 1;
        }
        nodes << node;
        out << (node->kind() == FakeNode::Input ? "input  " : "output ") << ip << "  uuid " << node->uuid() << '\n';
        if (!parser.isSet(quiet)) {
            QObject::connect(node, &FakeNode::datagramReceived, node, [node, &out](const FakeDatagram &d) {
                out << QDateTime::fromMSecsSinceEpoch(d.msecsSinceEpoch).toString(QStringLiteral("HH:mm:ss.zzz"))
                    << "  " << node->ip() << ':' << d.localPort << " <- " << d.sender.toString() << ':'
                    << d.senderPort << "  " << QString::fromUtf8(d.bytes.left(300)) << '\n';
                out.flush();
            });
        }
    }
    out << "listening; Ctrl+C ends\n";
    out.flush();
    return app.exec();
}
