#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "mainwindowfixture.h"
#include "module1.h"
#include "oneanswerservice.h"
#include "testmain.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

using namespace zonara;
using namespace zonara::simulator;

namespace {

struct Report
{
    QString caption;
    QString text;
    bool shown = false;
};

// Waits for the report window's answer, reads it and presses OK.
ModalWatch<Form3> readReportAndClose(Report &report)
{
    return ModalWatch<Form3>([&report](Form3 &window) {
        report.shown = true;
        if (!QTest::qWaitFor([&window] { return window.windowTitle() != u"Rapport"; }, 10'000))
            qWarning("no answer reached the report window");
        report.caption = window.windowTitle();
        report.text = child<QPlainTextEdit>(window, "Text1")->toPlainText();
        child<QPushButton>(window, "Command1")->click();
    });
}

} // namespace

class TestChanges final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteAsksThenSendsAndReports_data();
    void deleteAsksThenSendsAndReports();
    void convertSendsToTheStaticPath();
    void answeringNoSendsNothing_data();
    void answeringNoSendsNothing();
    void credentialsEditedAfterRetrieveAreSent();
    void addSendsTheDialogFields();
    void addWithOpeningDefaults();
    void editProposesTheLocalAddress();
    void editUntickedThenReopenedOnAnotherHost();
    void cancelAndTitleBarSendNothing_data();
    void cancelAndTitleBarSendNothing();
    void dialogsReopenWithTheirDefaults();
    void unreachableServiceShowsTheLoaderError_data();
    void unreachableServiceShowsTheLoaderError();
    void closingTheReportAbandonsItsLoad();

private:
    std::unique_ptr<MainWindowFixture> f;
};

void TestChanges::init()
{
    f = std::make_unique<MainWindowFixture>();
    f->open();
    QVERIFY(f->retrieve());
    f->simulator.clearLog();
}

void TestChanges::cleanup()
{
    f.reset();
}

void TestChanges::deleteAsksThenSendsAndReports_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("path");
    QTest::newRow("dynamic host") << "alpha.zonara.example"
                                  << "/nic/zonara";
    QTest::newRow("static host") << "www.zweb.example"
                                 << "/nic/statdns";
}

void TestChanges::deleteAsksThenSendsAndReports()
{
    QFETCH(QString, host);
    QFETCH(QString, path);
    f->select(host);
    const QString id = f->window->selectedHostId();
    f->platform.answers.enqueue(true);
    Report report;
    const auto reportWatch = readReportAndClose(report);
    f->control<QPushButton>("Command3")->click();

    QCOMPARE(f->platform.questions, QStringList{"Sure?|Sure you want to delete " + host + "?"});
    const QList<LoggedRequest> log = f->simulator.requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].path, path);
    QCOMPARE(log[0].target.section(u'?', 1), "host_id=" + id + ";action=Delete");
    QVERIFY(log[0].authenticated);
    QVERIFY(report.shown);
    QCOMPARE(report.caption, "Zonara - host deleted");
    QVERIFY2(report.text.startsWith(host + " was deleted.\n"), qPrintable(report.text));
    QCOMPARE(Module1::URL2load,
             f->window->memberRequests().deleteHost(path == u"/nic/zonara" ? 0 : 1, id));

    // Nothing refreshes the list: the host stays listed and selected until the next Retrieve.
    QCOMPARE(f->window->selectedHostName(), host);
    QCOMPARE(f->listed().size(), 3);
    QVERIFY(f->retrieve());
    QCOMPARE(f->listed().size(), 2);
    QVERIFY(!f->listed().join(u' ').contains(host));
}

void TestChanges::convertSendsToTheStaticPath()
{
    f->select("beta.zhome.example");
    f->platform.answers.enqueue(true);
    Report report;
    const auto reportWatch = readReportAndClose(report);
    f->control<QPushButton>("Command5")->click();

    QCOMPARE(f->platform.questions,
             QStringList{"Sure?|Sure you want to convert beta.zhome.example to a static DNS?"});
    const QList<LoggedRequest> log = f->simulator.requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].path, "/nic/statdns");
    QCOMPARE(log[0].target.section(u'?', 1),
             QStringLiteral("started=1;action=convert;host_id=%1").arg(f->beta));
    QCOMPARE(report.caption, "Zonara - host converted");
    // Old kind shown until the next Retrieve.
    QCOMPARE(f->control<QComboBox>("Combo1")->currentText(), "Dynamic DNS");
    QVERIFY(f->enabled("Command5"));
    QVERIFY(f->retrieve());
    f->select("beta.zhome.example");
    QCOMPARE(f->control<QComboBox>("Combo1")->currentText(), "Static DNS");
}

void TestChanges::answeringNoSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("delete") << "Command3";
    QTest::newRow("convert") << "Command5";
}

void TestChanges::answeringNoSendsNothing()
{
    QFETCH(QString, button);
    f->select("alpha.zonara.example");
    f->platform.answers.enqueue(false);
    Report report;
    const auto reportWatch = readReportAndClose(report);
    f->window->findChild<QPushButton *>(button)->click();
    QTest::qWait(200);
    QCOMPARE(f->platform.questions.size(), 1);
    QVERIFY(!report.shown);
    QVERIFY(f->simulator.requestLog().isEmpty());
}

void TestChanges::credentialsEditedAfterRetrieveAreSent()
{
    f->select("alpha.zonara.example");
    f->control<QLineEdit>("Text2")->setText("edited");
    f->platform.answers.enqueue(true);
    Report report;
    const auto reportWatch = readReportAndClose(report);
    f->control<QPushButton>("Command3")->click();
    QCOMPARE(f->simulator.requestLog().size(), 1);
    QVERIFY(!f->simulator.requestLog()[0].authenticated);
    QCOMPARE(report.caption, "401 Authorization Required");
    QCOMPARE(f->simulator.hosts().size(), 3);
}

void TestChanges::addSendsTheDialogFields()
{
    Report report;
    const auto reportWatch = readReportAndClose(report);
    const ModalWatch<Form2> dialogWatch([](Form2 &dialog) {
        child<QLineEdit>(dialog, "Text1")->setText("new host;action=Delete");
        child<QComboBox>(dialog, "Combo1")->setCurrentIndex(2);
        child<QComboBox>(dialog, "Combo2")->setCurrentIndex(1);
        child<QLineEdit>(dialog, "Text2")->setText("10.1.1.1");
        child<QCheckBox>(dialog, "Check1")->setChecked(false);
        child<QPushButton>(dialog, "Command1")->click();
    });
    f->control<QPushButton>("Command2")->click();

    QVERIFY(report.shown);
    QVERIFY(!QApplication::activeModalWidget());
    const QList<LoggedRequest> log = f->simulator.requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].path, "/nic/statdns");
    QCOMPARE(log[0].query, (QList<QPair<QString, QString>>{{"started", "1"},
                                                           {"action", "add"},
                                                           {"host", "new host;action=Delete"},
                                                           {"domain", "zlan.example"},
                                                           {"myip", "10.1.1.1"},
                                                           {"backmx", "yes"}}));
    QCOMPARE(report.caption, "Zonara - host added");
    QVERIFY(f->retrieve());
    QVERIFY(f->listed().join(u'|').contains("=new host;action=Delete.zlan.example"));
    QCOMPARE(f->simulator.hosts().size(), 4);
}

void TestChanges::addWithOpeningDefaults()
{
    Report report;
    const auto reportWatch = readReportAndClose(report);
    const ModalWatch<Form2> dialogWatch(
        [](Form2 &dialog) { child<QPushButton>(dialog, "Command1")->click(); });
    f->control<QPushButton>("Command2")->click();
    const QList<LoggedRequest> log = f->simulator.requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].target, "/nic/zonara?started=1;action=add;host=;domain=zonara.example;myip=;"
                            "wildcard=on;backmx=yes");
    QCOMPARE(report.caption, "Zonara - error");
    QCOMPARE(report.text, "A host needs a name and a domain.");
}

void TestChanges::editProposesTheLocalAddress()
{
    f->select("www.zweb.example");
    QString shownType;
    QString shownHost;
    QString shownIp;
    Report report;
    const auto reportWatch = readReportAndClose(report);
    const ModalWatch<Form4> dialogWatch([&](Form4 &dialog) {
        shownType = child<QComboBox>(dialog, "Combo2")->currentText();
        shownHost = child<QLineEdit>(dialog, "Text1")->text();
        shownIp = child<QLineEdit>(dialog, "Text2")->text();
        child<QLineEdit>(dialog, "Text2")->setText("203.0.113.9");
        child<QPushButton>(dialog, "Command1")->click();
    });
    f->control<QPushButton>("Command4")->click();

    QCOMPARE(shownType, "Static DNS");
    QCOMPARE(shownHost, "www.zweb.example");
    QCOMPARE(shownIp, "192.0.2.200");
    const QList<LoggedRequest> log = f->simulator.requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].target, QStringLiteral("/nic/statdns?started=1;action=edit;host_id=%1;"
                                           "myip=203.0.113.9;wildcard=on;backmx=yes")
                                .arg(f->web));
    QCOMPARE(report.caption, "Zonara - host updated");
    QVERIFY(f->retrieve());
    f->select("www.zweb.example");
    QCOMPARE(f->control<QLineEdit>("Text3")->text(), "IP address: 203.0.113.9");
    QCOMPARE(f->control<QLineEdit>("Text4")->text(), "Wildcard: on, backup MX: yes");
}

void TestChanges::editUntickedThenReopenedOnAnotherHost()
{
    struct Shown
    {
        QString type;
        QString host;
        QString ip;
        bool ticked = false;
    };
    const auto readDialog = [](Form4 &dialog) {
        return Shown{child<QComboBox>(dialog, "Combo2")->currentText(),
                     child<QLineEdit>(dialog, "Text1")->text(),
                     child<QLineEdit>(dialog, "Text2")->text(),
                     child<QCheckBox>(dialog, "Check1")->isChecked()};
    };

    f->select("alpha.zonara.example");
    Shown first;
    Report report;
    const auto reportWatch = readReportAndClose(report);
    std::optional<ModalWatch<Form4>> dialogWatch;
    dialogWatch.emplace([&](Form4 &dialog) {
        first = readDialog(dialog);
        child<QCheckBox>(dialog, "Check1")->setChecked(false);
        child<QPushButton>(dialog, "Command1")->click();
    });
    f->control<QPushButton>("Command4")->click();
    QCOMPARE(first.type, "Dynamic DNS");
    QCOMPARE(first.host, "alpha.zonara.example");
    QVERIFY(first.ticked);
    QCOMPARE(f->simulator.requestLog().size(), 1);
    QCOMPARE(f->simulator.requestLog()[0].target,
             QStringLiteral("/nic/zonara?started=1;action=edit;host_id=%1;myip=192.0.2.200;"
                            "backmx=yes")
                 .arg(f->alpha));
    QCOMPARE(report.caption, "Zonara - host updated");

    // Another host, a fresh dialog: its name and kind, the local address, the box ticked again.
    f->select("www.zweb.example");
    Shown second;
    dialogWatch.emplace([&](Form4 &dialog) {
        second = readDialog(dialog);
        child<QPushButton>(dialog, "Command2")->click();
    });
    f->control<QPushButton>("Command4")->click();
    QCOMPARE(second.type, "Static DNS");
    QCOMPARE(second.host, "www.zweb.example");
    QCOMPARE(second.ip, "192.0.2.200");
    QVERIFY(second.ticked);
    QCOMPARE(f->simulator.requestLog().size(), 1);
}

void TestChanges::cancelAndTitleBarSendNothing_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<bool>("titleBar");
    QTest::newRow("add, cancel") << "Command2" << false;
    QTest::newRow("add, title bar") << "Command2" << true;
    QTest::newRow("edit, cancel") << "Command4" << false;
    QTest::newRow("edit, title bar") << "Command4" << true;
}

void TestChanges::cancelAndTitleBarSendNothing()
{
    QFETCH(QString, opener);
    QFETCH(bool, titleBar);
    f->select("alpha.zonara.example");
    bool opened = false;
    const ModalWatch<FixedDialog> dialogWatch([&](FixedDialog &dialog) {
        opened = true;
        if (titleBar)
            dialog.close();
        else
            child<QPushButton>(dialog, "Command2")->click();
    });
    f->window->findChild<QPushButton *>(opener)->click();
    QVERIFY(opened);
    QTest::qWait(100);
    QVERIFY(f->simulator.requestLog().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
}

void TestChanges::dialogsReopenWithTheirDefaults()
{
    std::optional<ModalWatch<Form2>> dialogWatch;
    dialogWatch.emplace([](Form2 &dialog) {
        child<QLineEdit>(dialog, "Text1")->setText("typed");
        child<QCheckBox>(dialog, "Check1")->setChecked(false);
        child<QComboBox>(dialog, "Combo1")->setCurrentIndex(3);
        dialog.close();
    });
    f->control<QPushButton>("Command2")->click();
    QString text = QStringLiteral("unset");
    bool ticked = false;
    int suffix = -1;
    dialogWatch.emplace([&](Form2 &dialog) {
        text = child<QLineEdit>(dialog, "Text1")->text();
        ticked = child<QCheckBox>(dialog, "Check1")->isChecked();
        suffix = child<QComboBox>(dialog, "Combo1")->currentIndex();
        dialog.close();
    });
    f->control<QPushButton>("Command2")->click();
    QCOMPARE(text, QString());
    QVERIFY(ticked);
    QCOMPARE(suffix, 0);
}

void TestChanges::unreachableServiceShowsTheLoaderError_data()
{
    QTest::addColumn<bool>("listening"); // reads each request, writes `answer` and closes
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("reason");
    QTest::newRow("connection refused") << false << QByteArray() << "Page not loaded"
                                        << "refused";
    // Sent again on a new connection, the change would be applied again: an Add, a second host.
    // Sent once, it may have been made: the report must not say that nothing went out.
    QTest::newRow("closed without an answer")
        << true << QByteArray() << "Change sent, answer not shown"
        << "went out to the member service";
    // Made at the first step, whatever becomes of the redirect after it.
    QTest::newRow("redirected to https that cannot be reached")
        << true
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: https://127.0.0.1:1/x\r\n"
                      "Content-Length: 0\r\n\r\n")
        << "Change sent, answer not shown"
        << "went out to the member service";
}

void TestChanges::unreachableServiceShowsTheLoaderError()
{
    QFETCH(bool, listening);
    QFETCH(QByteArray, answer);
    QFETCH(QString, caption);
    QFETCH(QString, reason);
    OneAnswerService service(answer);
    QVERIFY(service.isListening());
    const quint16 port = service.serverPort();
    if (!listening)
        service.close();

    Report report;
    const auto reportWatch = readReportAndClose(report);
    Module1::ShowReport(
        QStringLiteral("http://user:secret@127.0.0.1:%1/nic/zonara?host_id=1;action=Delete")
            .arg(port));
    QCOMPARE(report.caption, caption);
    QVERIFY2(report.text.contains(reason, Qt::CaseInsensitive), qPrintable(report.text));
    QVERIFY(!report.text.contains("secret"));
    QCOMPARE(service.requests(), listening ? 1 : 0);
}

void TestChanges::closingTheReportAbandonsItsLoad()
{
    f->simulator.setFault(Fault::Hang);
    QString captionWhileLoading;
    const ModalWatch<Form3> reportWatch([&captionWhileLoading](Form3 &window) {
        QTest::qWait(100);
        captionWhileLoading = window.windowTitle();
        window.close();
    });
    Module1::ShowReport(f->window->memberRequests().convertHost("1"));
    QCOMPARE(captionWhileLoading, "Rapport");
    QTest::qWait(100);
    f->simulator.setFault(Fault::None);
}

ZONARA_TEST_MAIN(TestChanges, "offscreen")
#include "tst_changes.moc"
