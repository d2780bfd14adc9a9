#include "decoderrelease.h"

#include "ipv4address.h"
#include "protocol/wallcommands.h"

#include <QDebug>
#include <QTimer>

DecoderRelease::DecoderRelease(Send send, QObject *parent)
    : QObject(parent)
    , m_send(std::move(send))
{
}

bool DecoderRelease::isRunning(const QString &ip) const
{
    quint32 address = 0;
    return Ipv4Address::parse(ip, &address) && m_running.contains(address);
}

bool DecoderRelease::start(const QString &ip)
{
    quint32 address = 0;
    if (!Ipv4Address::parse(ip, &address) || m_running.contains(address))
        return false;
    m_running.insert(address);
    const QString target = Ipv4Address::fromValue(address);
    m_send(target, Protocol::kWallPort, WallCommands::releaseVideoWall());
    // A precise timer: a coarse one may fire up to 5 % early.
    QTimer::singleShot(kGapMs, Qt::PreciseTimer, this, [this, address, target] {
        m_send(target, Protocol::kWallPort, WallCommands::releaseWindows());
        // The sequence ends one gap after its last command, as a paced pair would.
        QTimer::singleShot(kGapMs, Qt::PreciseTimer, this, [this, address] { m_running.remove(address); });
    });
    return true;
}
