#ifndef NODEREPLY_H
#define NODEREPLY_H

#include <QString>
#include <QStringList>

// Parameter texts of one node, filled by one reply parser and handed by value to a
// node page together with a kind that selects which members the page shows.
struct NODE_PARAM_CONF
{
    // Input kind 0: on-screen caption.
    QString osdEnable;
    QString osdName;
    QString osdSize;
    QString osdColor;
    QString osdX;
    QString osdY;
    // Input kind 1: KVM.
    QString kvmEnable;
    QString kvmChipModel;
    // Input kind 2: multi-node sync.
    QString syncEnable;
    QString syncMasterIp;
    QString syncTime;
    QString syncIpMap;
    // Input kind 3: input crop.
    QString cropEnable;
    QString cropX;
    QString cropY;
    QString cropWidth;
    QString cropHeight;
    // Input kind 4: multicast level, TTL, fixed MAC.
    QString mcastLevel;
    QString encoderTtl;
    QString encoderFixMac;
    // Input kind 5 / output kind 1: LCD panel.
    QString lcdKind;
    QString lcdSmallStart;
    QString lcdSmallBuf;
    QString lcdCpu;
    QString lcdVideoInput;
    QString lcdNet;
    QString lcdSleepTime;
    QString lcdLed;
    // Input kind 6: hardware name from discovery.
    QString hwName;
    // Output kind 0.
    QString ctrlProtocol;
    QString syncCompensation;
    QString decoderFixMac;
    QString igmpReply;
    QString igmpSendInterval;
    QString decoderTtl;
    QString osdDebug;
    // Output kind 2: background and base map.
    QString baseMapMode;
    QString backgroundColour;
    QString picturePath;
    QString pictureX;
    QString pictureY;
    QString pictureWidth;
    QString pictureHeight;
    QString pictureCropX;
    QString pictureCropY;
    QString pictureCropWidth;
    QString pictureCropHeight;
    // Output kind 3: colour settings, master/slave.
    QString luma;
    QString contrast;
    QString hue;
    QString saturation;
    QString tickAuto;
    QString tickModule;
    // Input kind 7 / output kind 4: RS232, IO, IR.
    QString rs232Enable;
    QString rs232Baud = QStringLiteral("115200");
    QString rs232DataBits = QStringLiteral("8");
    QString rs232StopBits = QStringLiteral("1");
    QString rs232Parity = QStringLiteral("N");
    QString ioMode;
    QString irReceive;
    QString irSend;
};

// Media settings of one node, handed by value to the node pages.
struct NODE_MEDIA_CONF
{
    QString inputFormat;
    QString edid;
    QString scanType;
    QString inputModel;
    QString mainResolution = QStringLiteral("0X0@0Hz");
    QString mainSameAsInput;
    QString mainCodec;
    QString mainFrameRate;
    QString mainQuality;
    QString sub0Resolution;
    QString sub0SameAsInput;
    QString sub0Codec;
    QString sub0FrameRate;
    QString sub0Quality;
    QString sub1Resolution;
    QString sub1SameAsInput;
    QString sub1Codec;
    QString sub1FrameRate;
    QString sub1Quality;
    QString audioInputMode;
    QString audioLoopOutMode;
    QString decoderAudioInput;
    QString decoderAudioOutput;
    QString decoderVolume = QStringLiteral("0");
    QString maxDecodeResolution;
    QString decodeChannels;
    QString outputResolution;
    QString outputInterface;
    QString forceOutput;
    QString colourSpace;
    QString kvmOsd;
    QString tickModule;
    QString tickAuto;
    // The codes behind the fields above whose text is empty for a code the page does
    // not list: a command that repeats the node's setting sends the code it reported.
    QString edidCode;
    QString mainCodecCode;
    QString mainBitRate;
    QString sub0CodecCode;
    QString sub0BitRate;
};

// The text of one configuration reply of a node: a section tag line, then one
// "key<sep>value" per line. Lines are split at "\n" only (a carriage return stays
// part of its line); a tagged reply whose first line is not exactly its tag is not
// read at all.
class NodeIniReply
{
public:
    // A reply of one of the tagged sections "[net]", "[venc]", "[software]",
    // "[serial]", "[oled]" (separator "=", tag line and last line dropped) or
    // "[sys_msg]" (separator ":", only the tag line dropped).
    static NodeIniReply section(const QString &text, const QString &tag);
    // The untagged peripheral reply: no tag check, nothing dropped, separator "=".
    static NodeIniReply untagged(const QString &text);
    // The general form behind the two above.
    NodeIniReply(const QString &text, const QString &tag, QChar separator, bool dropLastLine);

    // Whether the text had the expected tag line (always true for an untagged reply).
    bool isValid() const { return m_valid; }
    // The key lines left after the tag line and the dropped last line.
    QStringList lines() const { return m_lines; }
    // The raw value of the first line that contains key (case-sensitive substring):
    // everything after the first separator of that line; empty when no line has the
    // key or the line has no separator.
    QString value(const QString &key) const;

private:
    QStringList m_lines;
    QChar m_separator;
    bool m_valid = false;
};

#endif // NODEREPLY_H
