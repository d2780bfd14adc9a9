#ifndef SUBCARDCONF_H
#define SUBCARDCONF_H

#include "wallrecords.h"

#include <QMetaType>
#include <QString>

// One node or custom stream as the client knows it; a plain value, copied everywhere.
struct SUB_CARD_CONF
{
    int nIndexCard = -1; // input number 1.., custom stream 100..200, -1 for none
    bool online = false; // answered discovery, or a registered custom stream
    SUBTITLE_CONF osd;   // the node's subtitle settings

    QString node_model; // "input" or "output"
    QString node_board;
    QString hw_name;
    QString tick_module; // master/slave role as the node reports it
    bool sync = false;
    QString node_ip;
    QString node_mac;
    QString strName;
    QString software_version;
    QString hardware_version;
    QString mode;
    QString uuid;
    QString barcode;
    bool bPublic = false;

    QString node_mMcastIp;
    quint16 node_mMcastPort = 0;
    QString node_s0McastIp;
    quint16 node_s0McastPort = 0;
    QString node_s1McastIp;
    quint16 node_s1McastPort = 0;
    QString node_snapMcastIp;
    quint16 node_snapMcastPort = 0;

    QString mainStream; // RTSP URLs of a custom stream
    QString subStream;
};

Q_DECLARE_METATYPE(SUB_CARD_CONF)

#endif // SUBCARDCONF_H
