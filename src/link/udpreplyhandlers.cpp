// Reply handlers of the wall protocol reports and the node configuration replies.
// The dispatch in UdpCommunication::dispatch() reaches each of them by its marker;
// until a handler reads its reply, the text is only logged here.

#include "udpcommunication.h"

#include <QDebug>

// "GetWindows": the window report of a decoder.
void UdpCommunication::getOpenWindows(QString text)
{
    qDebug() << "UdpCommunication::getOpenWindows---not read yet:" << text;
}

// "CallScene": a scene called by a decoder's own scene tour.
void UdpCommunication::setCurrentRoundScene(QString text)
{
    qDebug() << "UdpCommunication::setCurrentRoundScene---not read yet:" << text;
}

// "GetSceneNames": the scenes stored on a wall's decoder.
void UdpCommunication::setSceneData(QString text)
{
    qDebug() << "UdpCommunication::setSceneData---not read yet:" << text;
}

// "[net]": network settings of a node.
void UdpCommunication::setNetInformation(QString text)
{
    qDebug() << "UdpCommunication::setNetInformation---not read yet:" << text;
}

// "[venc]": encoder streams of an input node.
void UdpCommunication::setVideoInformation(QString text)
{
    qDebug() << "UdpCommunication::setVideoInformation---not read yet:" << text;
}

// "[software]": decoder software settings of an output node.
void UdpCommunication::setSoftwareInformation(QString text)
{
    qDebug() << "UdpCommunication::setSoftwareInformation---not read yet:" << text;
}

// "[media.scode]": the wall id a decoder reports.
void UdpCommunication::setMediaInformation(QString text)
{
    qDebug() << "UdpCommunication::setMediaInformation---not read yet:" << text;
}

// "[sys_msg]": system message (location) of a node.
void UdpCommunication::setSysMsgInformation(QString text)
{
    qDebug() << "UdpCommunication::setSysMsgInformation---not read yet:" << text;
}

// "[serial]": KVM settings of a node.
void UdpCommunication::setSerialInformation(QString text)
{
    qDebug() << "UdpCommunication::setSerialInformation---not read yet:" << text;
}

// "[oled]": LCD panel settings of a node.
void UdpCommunication::setOledInformation(QString text)
{
    qDebug() << "UdpCommunication::setOledInformation---not read yet:" << text;
}

// "k232uartspeed": RS232, IO and IR settings of a node.
void UdpCommunication::setPeripheralInformation(QString text)
{
    qDebug() << "UdpCommunication::setPeripheralInformation---not read yet:" << text;
}
