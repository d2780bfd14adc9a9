/*
 * Translates between the values nodes exchange and the texts shown for them, by linear search over
 * small constant arrays. text() goes from value to text and, when nothing matches, follows the
 * table's Otherwise rule; value() goes back from text to value and reports a miss through ok.
 * entryText() and choiceText() read an entry by position instead, so the order of an array matters
 * as well as its content. The tables point at the arrays and do not copy them.
 */
#include "valuetables.h"

#include <QCoreApplication>

namespace {
// Has to equal the context in the QT_TRANSLATE_NOOP marks below: the macro only marks a literal
// for extraction, and the lookup at run time uses this string.
const char kContext[] = "UdpCommunication";

QString shown(const ValueEntry &e)
{
    return e.translated ? QCoreApplication::translate(kContext, e.source) : QString::fromUtf8(e.source);
}
} // namespace

QString ValueTable::entryText(int i) const
{
    return shown(m_entries[i]);
}

QString ValueTable::choiceText(int i) const
{
    // Ignores the translated flag: entry 2 of kEdid goes through the catalogue here, while
    // entryText(2) gives 自定义 as written. A text the catalogue does not hold comes back as its
    // source.
    return QCoreApplication::translate(kContext, m_entries[i].source);
}

int ValueTable::indexOf(const char *value) const
{
    for (int i = 0; i < m_count; ++i) {
        // qstrcmp() accepts null pointers, so a null value matches no entry and ends in -1.
        if (qstrcmp(m_entries[i].value, value) == 0)
            return i;
    }
    return -1;
}

QString ValueTable::text(const QString &value) const
{
    for (int i = 0; i < m_count; ++i) {
        if (value == QLatin1String(m_entries[i].value))
            return shown(m_entries[i]);
    }
    // Reached only on a miss. For "7", kUse gives "7" back, kEdid an empty string and kIoMode its
    // entry 2, 发送.
    switch (m_otherwise) {
    case AsReceived:
        return value;
    case Fallback:
        return shown(m_entries[m_fallback]);
    case Empty:
        break;
    }
    return QString();
}

QString ValueTable::value(const QString &text, bool *ok) const
{
    for (int i = 0; i < m_count; ++i) {
        // The first match wins, so a text has to be unique within its table. Across tables it is
        // not: 高 is 15000 in kMainQuality but 10000 in kSub0Quality, so the caller must ask the
        // table the text was shown from.
        const ValueEntry &e = m_entries[i];
        // Both languages: the page may show either, whatever the parser shows.
        if (text == QString::fromUtf8(e.source) || text == QCoreApplication::translate(kContext, e.source)) {
            if (ok)
                *ok = true;
            return QLatin1String(e.value);
        }
    }
    if (ok)
        *ok = false;
    return text;
}

namespace ValueTables {

namespace {
const ValueEntry kUseEntries[] = {
    {"0", QT_TRANSLATE_NOOP("UdpCommunication", "禁用"), true},
    {"1", QT_TRANSLATE_NOOP("UdpCommunication", "启用"), true},
};
const ValueEntry kOpenEntries[] = {
    {"0", QT_TRANSLATE_NOOP("UdpCommunication", "关闭"), true},
    {"1", QT_TRANSLATE_NOOP("UdpCommunication", "开启"), true},
};
// Same values as kUseEntries but another text for 0; kUse would not recognise 不启用 and would return
// it unchanged with ok false.
const ValueEntry kKvmEnableEntries[] = {
    {"0", QT_TRANSLATE_NOOP("UdpCommunication", "不启用"), true},
    {"1", QT_TRANSLATE_NOOP("UdpCommunication", "启用"), true},
};
const ValueEntry kYesNoEntries[] = {
    {"0", QT_TRANSLATE_NOOP("UdpCommunication", "否"), true},
    {"1", QT_TRANSLATE_NOOP("UdpCommunication", "是"), true},
};
const ValueEntry kTickModuleEntries[] = {
    {"master", QT_TRANSLATE_NOOP("UdpCommunication", "主"), true},
    {"slave", QT_TRANSLATE_NOOP("UdpCommunication", "从"), true},
};
const ValueEntry kBaseMapModeEntries[] = {
    {"pure", QT_TRANSLATE_NOOP("UdpCommunication", "纯色"), true},
    {"picture", QT_TRANSLATE_NOOP("UdpCommunication", "图片"), true},
};
const ValueEntry kLcdKindEntries[] = {
    {"0", QT_TRANSLATE_NOOP("UdpCommunication", "大液晶"), false},
    {"1", QT_TRANSLATE_NOOP("UdpCommunication", "小液晶"), false},
    {"2", QT_TRANSLATE_NOOP("UdpCommunication", "关闭"), true},
    {"3", QT_TRANSLATE_NOOP("UdpCommunication", "0.96双色7pin"), false},
    {"4", QT_TRANSLATE_NOOP("UdpCommunication", "0.96双色4pin"), false},
    {"5", QT_TRANSLATE_NOOP("UdpCommunication", "1.29单色4pin"), false},
    {"6", QT_TRANSLATE_NOOP("UdpCommunication", "1.29单色7pin"), false},
};
const ValueEntry kLedEntries[] = {
    {"0", QT_TRANSLATE_NOOP("UdpCommunication", "关"), true},
    {"1", QT_TRANSLATE_NOOP("UdpCommunication", "开"), true},
};
const ValueEntry kIoModeEntries[] = {
    {"0", QT_TRANSLATE_NOOP("UdpCommunication", "关闭"), true},
    {"1", QT_TRANSLATE_NOOP("UdpCommunication", "接收"), true},
    {"2", QT_TRANSLATE_NOOP("UdpCommunication", "发送"), true},
};
const ValueEntry kEdidEntries[] = {
    {"0", "1080p", false},
    {"1", "4k", false},
    {"2", QT_TRANSLATE_NOOP("UdpCommunication", "自定义"), false},
};
const ValueEntry kScanTypeEntries[] = {
    {"0", "P", false},
    {"1", "I", false},
};
const ValueEntry kCodecEntries[] = {
    {"96", "H.264", false},
    {"265", "H.265", false},
};
const ValueEntry kMainQualityEntries[] = {
    {"4000", QT_TRANSLATE_NOOP("UdpCommunication", "低"), false},
    {"10000", QT_TRANSLATE_NOOP("UdpCommunication", "中"), false},
    {"15000", QT_TRANSLATE_NOOP("UdpCommunication", "高"), false},
    {"20000", QT_TRANSLATE_NOOP("UdpCommunication", "极高"), false},
};
const ValueEntry kSub0QualityEntries[] = {
    {"4000", QT_TRANSLATE_NOOP("UdpCommunication", "低"), false},
    {"10000", QT_TRANSLATE_NOOP("UdpCommunication", "高"), false},
};
const ValueEntry kSub1QualityEntries[] = {
    {"1000", QT_TRANSLATE_NOOP("UdpCommunication", "低"), false},
};
} // namespace

const ValueTable kUse(kUseEntries, ValueTable::AsReceived);
// The last argument is a position in the array, not a device value, so inserting or reordering
// entries can change the fallback. Here 1 is 启用.
const ValueTable kEnabledUnlessZero(kUseEntries, ValueTable::Fallback, 1);
const ValueTable kOpen(kOpenEntries, ValueTable::AsReceived);
const ValueTable kKvmEnable(kKvmEnableEntries, ValueTable::AsReceived);
const ValueTable kYesNo(kYesNoEntries, ValueTable::AsReceived);
const ValueTable kTickModule(kTickModuleEntries, ValueTable::AsReceived);
const ValueTable kBaseMapMode(kBaseMapModeEntries, ValueTable::AsReceived);
const ValueTable kLcdKind(kLcdKindEntries, ValueTable::AsReceived);
const ValueTable kLed(kLedEntries, ValueTable::AsReceived);
const ValueTable kIoMode(kIoModeEntries, ValueTable::Fallback, 2);
const ValueTable kEdid(kEdidEntries, ValueTable::Empty);
const ValueTable kScanType(kScanTypeEntries, ValueTable::Empty);
const ValueTable kCodec(kCodecEntries, ValueTable::Empty);
const ValueTable kMainQuality(kMainQualityEntries, ValueTable::Empty);
const ValueTable kSub0Quality(kSub0QualityEntries, ValueTable::Empty);
const ValueTable kSub1Quality(kSub1QualityEntries, ValueTable::Empty);

} // namespace ValueTables
