#ifndef MSUBCARDMANAGE_H
#define MSUBCARDMANAGE_H

#include "subcardconf.h"
#include "uuidlist.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class MSubCardManagePrivate;
class PreviewVideoRenderer;

// Process-wide registry of the nodes the client knows: input nodes numbered by the
// client, output nodes keyed by uuid and custom RTSP streams numbered 100..200, with
// the lasting input numbering and the output address map saved in
// the screen-mode file (ScreenModeFile). Never shown; a widget so the preview players
// it will own can parent their renderers.
class MSubCardManage : public QWidget
{
    Q_OBJECT
public:
    static MSubCardManage *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();

    // Lookups return copies; a miss gives a default record or the stated value.
    SUB_CARD_CONF getCardConf(int nIndexCard) const;
    SUB_CARD_CONF getInputCardConfByIp(const QString &ip) const;
    SUB_CARD_CONF getOutputCardConf(const QString &uuid) const;
    SUB_CARD_CONF getOutputCardConfByIp(const QString &ip) const;
    QList<SUB_CARD_CONF> getInputCardConfList() const;
    QList<SUB_CARD_CONF> getOutputCardConfList() const;
    int getInputSourceIndex(const QString &uuid) const; // -1 when never numbered
    int getOutIpMapId(const QString &ip) const;         // 0 when never stored
    bool isOutputUuid(const QString &uuid) const;
    // Whether an output node of the registry has this address (any dotted form).
    bool isOutputNodeAddress(const QString &ip) const;

    // At most this many output nodes are kept; inputs are bounded by their numbers
    // 1..99 (the custom streams own 100..200).
    static constexpr int kMaxOutputNodes = 1000;
    static constexpr int kMaxInputNodes = 99;

    // One address holds one entry per side: the records of the other uuids that
    // name ip (any dotted form). Inputs: their numbers, custom streams left out.
    QList<int> inputCardsAt(const QString &ip, const QString &exceptUuid) const;
    QStringList outputUuidsAt(const QString &ip, const QString &exceptUuid) const;
    // Take one record out of the registry; the saved maps stay as they are.
    void removeInputCard(int nIndexCard);
    void removeOutputCard(const QString &uuid);

    void setInputCardConf(const SUB_CARD_CONF &conf);
    // False (nothing stored) for a record that is not "output" and for a new uuid
    // once kMaxOutputNodes are known; the first refusal is logged as a warning.
    bool setOutputCardConf(const SUB_CARD_CONF &conf);
    void setInputSourceMap(const SUB_CARD_CONF &conf);
    void setOutIpMapId(const QString &ip, int n);
    void clearInputCards();
    void clearOutputCards();
    // Replaces the custom stream numbers of inputCardNumbers by the rows of the
    // "VideoStream" table of the application's database.
    void updateVideoStreamCards();

    // True when the file was written.
    bool saveInputSourceMap();
    bool saveOutIpMapId();
    // Readers of the saved arrays for the home page's configuration reader: they fill
    // the numbering, the address map and the hidden output uuids. readInputSourceMap
    // returns the largest number read (0 when none).
    int readInputSourceMap();
    void readOutIpMapId();
    void readHiddenOutputUuids();
    // One saved "key,number" entry, split at its last "," so that a key holding ","
    // survives; false when there is no "," or the number does not parse.
    static bool parseMapEntry(const QString &entry, QString *key, int *number);

    // The input record of ip (a default record when none) with its stream addresses
    // and ports filled by the multicast plan; a default record for a text that is not
    // a dotted IPv4 address. The registry is not changed.
    SUB_CARD_CONF calculateMulticastData(const QString &ip) const;

    // Preview players (kept in the private block d).
    // Starts the player pools; true when they are usable. Only then may renderers be asked for.
    bool initPlayer();
    // Creates the home page's tile renderers and hands each to the registered preview row.
    void registerHomePageRenderers();
    PreviewVideoRenderer *getVideoRenderer(bool widget);
    void play(PreviewVideoRenderer *renderer, int nIndexCard);
    void stopVideoRenderer(PreviewVideoRenderer *renderer);
    // Makes the current input numbers the inputs whose window previews keep playing.
    void refreshItemShowList();
    bool isItemShowCard(int nIndexCard) const;
    bool itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const;
    bool widgetPlayerIsPlaying(PreviewVideoRenderer *renderer) const;
    MSubCardManagePrivate *previewPlayers() const { return d; }

    // Registry, read (and for the first and last, replaced) by the pages directly.
    // outputCardMap changes only through setOutputCardConf, removeOutputCard and
    // clearOutputCards, which keep the index of its addresses.
    QList<int> inputCardNumbers;
    UuidList outputUuids;
    QMap<int, SUB_CARD_CONF> inputCardMap;
    QMap<QString, SUB_CARD_CONF> outputCardMap;
    QMap<int, SUB_CARD_CONF> otherCardMap;
    QMap<QString, int> inputSourceMap;
    QMap<QString, int> outIpMapId;
    QStringList hiddenOutputUuids;

signals:
    void refreshPlayState();

private:
    explicit MSubCardManage(QWidget *parent = nullptr);
    ~MSubCardManage() override;
    static void destroyInstance();

    static MSubCardManage *s_instance;
    MSubCardManagePrivate *d = nullptr;
    void indexOutput(const QString &uuid, const QString &ip);
    void unindexOutput(const QString &uuid, const QString &ip);

    bool m_outputBoundWarned = false;
    // The uuids of outputCardMap by address value (every dotted form of an address
    // is one key): an answer asks who holds its address without a pass over every output.
    QHash<quint32, QStringList> m_outputsByAddress;
};

#endif // MSUBCARDMANAGE_H
