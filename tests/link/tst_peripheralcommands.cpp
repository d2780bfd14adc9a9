// Pass-through commands of the peripheral tables: ports by kind and the IO switch texts.
#include "protocol/peripheralcommands.h"

#include <QtTest>

class TestPeripheralCommands : public QObject
{
    Q_OBJECT
private slots:
    void ports();
    void ioSwitch();
};

void TestPeripheralCommands::ports()
{
    QCOMPARE(PeripheralCommands::port(PeripheralCommands::Rs232), quint16(16232));
    QCOMPARE(PeripheralCommands::port(PeripheralCommands::Io), quint16(16458));
    QCOMPARE(PeripheralCommands::port(PeripheralCommands::Ir), quint16(16457));
    QCOMPARE(PeripheralCommands::port(-1), quint16(0));
    QCOMPARE(PeripheralCommands::port(3), quint16(0));
}

void TestPeripheralCommands::ioSwitch()
{
    QCOMPARE(PeripheralCommands::ioSwitch(true).toUtf8(), QByteArray("IO_0=1"));
    QCOMPARE(PeripheralCommands::ioSwitch(false).toUtf8(), QByteArray("IO_0=0"));
}

QTEST_GUILESS_MAIN(TestPeripheralCommands)
#include "tst_peripheralcommands.moc"
