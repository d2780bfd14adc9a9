#ifndef VALUETABLES_H
#define VALUETABLES_H

#include <QString>

// Device values and the texts the pages show for them. One table serves the reply
// parsers (value -> text) and the node configuration commands (text -> value), so
// the text shown for a value and the value sent for a text cannot drift apart.
// Texts are the Chinese source texts, in the catalogue under the context
// "UdpCommunication". The pages' choice lists point at these entries.

struct ValueEntry
{
    const char *value;  // as the node reports and takes it
    const char *source; // shown text, source language, UTF-8
    bool translated;    // a reply shows it through the catalogue (else as the source text)
};

class ValueTable
{
public:
    // What text() gives for a value the table does not list.
    enum Otherwise { AsReceived, Empty, Fallback };

    template <int N>
    constexpr ValueTable(const ValueEntry (&entries)[N], Otherwise otherwise, int fallback = -1)
        : m_entries(entries)
        , m_count(N)
        , m_otherwise(otherwise)
        , m_fallback(fallback)
    {
    }

    // The text shown for a device value, in the active language.
    QString text(const QString &value) const;
    // The device value of a shown text, recognised as its source text or as its text
    // in the active catalogue. A text no entry matches comes back unchanged, ok false.
    QString value(const QString &text, bool *ok = nullptr) const;

    int size() const { return m_count; }
    const ValueEntry &entry(int i) const { return m_entries[i]; }
    // Entry i's shown text in the active language.
    QString entryText(int i) const;
    // Entry i as a choice of a page's list: always through the catalogue, also where a
    // reply shows the source text.
    QString choiceText(int i) const;
    // The entry of a device value, or -1.
    int indexOf(const char *value) const;

private:
    const ValueEntry *m_entries;
    int m_count;
    Otherwise m_otherwise;
    int m_fallback;
};

namespace ValueTables {

// "0" 禁用, "1" 启用; others as received.
extern const ValueTable kUse;
// "0" 禁用; anything else, a missing value too, 启用.
extern const ValueTable kEnabledUnlessZero;
// "0" 关闭, "1" 开启; others as received.
extern const ValueTable kOpen;
// "0" 不启用, "1" 启用 (KVM); others as received.
extern const ValueTable kKvmEnable;
// "0" 否, "1" 是 (forced output); others as received.
extern const ValueTable kYesNo;
// "master" 主, "slave" 从; others as received.
extern const ValueTable kTickModule;
// "pure" 纯色, "picture" 图片; others as received.
extern const ValueTable kBaseMapMode;
// LCD panel kinds "0".."6"; only 关闭 is translated; others as received.
extern const ValueTable kLcdKind;
// "0" 关, "1" 开 (LCD LED); others as received.
extern const ValueTable kLed;
// "0" 关闭, "1" 接收, "2" 发送; anything else, a missing value too, 发送.
extern const ValueTable kIoMode;
// Encoder texts, never translated, empty for an unknown value.
extern const ValueTable kEdid;        // "0" 1080p, "1" 4k, "2" 自定义
extern const ValueTable kScanType;    // "0" P, "1" I
extern const ValueTable kCodec;       // "96" H.264, "265" H.265
extern const ValueTable kMainQuality; // bit rate 4000 低, 10000 中, 15000 高, 20000 极高
extern const ValueTable kSub0Quality; // 4000 低, 10000 高
extern const ValueTable kSub1Quality; // 1000 低

} // namespace ValueTables

#endif // VALUETABLES_H
