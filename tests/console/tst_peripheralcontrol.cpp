// Peripheral control dialog: the three tables kept in their GB2312 files across show
// and hide, import, the format switch, and the sends of the row widgets (also after
// the operator sorted the view).
#include "fhelper.h"
#include "messagecatcher.h"
#include "peripheralcontroldialog.h"
#include "peripheralcontrolwidget.h"
#include "peripheraltableview.h"
#include "peripheraltableviewdelegate.h"
#include "sendrecorder.h"
#include "titlebar.h"
#include "udpcommunication.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QNetworkDatagram>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QUdpSocket>
#include <QValidator>
#include <QtTest>

namespace {

// Drives the dialog through its own widgets and checks the cells, the saved bytes, the recorded
// sends and the notices. For each test, init provides a newly shown dialog with nothing at the
// config path, and cleanup deletes it. Hiding the dialog writes the tables and showing it reads
// them back, so a test that supplies its own file must write it between the two. The paths are
// relative and rely on the current directory set in initTestCase. The order RS232, IO, IR in this
// list is also the page order and the meaning of "kind" 0, 1, 2 in the refusals data.
const QStringList kFiles{QStringLiteral("config/RS232表格.csv"), QStringLiteral("config/IO表格.csv"),
                         QStringLiteral("config/IR表格.csv")};

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray gb2312(const QString &text)
{
    return QTextCodec::codecForName("GB2312")->fromUnicode(text);
}

// Creates the parent folder first and replaces old content. For a bare name such as "config" the
// parent is ".", so no folder of that name appears; saveFailureIsShown depends on that.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Writes to the item in the model, as a finished edit would leave it. The cell must already hold
// an item. The tests fill cells before they sort, while row numbers in the model and in the view
// still agree.
void setCell(PeripheralTableView *view, int row, int column, const QString &text)
{
    view->tableModel()->item(row, column)->setText(text);
}

// Finds a push button inside the widget that covers a cell; "which" counts the buttons in that
// cell from 0. The row is the row in the view, so it also fits after a sort. Gives null when the
// cell has no widget or fewer buttons.
QPushButton *button(PeripheralTableView *view, int row, int column, int which = 0)
{
    QWidget *holder = view->rowWidget(row, column);
    if (!holder)
        return nullptr;
    const QList<QPushButton *> buttons = holder->findChildren<QPushButton *>();
    return which < buttons.size() ? buttons.at(which) : nullptr;
}

} // namespace

class TestPeripheralControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void freshTablesWrittenOnHide();
    void editsSurviveReopening();
    void pagesAndClose();
    void headerSortOrders();
    void sortedRowsSendTheirOwnCommand();
    void datagramsReachTheNode();
    void refusals_data();
    void refusals();
    void formatSwitchInTheView();
    void loadSetsFormatWithoutConverting();
    void irEditorKeepsWholeBytes();
    void import();
    void exportTable();
    void saveFailureIsShown();

private:
    // One folder for the whole run, removed with the test object. Files that tests write outside
    // "config" stay in it from one test to the next.
    QTemporaryDir m_dir;
    // Owned by the test object: init creates it and cleanup deletes it. A test that replaces it
    // must leave either a live dialog or null here.
    PeripheralControlDialog *m_dialog = nullptr;
    // The cast is unchecked and holds only while the RS232 page shows this view class; it gives
    // access to formatCombo.
    PeripheralContro232TableView *rs232() const
    {
        return static_cast<PeripheralContro232TableView *>(m_dialog->rs232Widget()->tableView());
    }
    PeripheralTableView *io() const { return m_dialog->ioWidget()->tableView(); }
    PeripheralTableView *ir() const { return m_dialog->irWidget()->tableView(); }
};

// Moves the process into the temporary folder, so the relative "config/..." paths of both the
// dialog and the tests end up there and not in the folder the test was started from.
void TestPeripheralControl::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestPeripheralControl::init()
{
    QDir(QStringLiteral("config")).removeRecursively();
    // saveFailureIsShown leaves a plain file named "config", which is removed here as a file so
    // that the folder can be created again.
    QFile::remove(QStringLiteral("config"));
    m_dialog = new PeripheralControlDialog;
    m_dialog->show();
    QVERIFY(m_dialog->rs232Widget());
}

void TestPeripheralControl::cleanup()
{
    delete m_dialog;
    m_dialog = nullptr;
}

// Checks the whole files byte by byte, so a change of title, separator, line end or row count
// fails here.
void TestPeripheralControl::freshTablesWrittenOnHide()
{
    // The cast gives the list one element type; rs232() returns a derived pointer and the other
    // two return the base.
    for (PeripheralTableView *view : {static_cast<PeripheralTableView *>(rs232()), io(), ir()}) {
        QCOMPARE(view->tableModel()->rowCount(), 120);
        for (int r = 0; r < 120; ++r) {
            QCOMPARE(view->cellText(r, 0), QString::number(r + 1));
            QCOMPARE(view->cellText(r, 1), QString());
        }
    }
    m_dialog->hide();

    const QList<QByteArray> headers{
        // "序号,节点IP地址," in GB2312, then the rest of each header.
        QByteArray("\xD0\xF2\xBA\xC5,\xBD\xDA\xB5\xE3IP\xB5\xD8\xD6\xB7,") + gb2312("数据格式,指令,备注,发送指令,\n"),
        QByteArray("\xD0\xF2\xBA\xC5,\xBD\xDA\xB5\xE3IP\xB5\xD8\xD6\xB7,") + gb2312("备注,开关控制,\n"),
        QByteArray("\xD0\xF2\xBA\xC5,\xBD\xDA\xB5\xE3IP\xB5\xD8\xD6\xB7,") + gb2312("红外指令,备注,发送指令,\n")};
    // Every field, the last one too, is followed by a comma, so an empty row is its number and one
    // comma per column: row 1 of the IO table is "1,,,,".
    const QList<int> columns{6, 4, 5};
    for (int k = 0; k < 3; ++k) {
        QByteArray expected = headers.at(k);
        for (int r = 1; r <= 120; ++r)
            expected += QByteArray::number(r) + QByteArray(columns.at(k), ',') + '\n';
        const QByteArray bytes = readBytes(kFiles.at(k));
        // One header and 120 rows make 121 lines. Checked before the full comparison, so a wrong
        // row count is reported as a plain number.
        QCOMPARE(bytes.count('\n'), 121);
        QCOMPARE(bytes, expected);
    }
}

void TestPeripheralControl::editsSurviveReopening()
{
    setCell(rs232(), 0, 1, QStringLiteral("192.168.1.20"));
    setCell(rs232(), 0, 3, QStringLiteral("48 49"));
    setCell(rs232(), 0, 4, QStringLiteral("投影仪,开机")); // the comma must not split the row
    setCell(io(), 119, 2, QStringLiteral("灯光"));
    setCell(ir(), 5, 2, QStringLiteral("AA BB"));
    m_dialog->hide();

    const QByteArray rs = readBytes(kFiles.at(0));
    // The third field stays empty: the format shown in the combo box is not written to the cell.
    // The comma typed in the remark has become a blank, so the row keeps its six fields.
    QVERIFY(rs.contains("\n1,192.168.1.20,,48 49," + gb2312("投影仪 开机") + ",,\n2,"));
    // Model row 119 is the row numbered 120, the last of the file.
    QVERIFY(readBytes(kFiles.at(1)).endsWith("120,," + gb2312("灯光") + ",,\n"));

    // Cleared cells come back from the files at the next show.
    setCell(rs232(), 0, 4, QString());
    setCell(io(), 119, 2, QString());
    setCell(ir(), 5, 2, QString());
    m_dialog->show();
    QCOMPARE(rs232()->cellText(0, 1), QStringLiteral("192.168.1.20"));
    QCOMPARE(rs232()->cellText(0, 4), QStringLiteral("投影仪 开机"));
    QCOMPARE(io()->cellText(119, 2), QStringLiteral("灯光"));
    QCOMPARE(ir()->cellText(5, 2), QStringLiteral("AA BB"));
    // The file holds no format for this row; the combo box is set from the command, and "48 49"
    // reads as hex bytes.
    QCOMPARE(rs232()->formatCombo(0)->currentText(), QStringLiteral("HEX"));
}

void TestPeripheralControl::pagesAndClose()
{
    const QList<QPushButton *> buttons = m_dialog->pageButtons();
    QCOMPARE(buttons.size(), 3);
    QVERIFY(buttons.at(0)->isChecked());
    QCOMPARE(m_dialog->stackedWidget()->currentIndex(), 0);
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    // The cast is there because QCOMPARE needs both sides to have the same type.
    QCOMPARE(m_dialog->stackedWidget()->currentWidget(), static_cast<QWidget *>(m_dialog->irWidget()));
    QTest::mouseClick(buttons.at(1), Qt::LeftButton);
    QCOMPARE(m_dialog->stackedWidget()->currentWidget(), static_cast<QWidget *>(m_dialog->ioWidget()));
    QVERIFY(!buttons.at(2)->isChecked());

    // The title bar's close hides the dialog, which writes the tables.
    emit m_dialog->m_titleBar->send_close();
    QVERIFY(!m_dialog->isVisible());
    for (const QString &file : kFiles)
        QVERIFY2(QFile::exists(file), qPrintable(file));
}

// Checks that the columns sort by value and not as plain text, where "P-10" would come before
// "P-2".
void TestPeripheralControl::headerSortOrders()
{
    PeripheralTableView *view = rs232();
    const QStringList numbers{"P-10", "P-2", "槽位12", "槽位3"};
    for (int r = 0; r < numbers.size(); ++r)
        setCell(view, r, 0, numbers.at(r));
    setCell(view, 0, 1, QStringLiteral("192.168.1.10"));
    setCell(view, 1, 1, QStringLiteral("192.168.1.9"));

    view->sortByColumn(0, Qt::AscendingOrder); // what a click on the header does
    QStringList order;
    // The other rows keep their plain numbers and are mixed in between, so the loop walks all 120
    // rows and picks out the four renamed ones.
    for (int r = 0; r < 120; ++r) {
        const QString text = view->cellText(r, 0);
        if (numbers.contains(text))
            order << text;
    }
    // The order follows the numbers 2, 3, 10, 12 whatever text stands in front of them.
    QCOMPARE(order, (QStringList{"P-2", "槽位3", "P-10", "槽位12"}));

    view->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(view->cellText(0, 1), QStringLiteral("192.168.1.9"));
    QCOMPARE(view->cellText(1, 1), QStringLiteral("192.168.1.10"));
    QCOMPARE(view->cellText(2, 1), QString());
}

// Gives three rows distinct addresses and commands, reverses the order, then clicks each row's
// buttons. A button still tied to its old row number would send another row's command.
void TestPeripheralControl::sortedRowsSendTheirOwnCommand()
{
    SendRecorder recorder;
    for (int r = 0; r < 3; ++r) {
        const QString ip = QStringLiteral("10.0.0.%1").arg(r + 1);
        setCell(rs232(), r, 1, ip);
        setCell(rs232(), r, 3, QStringLiteral("RS%1").arg(r + 1));
        setCell(io(), r, 1, ip);
        setCell(ir(), r, 1, ip);
        setCell(ir(), r, 2, QStringLiteral("0%1").arg(r + 1));
    }
    for (PeripheralTableView *view : {static_cast<PeripheralTableView *>(rs232()), io(), ir()})
        view->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    // Rows "3", "2", "1" now sit at the bottom.
    QCOMPARE(rs232()->cellText(117, 0), QStringLiteral("3"));

    for (int r = 117; r < 120; ++r) {
        const QString ip = rs232()->cellText(r, 1);
        // Emptied before each click, so the size check counts the sends of this one button only.
        recorder.clear();
        button(rs232(), r, PeripheralContro232TableView::kSendColumn)->click();
        QCOMPARE(recorder.records.size(), 1);
        QCOMPARE(recorder.records.first().address, ip);
        QCOMPARE(recorder.records.first().port, quint16(16232));
        QCOMPARE(recorder.records.first().text, rs232()->cellText(r, 3));

        recorder.clear();
        button(ir(), r, PeripheralControIRTableView::kSendColumn)->click();
        // The IR command goes to a port of its own; texts() is asked for this row's address and
        // that port.
        QCOMPARE(recorder.texts(ir()->cellText(r, 1), 16457), QStringList{ir()->cellText(r, 2)});

        recorder.clear();
        button(io(), r, PeripheralControIOTableView::kSwitchColumn, 0)->click();
        // The first button of the cell sends "IO_0=1" and the second "IO_0=0", so the click order
        // fixes the expected list.
        button(io(), r, PeripheralControIOTableView::kSwitchColumn, 1)->click();
        QCOMPARE(recorder.texts(io()->cellText(r, 1), 16458), (QStringList{"IO_0=1", "IO_0=0"}));
    }
    // A row's widget finds its row in the view, whatever the order.
    QCOMPARE(rs232()->rowOfWidget(button(rs232(), 118, PeripheralContro232TableView::kSendColumn)), 118);
}

// Sends through a real socket on the loopback interface, where the other tests look at recorded
// sends.
void TestPeripheralControl::datagramsReachTheNode()
{
    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    QUdpSocket node;
    // The node listens on a second loopback address, at the port the RS232 send button uses. It
    // must be bound before the click, or the datagram has no receiver.
    QVERIFY(node.bind(QHostAddress(QStringLiteral("127.0.0.2")), 16232));

    setCell(rs232(), 4, 1, QStringLiteral("127.0.0.2"));
    setCell(rs232(), 4, 3, QStringLiteral("\\STX开机\\ETX"));
    button(rs232(), 4, PeripheralContro232TableView::kSendColumn)->click();
    QTRY_VERIFY_WITH_TIMEOUT(node.hasPendingDatagrams(), 30000);
    const QNetworkDatagram datagram = node.receiveDatagram();
    // Control names such as \STX are not turned into control bytes here, and the text travels as
    // UTF-8, unlike the GB2312 of the files.
    QCOMPARE(datagram.data(), QStringLiteral("\\STX开机\\ETX").toUtf8()); // sent as typed
    QCOMPARE(datagram.senderPort(), 41234);
    // The link is shared by the whole process, so the binding made above would otherwise last
    // beyond this test.
    UdpCommunication::resetInstance();
}

// The IO row leaves the command empty because its buttons send fixed texts and its table has no
// command column.
void TestPeripheralControl::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("notice");
    QTest::newRow("RS232 address .300") << 0 << "192.168.1.300"
                                        << "01"
                                        << "节点IP地址错误!";
    QTest::newRow("RS232 no address") << 0 << ""
                                      << "01"
                                      << "节点IP地址错误!";
    // The address is valid in this row, so the empty command alone causes the refusal.
    QTest::newRow("RS232 no command") << 0 << "192.168.1.3"
                                      << ""
                                      << "指令不能为空!";
    QTest::newRow("IR address with port") << 2 << "192.168.1.3:80"
                                          << "01"
                                          << "节点IP地址错误!";
    QTest::newRow("IR no command") << 2 << "192.168.1.3"
                                   << ""
                                   << "指令不能为空!";
    QTest::newRow("IO bad address") << 1 << "1.2.3"
                                    << ""
                                    << "节点IP地址错误!";
}

// Runs one bad row per call. A refused click must send nothing and show exactly one notice.
void TestPeripheralControl::refusals()
{
    QFETCH(int, kind);
    QFETCH(QString, ip);
    QFETCH(QString, command);
    QFETCH(QString, notice);
    PeripheralTableView *view = kind == 0 ? static_cast<PeripheralTableView *>(rs232()) : kind == 1 ? io() : ir();
    setCell(view, 7, 1, ip);
    // RS232 has a format column before its command, so the command is in column 3 there and in
    // column 2 for IR. Column 2 of the IO table is the remark, hence the check for kind 1 below.
    const int commandColumn = kind == 0 ? 3 : 2;
    if (kind != 1)
        setCell(view, 7, commandColumn, command);
    // The buttons are in the last column: 6, 4 and 5 columns for RS232, IO and IR give 5, 3 and 4.
    const int widgetColumn = kind == 0 ? 5 : kind == 1 ? 3 : 4;

    SendRecorder recorder;
    MessageCatcher catcher;
    button(view, 7, widgetColumn)->click();
    QVERIFY(recorder.records.isEmpty());
    QCOMPARE(catcher.notices.size(), 1);
    QCOMPARE(catcher.lastNoticeText(), notice);
    // Kind 1 accompanies the failure notices in these tests, kind 0 the success notices.
    QCOMPARE(catcher.lastNoticeKind(), 1);
}

// Switching the combo box converts the command in the same row: 0D and 0A become \CR and \LF and
// turn back into the same bytes.
void TestPeripheralControl::formatSwitchInTheView()
{
    PeripheralContro232TableView *view = rs232();
    QComboBox *combo = view->formatCombo(2);
    QCOMPARE(combo->currentText(), QStringLiteral("Ascii"));
    setCell(view, 2, 3, QStringLiteral("0D 0A"));
    combo->setCurrentText(QStringLiteral("HEX")); // already hex: unchanged
    QCOMPARE(view->cellText(2, 3), QStringLiteral("0D 0A"));
    combo->setCurrentText(QStringLiteral("Ascii"));
    QCOMPARE(view->cellText(2, 3), QStringLiteral("\\CR\\LF"));
    combo->setCurrentText(QStringLiteral("HEX"));
    QCOMPARE(view->cellText(2, 3), QStringLiteral("0D 0A"));

    // After a sort the combo converts the command of the row it is shown in.
    setCell(view, 0, 3, QStringLiteral("HI"));
    // The sort moves model row 0 to view row 119 and model row 2 to view row 117.
    view->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    QCOMPARE(view->cellText(119, 3), QStringLiteral("HI"));
    view->formatCombo(119)->setCurrentText(QStringLiteral("HEX"));
    QCOMPARE(view->cellText(119, 3), QStringLiteral("48 49"));
    QCOMPARE(view->cellText(117, 3), QStringLiteral("0D 0A"));
}

// Loading picks the combo entry from the command and not from the format field, and leaves the
// command text as the file has it.
void TestPeripheralControl::loadSetsFormatWithoutConverting()
{
    // Hidden first, because hiding writes the tables and would overwrite a file prepared earlier.
    m_dialog->hide();
    QByteArray file = gb2312("序号,节点IP地址,数据格式,指令,备注,发送指令,\n");
    file += "1,10.0.0.1,,48 49,,,\r\n"; // Windows line ends read too
    // Format field and command disagree on purpose: "HI" is not hex, so the combo box must show
    // Ascii.
    file += "2,10.0.0.2,HEX,HI,,,\n";
    file += "3,,,,,,\n";
    writeBytes(kFiles.at(0), file);
    // Set to HEX because a fresh row shows Ascii; only with another value can the check below tell
    // a kept entry from a reset one.
    rs232()->formatCombo(2)->setCurrentText(QStringLiteral("HEX"));
    m_dialog->show();
    PeripheralContro232TableView *view = rs232();
    QCOMPARE(view->cellText(0, 3), QStringLiteral("48 49"));
    QCOMPARE(view->cellText(1, 3), QStringLiteral("HI"));
    QCOMPARE(view->cellText(1, 2), QStringLiteral("HEX")); // the cell under the combo keeps the file's text
    QCOMPARE(view->formatCombo(0)->currentText(), QStringLiteral("HEX"));
    QCOMPARE(view->formatCombo(1)->currentText(), QStringLiteral("Ascii"));
    QCOMPARE(view->formatCombo(2)->currentText(), QStringLiteral("HEX")); // no command: kept
    QVERIFY(view->m_bConvert);
}

// Calls the delegate directly, without opening an editor in the view, and takes ownership of each
// editor it creates.
void TestPeripheralControl::irEditorKeepsWholeBytes()
{
    PeripheralTableView *view = ir();
    auto *delegate = qobject_cast<PeripheralTableviewDelegate *>(view->itemDelegate());
    QVERIFY(delegate);
    const QModelIndex code = view->tableModel()->index(3, 2);
    QScopedPointer<QWidget> editor(delegate->createEditor(view->viewport(), QStyleOptionViewItem(), code));
    auto *edit = qobject_cast<QLineEdit *>(editor.data());
    QVERIFY(edit);
    QString typed = QStringLiteral("AA BB C");
    int pos = typed.size();
    // Half a byte may still be completed by the next key, so it must not be invalid while typing.
    QVERIFY(edit->validator()->validate(typed, pos) != QValidator::Invalid);
    QString bad = QStringLiteral("AA BG");
    pos = bad.size();
    // G is no hex digit, and nothing typed after it could make the text valid.
    QCOMPARE(edit->validator()->validate(bad, pos), QValidator::Invalid);
    edit->setText(typed);
    delegate->setModelData(edit, view->tableModel(), code);
    // Storing drops the lone "C" and keeps the two whole bytes, with the blank that followed them.
    QCOMPARE(view->cellText(3, 2), QStringLiteral("AA BB "));

    // Address column: a validator that refuses anything beyond a dotted address.
    QScopedPointer<QWidget> ipEditor(
        delegate->createEditor(view->viewport(), QStyleOptionViewItem(), view->tableModel()->index(3, 1)));
    QString tooBig = QStringLiteral("192.168.1.300");
    pos = tooBig.size();
    // Invalid, not merely incomplete: no further typing turns 300 into a valid part of an address.
    QCOMPARE(qobject_cast<QLineEdit *>(ipEditor.data())->validator()->validate(tooBig, pos), QValidator::Invalid);
    // The number column is not editable.
    QVERIFY(!delegate->createEditor(view->viewport(), QStyleOptionViewItem(), view->tableModel()->index(3, 0)));
}

// Covers two imports that fail and then one made through the file dialog.
void TestPeripheralControl::import()
{
    PeripheralControlWidget *page = m_dialog->irWidget();
    // A marker: it must survive both failed imports and be replaced by the successful one.
    setCell(ir(), 0, 3, QStringLiteral("保留"));
    {
        MessageCatcher catcher;
        QVERIFY(!page->importFile(m_dir.path())); // a folder
        QVERIFY(!page->importFile(m_dir.filePath("missing.csv")));
        QCOMPARE(catcher.notices.size(), 2);
        QCOMPARE(catcher.notices.at(0).text, QStringLiteral("表格数据导入失败!"));
        QCOMPARE(catcher.notices.at(0).kind, 1);
        QCOMPARE(ir()->cellText(0, 3), QStringLiteral("保留"));
    }

    const QString path = m_dir.filePath("外来.csv");
    // The data row has six fields for a table of five columns; the surplus "extra" must not
    // disturb the import.
    writeBytes(path, gb2312("序号,节点IP地址,红外指令,备注,发送指令,\n") + "P-1,10.0.0.9,01 02," + gb2312("空调")
                         + ",,extra,\n");
    {
        MessageCatcher catcher;
        // Registered before the click, because the click does not return until the modal file
        // dialog is closed.
        answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            dialog->selectFile(path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog *>(dialog)->accept();
        });
        page->importButton()->click();
        QCOMPARE(catcher.lastNoticeText(), QStringLiteral("表格数据导入成功!"));
        QCOMPARE(catcher.lastNoticeKind(), 0);
    }
    QCOMPARE(page->lastImportPath(), path);
    QCOMPARE(ir()->cellText(0, 0), QStringLiteral("P-1"));
    QCOMPARE(ir()->cellText(0, 1), QStringLiteral("10.0.0.9"));
    QCOMPARE(ir()->cellText(0, 2), QStringLiteral("01 02"));
    QCOMPARE(ir()->cellText(0, 3), QStringLiteral("空调"));
    // The file has only one data row; the second table row still shows its number.
    QCOMPARE(ir()->cellText(1, 0), QStringLiteral("2"));
    // Imported cells keep their sort rules.
    QVERIFY(dynamic_cast<QObject *>(ir()->tableModel()->item(0, 1)) != nullptr);
}

// Exports through the file dialog to a chosen path, then cancels a second export.
void TestPeripheralControl::exportTable()
{
    PeripheralControlWidget *page = m_dialog->ioWidget();
    setCell(io(), 1, 2, QStringLiteral("卷帘门"));
    const QString path = m_dir.filePath("out.csv");
    {
        MessageCatcher catcher;
        QString proposed;
        answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            QVERIFY(dialog);
            // Read before selectFile replaces the proposal. value(0) gives an empty string when
            // nothing is selected, and the name check then fails with a message.
            proposed = dialog->selectedFiles().value(0);
            dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
        });
        page->exportButton()->click();
        QVERIFY2(QFileInfo(proposed).fileName().startsWith(QStringLiteral("IO表格-")), qPrintable(proposed));
        QCOMPARE(catcher.lastNoticeText(), QStringLiteral("表格数据导出成功!"));
        QCOMPARE(catcher.lastNoticeKind(), 0);
    }
    const QByteArray bytes = readBytes(path);
    QCOMPARE(bytes.count('\n'), 121);
    // Model row 1 carries number 2. Its address is empty, so two commas stand before the remark.
    QVERIFY(bytes.contains("\n2,," + gb2312("卷帘门") + ",,\n"));

    // Cancelled: no notice.
    MessageCatcher catcher;
    answerNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    page->exportButton()->click();
    QVERIFY(catcher.notices.isEmpty());
}

// Provokes a failed save by blocking the folder path with a file, then hides the dialog.
void TestPeripheralControl::saveFailureIsShown()
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    delete m_dialog;
    // Replaces the dialog from init with one that has a parent. That parent lives on the stack and
    // would delete the dialog itself at the end of the test.
    m_dialog = new PeripheralControlDialog(&host);
    m_dialog->show();
    // The folder has to go first, since a file cannot be created while a folder has the same name.
    QDir(QStringLiteral("config")).removeRecursively();
    writeBytes(QStringLiteral("config"), QByteArray()); // a file where the folder should be
    QVERIFY(QFileInfo(QStringLiteral("config")).isFile());
    MessageCatcher catcher;
    m_dialog->hide();
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("表格数据保存失败!"));
    QCOMPARE(catcher.lastNoticeKind(), 1);
    delete m_dialog; // before its parent goes
    // With null here the delete in cleanup does nothing.
    m_dialog = nullptr;
}

QTEST_MAIN(TestPeripheralControl)
#include "tst_peripheralcontrol.moc"
