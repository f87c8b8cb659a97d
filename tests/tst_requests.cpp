#include "requests.h"

#include <QTest>
#include <QUrl>

using namespace zonara;

namespace {

const QString Host = QStringLiteral("members.zonara.example");

MemberRequests requests(const QString &user = QStringLiteral("u"),
                        const QString &password = QStringLiteral("p"))
{
    return MemberRequests(Host, {user, password});
}

} // namespace

class TestRequests final : public QObject
{
    Q_OBJECT

private slots:
    void ordinaryAddresses_data();
    void ordinaryAddresses();
    void hostileInputStaysInItsPiece_data();
    void hostileInputStaysInItsPiece();
};

void TestRequests::ordinaryAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");

    const MemberRequests r = requests();
    QTest::newRow("dynamic listing")
        << r.dynamicListing() << "http://u:p@members.zonara.example/nic/zonara";
    QTest::newRow("static listing")
        << r.staticListing() << "http://u:p@members.zonara.example/nic/statdns";
    QTest::newRow("empty credentials")
        << requests({}, {}).dynamicListing() << "http://:@members.zonara.example/nic/zonara";
    QTest::newRow("add dynamic")
        << r.addHost(0, "alpha", ".zonara.example", "192.0.2.1", true)
        << "http://u:p@members.zonara.example/nic/zonara?started=1;action=add;host=alpha;"
           "domain=zonara.example;myip=192.0.2.1;wildcard=on;backmx=yes";
    QTest::newRow("add static, no wildcard")
        << r.addHost(1, "alpha", ".zonara.example", "192.0.2.1", false)
        << "http://u:p@members.zonara.example/nic/statdns?started=1;action=add;host=alpha;"
           "domain=zonara.example;myip=192.0.2.1;backmx=yes";
    QTest::newRow("add with empty fields")
        << r.addHost(0, {}, ".zonara.example", {}, true)
        << "http://u:p@members.zonara.example/nic/zonara?started=1;action=add;host=;"
           "domain=zonara.example;myip=;wildcard=on;backmx=yes";
    QTest::newRow("add with a lone dot as suffix")
        << r.addHost(0, "a", ".", "1", true)
        << "http://u:p@members.zonara.example/nic/zonara?started=1;action=add;host=a;domain=;"
           "myip=1;wildcard=on;backmx=yes";
    QTest::newRow("add with no type selected")
        << r.addHost(-1, "a", ".b", "1", false)
        << "http://u:pstarted=1;action=add;host=a;domain=b;myip=1;backmx=yes";
    QTest::newRow("edit with a third type")
        << r.editHost(2, "42", "192.0.2.9", false)
        << "http://u:pstarted=1;action=edit;host_id=42;myip=192.0.2.9;backmx=yes";
    QTest::newRow("delete with no type selected")
        << r.deleteHost(-1, "42") << "http://u:phost_id=42;action=Delete";
    QTest::newRow("edit dynamic")
        << r.editHost(0, "42", "192.0.2.9", true)
        << "http://u:p@members.zonara.example/nic/zonara?started=1;action=edit;host_id=42;"
           "myip=192.0.2.9;wildcard=on;backmx=yes";
    QTest::newRow("edit static, no wildcard")
        << r.editHost(1, "42", "192.0.2.9", false)
        << "http://u:p@members.zonara.example/nic/statdns?started=1;action=edit;host_id=42;"
           "myip=192.0.2.9;backmx=yes";
    QTest::newRow("delete dynamic") << r.deleteHost(0, "42")
                                    << "http://u:p@members.zonara.example/nic/zonara?host_id=42;"
                                       "action=Delete";
    QTest::newRow("delete static") << r.deleteHost(1, "42")
                                   << "http://u:p@members.zonara.example/nic/statdns?host_id=42;"
                                      "action=Delete";
    QTest::newRow("convert") << r.convertHost("42")
                             << "http://u:p@members.zonara.example/nic/statdns?started=1;"
                                "action=convert;host_id=42";
    QTest::newRow("unreserved characters stay")
        << requests("A-z.0_9~", "P-w.d_~").editHost(0, "7", "fe80-1.x_y~", false)
        << "http://A-z.0_9~:P-w.d_~@members.zonara.example/nic/zonara?started=1;action=edit;"
           "host_id=7;myip=fe80-1.x_y~;backmx=yes";
}

void TestRequests::ordinaryAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(address, expected);
}

void TestRequests::hostileInputStaysInItsPiece_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("ip");

    QTest::newRow("password with at, colon, slash, hash") << "me"
                                                          << "p@ss:w/o#rd?x"
                                                          << "alpha"
                                                          << "192.0.2.1";
    QTest::newRow("user with at and colon") << "me@home:x"
                                            << "pw"
                                            << "alpha"
                                            << "192.0.2.1";
    QTest::newRow("host name injecting a key") << "me"
                                               << "pw"
                                               << "alpha;action=Delete;host_id=1"
                                               << "192.0.2.1";
    QTest::newRow("value cutting the query") << "me"
                                             << "pw"
                                             << "a#b&c d"
                                             << "1.2.3.4?x=y";
    QTest::newRow("percent signs") << "me%41"
                                   << "p%3Aw"
                                   << "100%"
                                   << "%zz";
    QTest::newRow("IP address injecting a key") << "me"
                                                << "pw"
                                                << "alpha"
                                                << "1.2.3.4;wildcard=off";
    QTest::newRow("non-ASCII") << "müller"
                               << "pässwört"
                               << "häst"
                               << "ip";
}

void TestRequests::hostileInputStaysInItsPiece()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, hostName);
    QFETCH(QString, ip);

    // The add request carries every field typed; the edit request, the IP address among them.
    for (const bool edit : {false, true}) {
        const QString address =
            edit ? requests(user, password).editHost(0, "7", ip, true)
                 : requests(user, password).addHost(0, hostName, ".zone", ip, true);
        const QUrl url(address, QUrl::StrictMode);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        QCOMPARE(url.host(), Host);
        QCOMPARE(url.path(), "/nic/zonara");
        QCOMPARE(url.userName(QUrl::FullyDecoded), user);
        QCOMPARE(url.password(QUrl::FullyDecoded), password);
        QVERIFY(!url.hasFragment());

        const QStringList pairs = url.query(QUrl::FullyEncoded).split(u';');
        QStringList keys;
        QStringList values;
        for (const QString &pair : pairs) {
            keys << pair.section(u'=', 0, 0);
            values << QUrl::fromPercentEncoding(pair.section(u'=', 1).toUtf8());
        }
        const QString named = edit ? "host_id" : "host";
        QCOMPARE(keys.first(keys.size() - 3), QStringList({"started", "action", named}) +
                                                  (edit ? QStringList() : QStringList("domain")));
        QCOMPARE(keys.last(3), QStringList({"myip", "wildcard", "backmx"}));
        QCOMPARE(values.at(2), edit ? "7" : hostName);
        QCOMPARE(values.at(keys.indexOf("myip")), ip);
    }
}

QTEST_APPLESS_MAIN(TestRequests)
#include "tst_requests.moc"
