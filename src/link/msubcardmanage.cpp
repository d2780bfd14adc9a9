/*
 * Keeps the records of the known input and output nodes in memory, together with the numbers given
 * to them, and hands preview playback on to its private part d. Inputs are found by card number,
 * outputs by uuid, with a second index from address to uuids that has to follow each change of an
 * output record. The number maps are loaded and saved through ScreenModeFile, apart from the node
 * records, and outlast the clearing of those. The preview part gets its sources back from the
 * registry through a lookup callback.
 */
#include "msubcardmanage.h"
#include "preview/msubcardmanageprivate.h"

#include "fhelper.h"
#include "ipv4address.h"
#include "screenmodefile.h"
#include "streamplan.h"
#include "videostreamtable.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

namespace {
const QString kInputModel = QStringLiteral("input");
const QString kOutputModel = QStringLiteral("output");

// A stored address and a sender's match when they name the same node, also when the
// stored one was written with leading zeros.
bool sameNodeAddress(const QString &stored, const QString &ip)
{
    // The plain comparison comes first, so equal texts match even when they don't parse as
    // addresses.
    return stored == ip || Ipv4Address::same(stored, ip);
}

// "<key>,<number>" entries of a node map, in key order.
QStringList mapEntries(const QMap<QString, int> &map)
{
    QStringList entries;
    // Both texts go into a single arg() call, so a "%2" inside a key is not taken for a marker.
    // parseMapEntry() reads these entries back.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        entries << QStringLiteral("%1,%2").arg(it.key(), QString::number(it.value()));
    return entries;
}
} // namespace

MSubCardManage *MSubCardManage::s_instance = nullptr;

// Builds the object on first use. It is a QWidget, so that first call needs a running QApplication
// and its GUI thread.
MSubCardManage *MSubCardManage::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        // Tested again under the lock, as another caller may have built the object while this one
        // waited.
        if (!s_instance) {
            s_instance = new MSubCardManage;
            // Deletes the widget while the application object is going down, not after it. An
            // object built after resetInstance() registers the routine once more; the extra run
            // deletes a null pointer, which does nothing.
            qAddPostRoutine(&MSubCardManage::destroyInstance);
        }
    }
    return s_instance;
}

void MSubCardManage::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// Pointers taken from getInstance() earlier are dangling after this; the next getInstance() builds
// a new, empty registry.
void MSubCardManage::resetInstance()
{
    destroyInstance();
}

MSubCardManage::MSubCardManage(QWidget *parent)
    : QWidget(parent)
    , d(new MSubCardManagePrivate(this))
{
    // The card is looked up when the preview part asks, so it gets the address and streams stored
    // at that moment. An unknown number gives the fields of a default record.
    d->setCardLookup([this](int nIndexCard) {
        const SUB_CARD_CONF conf = getCardConf(nIndexCard);
        return PreviewCardSource{conf.node_ip, conf.mainStream, conf.subStream};
    });
    connect(d, &MSubCardManagePrivate::refreshPlayState, this, &MSubCardManage::refreshPlayState);
}

bool MSubCardManage::initPlayer()
{
    return d->initPlayer();
}

void MSubCardManage::registerHomePageRenderers()
{
    // The list also holds the video stream numbers that updateVideoStreamCards() added, which need
    // no record in inputCardMap.
    d->registerHomePageRenderers(inputCardNumbers);
}

PreviewVideoRenderer *MSubCardManage::getVideoRenderer(bool widget)
{
    return d->getVideoRenderer(widget);
}

void MSubCardManage::play(PreviewVideoRenderer *renderer, int nIndexCard)
{
    d->play(renderer, nIndexCard);
}

void MSubCardManage::stopVideoRenderer(PreviewVideoRenderer *renderer)
{
    d->stopVideoRenderer(renderer);
}

void MSubCardManage::refreshItemShowList()
{
    d->refreshItemShowList(inputCardNumbers);
}

bool MSubCardManage::isItemShowCard(int nIndexCard) const
{
    return d->isItemShowCard(nIndexCard);
}

bool MSubCardManage::itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const
{
    return d->itemPlayerIsPlaying(renderer);
}

bool MSubCardManage::widgetPlayerIsPlaying(PreviewVideoRenderer *renderer) const
{
    return d->widgetPlayerIsPlaying(renderer);
}

MSubCardManage::~MSubCardManage() = default;

// One number may stand in both maps; the input record wins. When neither has it, a default record
// comes back, so callers must check the content.
SUB_CARD_CONF MSubCardManage::getCardConf(int nIndexCard) const
{
    const auto in = inputCardMap.constFind(nIndexCard);
    if (in != inputCardMap.cend() && in->node_model == kInputModel)
        return *in;
    const auto other = otherCardMap.constFind(nIndexCard);
    if (other != otherCardMap.cend() && other->node_model != kInputModel)
        return *other;
    return SUB_CARD_CONF();
}

SUB_CARD_CONF MSubCardManage::getInputCardConfByIp(const QString &ip) const
{
    for (const SUB_CARD_CONF &conf : inputCardMap) {
        if (conf.node_ip == ip)
            return conf;
    }
    return SUB_CARD_CONF();
}

SUB_CARD_CONF MSubCardManage::getOutputCardConf(const QString &uuid) const
{
    return outputCardMap.value(uuid);
}

SUB_CARD_CONF MSubCardManage::getOutputCardConfByIp(const QString &ip) const
{
    for (const SUB_CARD_CONF &conf : outputCardMap) {
        if (conf.node_ip == ip)
            return conf;
    }
    return SUB_CARD_CONF();
}

bool MSubCardManage::isOutputNodeAddress(const QString &ip) const
{
    // Only output records are stored (setOutputCardConf), each indexed by its address.
    quint32 address = 0;
    return Ipv4Address::parse(ip, &address) && m_outputsByAddress.contains(address);
}

QList<SUB_CARD_CONF> MSubCardManage::getInputCardConfList() const
{
    return inputCardMap.values();
}

QList<SUB_CARD_CONF> MSubCardManage::getOutputCardConfList() const
{
    return outputCardMap.values();
}

// -1 means that the uuid has no number; getOutIpMapId() answers 0 for an unknown address.
int MSubCardManage::getInputSourceIndex(const QString &uuid) const
{
    return inputSourceMap.value(uuid, -1);
}

int MSubCardManage::getOutIpMapId(const QString &ip) const
{
    return outIpMapId.value(ip, 0);
}

bool MSubCardManage::isOutputUuid(const QString &uuid) const
{
    return outputUuids.contains(uuid);
}

// The input cards that share an address with ip, leaving out the node exceptUuid itself and the
// numbers from kFirstCard up.
QList<int> MSubCardManage::inputCardsAt(const QString &ip, const QString &exceptUuid) const
{
    QList<int> cards;
    for (auto it = inputCardMap.cbegin(); it != inputCardMap.cend(); ++it) {
        const SUB_CARD_CONF &conf = it.value();
        if (it.key() < VideoStreamTable::kFirstCard && conf.node_model == kInputModel && conf.uuid != exceptUuid
            && sameNodeAddress(conf.node_ip, ip))
            cards << it.key();
    }
    return cards;
}

QStringList MSubCardManage::outputUuidsAt(const QString &ip, const QString &exceptUuid) const
{
    quint32 address = 0;
    if (!Ipv4Address::parse(ip, &address))
        return QStringList();
    // A copy, so taking out exceptUuid leaves the index as it is.
    QStringList uuids = m_outputsByAddress.value(address);
    uuids.removeAll(exceptUuid);
    return uuids;
}

// An output whose address doesn't parse keeps its record but gets no index entry, so searches by
// address through the index don't find it.
void MSubCardManage::indexOutput(const QString &uuid, const QString &ip)
{
    quint32 address = 0;
    if (!Ipv4Address::parse(ip, &address))
        return;
    QStringList &uuids = m_outputsByAddress[address];
    if (!uuids.contains(uuid))
        uuids.append(uuid);
}

void MSubCardManage::unindexOutput(const QString &uuid, const QString &ip)
{
    quint32 address = 0;
    if (!Ipv4Address::parse(ip, &address))
        return;
    auto it = m_outputsByAddress.find(address);
    if (it == m_outputsByAddress.end())
        return;
    it->removeAll(uuid);
    // An empty list must not stay: isOutputNodeAddress() tests only whether the address has an
    // entry.
    if (it->isEmpty())
        m_outputsByAddress.erase(it);
}

// The uuid keeps its number in inputSourceMap, so getInputSourceIndex() still answers for it.
void MSubCardManage::removeInputCard(int nIndexCard)
{
    inputCardMap.remove(nIndexCard);
    inputCardNumbers.removeAll(nIndexCard);
}

void MSubCardManage::removeOutputCard(const QString &uuid)
{
    // The index entry goes first, because the address it is filed under is known only from the
    // record.
    const auto it = outputCardMap.constFind(uuid);
    if (it != outputCardMap.cend())
        unindexOutput(uuid, it->node_ip);
    outputCardMap.remove(uuid);
    outputUuids.removeAll(uuid);
}

// A record for a known number replaces the old one without moving the number in inputCardNumbers,
// so the list keeps the order of first arrival. Other node models go to otherCardMap and get no
// place in that list.
void MSubCardManage::setInputCardConf(const SUB_CARD_CONF &conf)
{
    if (conf.node_model == kInputModel) {
        inputCardMap.insert(conf.nIndexCard, conf);
        if (!inputCardNumbers.contains(conf.nIndexCard))
            inputCardNumbers.append(conf.nIndexCard);
    } else {
        otherCardMap.insert(conf.nIndexCard, conf);
    }
}

// Returns false when the record was not stored: a model other than output, or a new uuid beyond
// the bound. Known uuids are still updated when the bound is reached.
bool MSubCardManage::setOutputCardConf(const SUB_CARD_CONF &conf)
{
    if (conf.node_model != kOutputModel)
        return false;
    // Every answer with a new uuid would otherwise add a decoder for good: the pages
    // list them and their tables are saved.
    if (!outputCardMap.contains(conf.uuid) && outputCardMap.size() >= kMaxOutputNodes) {
        // Logged once until clearOutputCards(), or each further answer would add a line.
        if (!m_outputBoundWarned) {
            qWarning() << "MSubCardManage::setOutputCardConf---" << kMaxOutputNodes
                       << "output nodes known; further new output nodes are ignored, first refused:" << conf.uuid
                       << conf.node_ip;
            m_outputBoundWarned = true;
        }
        return false;
    }
    const auto known = outputCardMap.constFind(conf.uuid);
    if (known != outputCardMap.cend())
        unindexOutput(conf.uuid, known->node_ip);
    outputCardMap.insert(conf.uuid, conf);
    indexOutput(conf.uuid, conf.node_ip);
    if (!outputUuids.contains(conf.uuid))
        outputUuids.append(conf.uuid);
    return true;
}

void MSubCardManage::setInputSourceMap(const SUB_CARD_CONF &conf)
{
    inputSourceMap.insert(conf.uuid, conf.nIndexCard);
}

void MSubCardManage::setOutIpMapId(const QString &ip, int n)
{
    // Other texts are dropped without a message, also when readOutIpMapId() passes them in from
    // the file.
    if (FHelper::IsIpAddress(ip))
        outIpMapId.insert(ip, n);
}

// inputSourceMap is kept, so a node that is stored again later can still be given its former
// number.
void MSubCardManage::clearInputCards()
{
    inputCardNumbers.clear();
    inputCardMap.clear();
}

void MSubCardManage::clearOutputCards()
{
    // outputUuids is not cleared: isOutputUuid() stays true for nodes seen before.
    outputCardMap.clear();
    m_outputsByAddress.clear();
    m_outputBoundWarned = false;
}

void MSubCardManage::updateVideoStreamCards()
{
    // The old stream numbers go before the table's are appended, so a repeated call doesn't list
    // them twice. With 1, 2, 100, 101 in the list and only 100 left in the table, the result is 1,
    // 2, 100.
    inputCardNumbers.erase(
        std::remove_if(inputCardNumbers.begin(), inputCardNumbers.end(), [](int n) { return n >= 100 && n <= 200; }),
        inputCardNumbers.end());
    const QList<VideoStreamRow> rows = VideoStreamTable::readRows();
    for (const VideoStreamRow &row : rows)
        inputCardNumbers.append(row.videoStreamIndex);
}

bool MSubCardManage::saveInputSourceMap()
{
    return ScreenModeFile::writeArray(QStringLiteral("InputSourceMap"), QStringLiteral("InputSourceMapData"),
                                      mapEntries(inputSourceMap), "MSubCardManage::saveInputSourceMap");
}

bool MSubCardManage::saveOutIpMapId()
{
    return ScreenModeFile::writeArray(QStringLiteral("OutIpMapId"), QStringLiteral("OutIpMapIdData"),
                                      mapEntries(outIpMapId), "MSubCardManage::saveOutIpMapId");
}

// Splits "<key>,<number>". The outputs are written only when the whole entry is valid, and either
// pointer may be null.
bool MSubCardManage::parseMapEntry(const QString &entry, QString *key, int *number)
{
    // The last comma separates, so a key may hold commas itself: "a,b,7" gives "a,b" and 7.
    const int comma = entry.lastIndexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    bool ok = false;
    const int n = entry.mid(comma + 1).trimmed().toInt(&ok);
    if (!ok)
        return false;
    if (key)
        *key = entry.left(comma);
    if (number)
        *number = n;
    return true;
}

// Returns the largest number read, or 0 when no valid entry holds a positive one.
int MSubCardManage::readInputSourceMap()
{
    int largest = 0;
    const QStringList entries = ScreenModeFile::readArray(QStringLiteral("InputSourceMap"),
                                                          QStringLiteral("InputSourceMapData"));
    // The file's map replaces the one in memory: merged, a re-read after an import
    // kept numbers the imported file does not hold, and the next save wrote them back.
    inputSourceMap.clear();
    for (const QString &entry : entries) {
        SUB_CARD_CONF conf;
        if (!parseMapEntry(entry, &conf.uuid, &conf.nIndexCard)) {
            qWarning() << "MSubCardManage::readInputSourceMap---skipped entry" << entry;
            continue;
        }
        setInputSourceMap(conf);
        largest = qMax(largest, conf.nIndexCard);
    }
    return largest;
}

// Entries that don't parse are skipped here without a warning.
void MSubCardManage::readOutIpMapId()
{
    const QStringList entries = ScreenModeFile::readArray(QStringLiteral("OutIpMapId"),
                                                          QStringLiteral("OutIpMapIdData"));
    outIpMapId.clear(); // replaced, like the input map

    for (const QString &entry : entries) {
        QString ip;
        int n = 0;
        if (parseMapEntry(entry, &ip, &n))
            setOutIpMapId(ip, n);
    }
}

void MSubCardManage::readHiddenOutputUuids()
{
    hiddenOutputUuids = ScreenModeFile::readArray(QStringLiteral("HideOutputNode"), QStringLiteral("outputNodeUuid"));
}

// Returns a copy with the multicast targets planned for ip filled in; the stored record is not
// changed. An address without a valid plan gives a default record.
SUB_CARD_CONF MSubCardManage::calculateMulticastData(const QString &ip) const
{
    const StreamMulticastPlan plan = StreamMulticastPlan::forAddress(ip);
    if (!plan.valid)
        return SUB_CARD_CONF();
    // Without an input at ip this is a default record, and the result then carries only the
    // multicast fields.
    SUB_CARD_CONF conf = getInputCardConfByIp(ip);
    // The address goes into commands and URLs from here: plain decimal only.
    if (!conf.node_ip.isEmpty())
        conf.node_ip = Ipv4Address::canonical(conf.node_ip);
    // The main stream and both sub streams share one group address and are told apart by port;
    // only the snapshot has its own address field in the plan.
    conf.node_mMcastIp = plan.mainIp;
    conf.node_mMcastPort = plan.mainPort;
    conf.node_s0McastIp = plan.mainIp;
    conf.node_s0McastPort = plan.sub0Port;
    conf.node_s1McastIp = plan.mainIp;
    conf.node_s1McastPort = plan.sub1Port;
    conf.node_snapMcastIp = plan.snapIp;
    conf.node_snapMcastPort = plan.snapPort;
    return conf;
}
