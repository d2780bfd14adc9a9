#ifndef PREVIEWSOURCE_H
#define PREVIEWSOURCE_H

#include <QString>

// The protocols a preview may open: RTSP and the transports below it.
constexpr const char *kPreviewProtocolWhitelist = "rtsp,rtp,udp,tcp";

// The fields of a node record the preview players read.
struct PreviewCardSource
{
    QString node_ip;
    QString mainStream;
    QString subStream;
};

// The stream a card previews: the custom stream's sub stream, else its main
// stream, else "rtsp://<node_ip>/2"; empty when the card has none of them.
QString previewStreamUrl(const PreviewCardSource &card);

// The URL as it may be written to the log: a password in it is masked.
QString previewLoggableUrl(const QString &url);

// Silences FFmpeg's own console output (the preview library's log switches).
void setPreviewLibraryLogOff();

#endif // PREVIEWSOURCE_H
