#include "membersimulator.h"
#include "oneanswerservice.h"
#include "pageloader.h"
#include "requests.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <array>

using namespace zonara;
using namespace zonara::simulator;

Q_DECLARE_METATYPE(zonara::simulator::Fault)

namespace {

// Loads `address` and waits for its one completion, then `quiet` longer for a second one.
QString loaded(PageLoader &loader, const QString &address,
               std::chrono::milliseconds quiet = std::chrono::milliseconds(50))
{
    QSignalSpy complete(&loader, &PageLoader::documentComplete);
    loader.load(address);
    if (!complete.wait(20'000))
        return QStringLiteral("(no completion)");
    QTest::qWait(int(quiet.count())); // a second completion would show here
    if (complete.count() != 1)
        return QStringLiteral("(%1 completions)").arg(complete.count());
    return complete.constFirst().constFirst().toString();
}

// A simulator with the test account, serving HTTPS when `tls` is set. Its certificate names
// 127.0.0.1 as an IP address and is signed by data/test-ca.pem; both were made with the openssl
// command for a hundred years, and the authority's key was thrown away.
std::unique_ptr<MemberSimulator> startedSimulator(bool tls)
{
    auto simulator = std::make_unique<MemberSimulator>();
    simulator->setAccount("user", "secret");
    simulator->addHost(SimulatedKind::Dynamic, "alpha.zonara.example", "192.0.2.1", true);
    if (tls)
        simulator->setTls(QFINDTESTDATA("data/simulator-cert.pem"),
                          QFINDTESTDATA("data/simulator-key.pem"));
    if (simulator->start() <= 0)
        return nullptr;
    return simulator;
}

QString listingAddress(const MemberSimulator &simulator, const QString &password = "secret")
{
    return QStringLiteral("%1://user:%2@%3/nic/zonara")
        .arg(simulator.scheme(), password, simulator.memberHost());
}

QList<QSslCertificate> testAuthority()
{
    return QSslCertificate::fromPath(QFINDTESTDATA("data/test-ca.pem"));
}

QString titleOf(const QString &document)
{
    const qsizetype start = document.indexOf(QStringLiteral("<TITLE>"));
    const qsizetype end = document.indexOf(QStringLiteral("</TITLE>"));
    return start < 0 || end < start ? QString() : document.mid(start + 7, end - start - 7);
}

} // namespace

class TestPageLoader final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rightCredentialsGetTheListing();
    void wrongCredentialsEndOnceWithTheRefusal();
    void credentialsAreNeverReused();
    void credentialsWithSpecialCharacters_data();
    void credentialsWithSpecialCharacters();
    void newLoadAbandonsTheOneInFlight();
    void plainTextKeepsItsLines();
    void readerReportingAgainCompletesOnce();
    void failuresCompleteWithAnErrorPage_data();
    void failuresCompleteWithAnErrorPage();
    void connectionWithoutAnAnswer_data();
    void connectionWithoutAnAnswer();
    void invalidAddressStillCompletesLater_data();
    void invalidAddressStillCompletesLater();
    void followsWithCredentials_data();
    void followsWithCredentials();
    void redirectsWithCredentials_data();
    void redirectsWithCredentials();
    void untrustedCertificateIsRefused();
    void serverStateNeverOutlivesItsLoad();
    void slowButSteadyPageCompletes();
    void abandonedReadsStopAndNeverDelayTheNextLoad();
    void readingEndsAtItsOwnLimit();
    void throughAProxyThatAsksForALogin_data();
    void throughAProxyThatAsksForALogin();

private:
    std::unique_ptr<MemberSimulator> m_simulator;
};

void TestPageLoader::init()
{
    m_simulator = std::make_unique<MemberSimulator>();
    m_simulator->setAccount("user", "secret");
    m_simulator->addHost(SimulatedKind::Dynamic, "alpha.zonara.example", "192.0.2.1", true);
    m_simulator->addHost(SimulatedKind::Static, "beta.zonara.example", "192.0.2.2");
    QVERIFY(m_simulator->start() > 0);
}

void TestPageLoader::cleanup()
{
    m_simulator.reset();
}

void TestPageLoader::rightCredentialsGetTheListing()
{
    PageLoader loader;
    const QString page = loaded(
        loader, MemberRequests(m_simulator->memberHost(), {"user", "secret"}).dynamicListing());
    QVERIFY2(page.contains("\r\n<TR><TD><INPUT TYPE=\"radio\" NAME=\"host_id\" VALUE=\"101\"></TD>"
                           "<TD>alpha.zonara.example</TD></TR>\r\n"),
             qPrintable(page));
    const QList<LoggedRequest> log = m_simulator->requestLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].path, "/nic/zonara");
    QCOMPARE(log[0].user, "user");
}

void TestPageLoader::wrongCredentialsEndOnceWithTheRefusal()
{
    PageLoader loader;
    const QString page = loaded(
        loader, MemberRequests(m_simulator->memberHost(), {"user", "wrong"}).dynamicListing());
    QCOMPARE(titleOf(page), "401 Authorization Required");
    QCOMPARE(m_simulator->requestLog().size(), 1);
    QVERIFY(!m_simulator->requestLog()[0].authenticated);
}

void TestPageLoader::credentialsAreNeverReused()
{
    PageLoader loader;
    const QString host = m_simulator->memberHost();
    loaded(loader, MemberRequests(host, {"user", "secret"}).dynamicListing());
    loaded(loader, QStringLiteral("http://%1/nic/zonara").arg(host));
    loaded(loader, MemberRequests(host, {"user", "other"}).staticListing());
    loaded(loader, MemberRequests(host, {"user", "secret"}).staticListing());

    const QList<LoggedRequest> log = m_simulator->requestLog();
    QCOMPARE(log.size(), 4);
    QCOMPARE(log[0].authenticated, true);
    QCOMPARE(log[1].authenticated, false);
    QCOMPARE(log[2].authenticated, false);
    QCOMPARE(log[3].authenticated, true);
}

void TestPageLoader::credentialsWithSpecialCharacters_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    QTest::newRow("at and colon in password") << "user"
                                              << "p@ss:word";
    QTest::newRow("slash, hash, question mark") << "user"
                                                << "a/b#c?d";
    QTest::newRow("percent and blank") << "us er"
                                       << "100% sure";
    QTest::newRow("non-ASCII") << "müller"
                               << "pässwört✓";
    QTest::newRow("empty password") << "user"
                                    << "";
}

void TestPageLoader::credentialsWithSpecialCharacters()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    m_simulator->setAccount(user, password);

    PageLoader loader;

    const QString page = loaded(
        loader, MemberRequests(m_simulator->memberHost(), {user, password}).dynamicListing());
    QVERIFY2(page.contains("alpha.zonara.example"), qPrintable(page));
    QCOMPARE(m_simulator->requestLog().size(), 1);
    QCOMPARE(m_simulator->requestLog()[0].user, user);
}

void TestPageLoader::newLoadAbandonsTheOneInFlight()
{
    m_simulator->setAnnouncement("vers=1.1\n");
    PageLoader loader;
    QSignalSpy complete(&loader, &PageLoader::documentComplete);
    loader.load(MemberRequests(m_simulator->memberHost(), {"user", "secret"}).dynamicListing());
    loader.load(m_simulator->announcementAddress());
    QVERIFY(complete.wait());
    QTest::qWait(200);
    QCOMPARE(complete.count(), 1);
    QCOMPARE(complete.constFirst().constFirst().toString(), "vers=1.1\r\n");
}

void TestPageLoader::plainTextKeepsItsLines()
{
    m_simulator->setAnnouncement("vers=1.2\nfile=http://x/a?b=1&c=<2>\n\ndesc=text\r\n");
    PageLoader loader;
    QCOMPARE(loaded(loader, m_simulator->announcementAddress()),
             "vers=1.2\r\nfile=http://x/a?b=1&c=<2>\r\n\r\ndesc=text\r\n");
}

// Fault caught: a second report of the page's reader, delivered while the page's handler was
// still running (a modal question on the page), read a reader that was already gone.
void TestPageLoader::readerReportingAgainCompletesOnce()
{
    PageLoader loader;
    int completions = 0;
    QObject::connect(&loader, &PageLoader::documentComplete, &loader, [&loader, &completions] {
        auto *reader = loader.findChild<QFutureWatcherBase *>();
        if (++completions == 1 && reader)
            emit reader->finished();
    });
    loader.load(m_simulator->announcementAddress());
    QTRY_COMPARE(completions, 1);
    QTest::qWait(50);
    QCOMPARE(completions, 1);
}

void TestPageLoader::failuresCompleteWithAnErrorPage_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("title");

    QTest::newRow("no answer") << Fault::Hang << "No answer";
    QTest::newRow("connection closed mid-answer") << Fault::CloseMidAnswer << "Page not loaded";
    QTest::newRow("500 with empty body") << Fault::EmptyServerError << "HTTP 500";
    QTest::newRow("too large") << Fault::Oversized << "Page too large";
    QTest::newRow("redirect loop") << Fault::RedirectLoop << "Page not loaded";
    QTest::newRow("a trickle that brings nothing") << Fault::Trickle << "No answer";
    QTest::newRow("headers, then nothing") << Fault::HeadersThenNothing << "No answer";
    QTest::newRow("gzip bomb") << Fault::GzipBomb << "Page too large";
}

void TestPageLoader::failuresCompleteWithAnErrorPage()
{
    QFETCH(Fault, fault);
    QFETCH(QString, title);
    m_simulator->setFault(fault);

    PageLoader loader;

    const std::chrono::milliseconds timeout(1500);
    loader.setTimeout(timeout);
    // Waiting past the time limit catches a deadline left running that completes the load again.
    const QString page = loaded(
        loader, MemberRequests(m_simulator->memberHost(), {"user", "secret"}).dynamicListing(),
        timeout + std::chrono::milliseconds(200));
    QCOMPARE(titleOf(page), title);
    QVERIFY2(page.startsWith("<HTML><HEAD><TITLE>") &&
                 page.contains("</TITLE></HEAD><BODY><PRE>") &&
                 page.endsWith("</PRE></BODY></HTML>\r\n"),
             qPrintable(page));
    QVERIFY2(!page.contains("secret"), qPrintable(page));
    QVERIFY2(!page.contains(":</PRE>"), qPrintable(page));
}

void TestPageLoader::connectionWithoutAnAnswer_data()
{
    QTest::addColumn<bool>("listening"); // reads each request, writes `answer` and closes
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("reason"); // in the error page; none: the empty page itself
    QTest::newRow("connection refused") << false << QByteArray() << "refused";
    // Sent again on a new connection, a listing would reach the service twice, and a change be
    // applied twice.
    QTest::newRow("dropped without an answer")
        << true << QByteArray() << "closed without an answer";
    QTest::newRow("an empty page")
        << true << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n") << QString();
}

void TestPageLoader::connectionWithoutAnAnswer()
{
    QFETCH(bool, listening);
    QFETCH(QByteArray, answer);
    QFETCH(QString, reason);
    OneAnswerService service(answer);
    QVERIFY(service.isListening());
    const QString host = QStringLiteral("127.0.0.1:%1").arg(service.serverPort());
    if (!listening)
        service.close();

    PageLoader loader;
    const QString page = loaded(loader, MemberRequests(host, {"user", "pa55"}).dynamicListing(),
                                std::chrono::milliseconds(300));
    QCOMPARE(service.requests(), listening ? 1 : 0);
    if (reason.isEmpty()) { // an empty HTML document, as the text form writes it
        QCOMPARE(page, "<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n");
        return;
    }
    QCOMPARE(titleOf(page), "Page not loaded");
    QVERIFY2(page.contains(reason, Qt::CaseInsensitive), qPrintable(page));
    QVERIFY2(!page.contains("pa55"), qPrintable(page));
}

void TestPageLoader::invalidAddressStillCompletesLater_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");

    QTest::newRow("no scheme") << "not an address"
                               << "not an address";
    QTest::newRow("no host") << "http://user:secret@/nic/zonara"
                             << "http://user@/nic/zonara";
    QTest::newRow("password holds colon and at, host unclosed")
        << "http://user:se:cr@et@[::1/nic/zonara"
        << "http://user@[::1/nic/zonara";
    QTest::newRow("other scheme") << "ftp://user:secret@members.zonara.example/x"
                                  << "ftp://user@members.zonara.example/x";
    QTest::newRow("markup in the address") << "http://<b>:secret@/x"
                                           << "http://&lt;b&gt;@/x";
}

void TestPageLoader::invalidAddressStillCompletesLater()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    PageLoader loader;
    QSignalSpy complete(&loader, &PageLoader::documentComplete);
    loader.load(address);
    QCOMPARE(complete.count(), 0);
    QVERIFY(complete.wait());
    const QString page = complete.constFirst().constFirst().toString();
    QCOMPARE(titleOf(page), "Invalid address");
    QVERIFY2(page.contains("<PRE>The address " + shown + " cannot be loaded.</PRE>"),
             qPrintable(page));
    QVERIFY2(!page.contains("secret") && !page.contains("cr@et"), qPrintable(page));
}

void TestPageLoader::followsWithCredentials_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("follows");

    QTest::newRow("same host and port") << "http://h.example/a"
                                        << "http://h.example/b" << true;
    QTest::newRow("default port spelt out") << "http://h.example/a"
                                            << "http://H.example:80/b" << true;
    QTest::newRow("upgrade to https") << "http://h.example/a"
                                      << "https://h.example/a" << true;
    QTest::newRow("upgrade to https on another port") << "http://h.example:8080/a"
                                                      << "https://h.example:8443/a" << true;
    QTest::newRow("https, same port") << "https://h.example:8443/a"
                                      << "https://h.example:8443/b" << true;
    QTest::newRow("another host") << "http://h.example/a"
                                  << "http://evil.example/a" << false;
    QTest::newRow("a subdomain") << "http://h.example/a"
                                 << "http://x.h.example/a" << false;
    QTest::newRow("another port") << "http://h.example/a"
                                  << "http://h.example:8080/a" << false;
    QTest::newRow("https, another port") << "https://h.example/a"
                                         << "https://h.example:8443/a" << false;
    QTest::newRow("downgrade to http") << "https://h.example/a"
                                       << "http://h.example/a" << false;
    QTest::newRow("credentials in the target") << "http://h.example/a"
                                               << "http://u:p@h.example/a" << false;
    QTest::newRow("another scheme") << "http://h.example/a"
                                    << "ftp://h.example/a" << false;
}

void TestPageLoader::followsWithCredentials()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, follows);
    QCOMPARE(zonara::followsWithCredentials(QUrl(from), QUrl(to)), follows);
}

void TestPageLoader::redirectsWithCredentials_data()
{
    QTest::addColumn<bool>("fromTls");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("target"); // "self", "tls" or "plain", the simulator moved to
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("followed");

    for (const int status : {301, 302, 307, 308}) {
        QTest::addRow("%d to https on the same host", status) << false << status << "tls"
                                                              << "127.0.0.1" << true;
    }
    QTest::newRow("same scheme, host and port") << false << 302 << "self"
                                                << "127.0.0.1" << true;
    QTest::newRow("https, same host and port") << true << 301 << "self"
                                               << "127.0.0.1" << true;
    QTest::newRow("another port") << false << 301 << "plain"
                                  << "127.0.0.1" << false;
    QTest::newRow("another host") << false << 302 << "plain"
                                  << "localhost" << false;
    QTest::newRow("https to http") << true << 301 << "plain"
                                   << "127.0.0.1" << false;
    QTest::newRow("https to another https host") << true << 308 << "tls"
                                                 << "localhost" << false;
}

void TestPageLoader::redirectsWithCredentials()
{
    QFETCH(bool, fromTls);
    QFETCH(int, status);
    QFETCH(QString, target);
    QFETCH(QString, host);
    QFETCH(bool, followed);

    const std::unique_ptr<MemberSimulator> origin = startedSimulator(fromTls);
    const std::unique_ptr<MemberSimulator> tls = startedSimulator(true);
    const std::unique_ptr<MemberSimulator> plain = startedSimulator(false);
    QVERIFY(origin && tls && plain);
    MemberSimulator &moved = target == u"self" ? *origin : target == u"tls" ? *tls : *plain;
    origin->setFault(Fault::Redirect);
    origin->setRedirect(status,
                        QStringLiteral("%1://%2:%3").arg(moved.scheme(), host).arg(moved.port()));

    PageLoader loader;

    loader.addCaCertificates(testAuthority());
    const QString page = loaded(loader, listingAddress(*origin));
    QVERIFY2(!page.contains("secret"), qPrintable(page));
    const QList<LoggedRequest> arrived = moved.requestLog();
    if (followed) {
        QVERIFY2(page.contains("alpha.zonara.example"), qPrintable(page));
        QVERIFY(!arrived.isEmpty());
        QCOMPARE(arrived.last().path, "/moved/nic/zonara");
        QVERIFY(arrived.last().authenticated);
    } else {
        QCOMPARE(titleOf(page), "Page not loaded");
        QVERIFY2(page.contains("Insecure redirect"), qPrintable(page));
        QCOMPARE(arrived.size(), target == u"self" ? 1 : 0);
    }
}

void TestPageLoader::untrustedCertificateIsRefused()
{
    const std::unique_ptr<MemberSimulator> tls = startedSimulator(true);
    QVERIFY(tls);
    PageLoader loader;
    const QString page = loaded(loader, listingAddress(*tls));
    QCOMPARE(titleOf(page), "Page not loaded");
    QVERIFY(tls->requestLog().isEmpty());
}

void TestPageLoader::serverStateNeverOutlivesItsLoad()
{
    m_simulator->setFault(Fault::SessionCookie);
    PageLoader loader;
    QVERIFY(loaded(loader, listingAddress(*m_simulator)).contains("alpha.zonara.example"));
    // The service would take its session cookie for the right password.
    const QString page = loaded(loader, listingAddress(*m_simulator, "wrong"));
    QCOMPARE(titleOf(page), "401 Authorization Required");
    QVERIFY(!page.contains("alpha.zonara.example"));
}

void TestPageLoader::slowButSteadyPageCompletes()
{
    m_simulator->setFault(Fault::SlowButSteady);
    for (int i = 0; i < 6; ++i)
        m_simulator->addHost(SimulatedKind::Dynamic, QStringLiteral("host%1.zonara.example").arg(i),
                             "192.0.2.9");
    PageLoader loader;
    loader.setTimeout(std::chrono::milliseconds(1000));
    QElapsedTimer elapsed;
    elapsed.start();
    const QString page = loaded(loader, listingAddress(*m_simulator));
    QVERIFY2(page.contains("alpha.zonara.example"), qPrintable(page));
    // The page took longer than the timeout, yet never paused that long.
    QVERIFY(elapsed.elapsed() > 1500);
}

void TestPageLoader::abandonedReadsStopAndNeverDelayTheNextLoad()
{
    m_simulator->setFault(Fault::DeepNesting);
    // Quick loads, each abandoning the read of the one before, then two loaders busy reading at
    // once, as the listing's and a report's may be.
    std::array<std::unique_ptr<PageLoader>, 3> busy;
    const auto startReading = [this](std::unique_ptr<PageLoader> &loader) {
        if (!loader)
            loader = std::make_unique<PageLoader>();
        loader->load(listingAddress(*m_simulator));
        return QTest::qWaitFor([&loader] { return loader->isReading(); }, 10'000);
    };
    for (int i = 0; i < 6; ++i)
        QVERIFY(startReading(busy[0]));
    QVERIFY(startReading(busy[1]));
    QVERIFY(startReading(busy[2]));
    m_simulator->setFault(Fault::None);
    QElapsedTimer elapsed;
    elapsed.start();
    PageLoader healthy;
    QVERIFY(loaded(healthy, listingAddress(*m_simulator)).contains("alpha.zonara.example"));
    QVERIFY2(elapsed.elapsed() < 3'000, qPrintable(QString::number(elapsed.elapsed())));
    // Abandoned and destroyed loaders' reads stop long before their own time limit.
    for (std::unique_ptr<PageLoader> &loader : busy)
        loader.reset();
    QVERIFY(QTest::qWaitFor([] { return PageLoader::readsRunning() == 0; }, 1'000));
}

// Fault caught: a page of hostile nesting kept a core busy for the whole transfer timeout.
void TestPageLoader::readingEndsAtItsOwnLimit()
{
    m_simulator->setFault(Fault::DeepNesting);
    PageLoader loader;
    loader.setTimeout(PageLoader::LongestRead * 6);
    QElapsedTimer elapsed;
    elapsed.start();
    const QString page = loaded(loader, listingAddress(*m_simulator));
    QCOMPARE(titleOf(page), "Page too complex");
    QVERIFY2(elapsed.elapsed() < (PageLoader::LongestRead * 2).count(),
             qPrintable(QString::number(elapsed.elapsed())));
}

void TestPageLoader::throughAProxyThatAsksForALogin_data()
{
    QTest::addColumn<bool>("tls"); // https goes through the proxy by CONNECT
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("passed");

    for (const bool tls : {false, true}) {
        const char *scheme = tls ? "https" : "http";
        QTest::addRow("%s, the proxy's login", scheme) << tls << "puser"
                                                       << "ppass" << true;
        QTest::addRow("%s, a wrong password", scheme) << tls << "puser"
                                                      << "wrong" << false;
        QTest::addRow("%s, no login", scheme) << tls << QString() << QString() << false;
    }
}

// Fault caught: behind a proxy that asks for a login, the listings were refused (407) and the
// account looked empty.
void TestPageLoader::throughAProxyThatAsksForALogin()
{
    // tests/proxytest.sh starts squid asking for "puser" and "ppass" and names it here.
    const QString proxy = qEnvironmentVariable("ZONARA_TEST_PROXY");
    if (proxy.isEmpty())
        QSKIP("No proxy to go through: tests/proxytest.sh runs this test behind squid.");
    QFETCH(bool, tls);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, passed);

    // Qt sends nothing for a loopback address through a proxy: the service goes by a name that
    // only the proxy knows, and proves it over https with a certificate of its own.
    auto service = std::make_unique<MemberSimulator>();
    service->setAccount("user", "secret");
    service->addHost(SimulatedKind::Dynamic, "alpha.zonara.example", "192.0.2.1");
    const QString certificate = QFINDTESTDATA("data/member-host-cert.pem");
    if (tls)
        service->setTls(certificate, QFINDTESTDATA("data/member-host-key.pem"));
    QVERIFY(service->start() > 0);
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, proxy.section(u':', 0, 0),
                      quint16(proxy.section(u':', 1).toUInt()), user, password));
    const auto direct = qScopeGuard([] { QNetworkProxy::setApplicationProxy({}); });
    PageLoader loader;
    loader.addCaCertificates(QSslCertificate::fromPath(certificate));
    const QString page =
        loaded(loader, QStringLiteral("%1://user:secret@members.zonara.example:%2/nic/zonara")
                           .arg(service->scheme())
                           .arg(service->port()));
    if (passed) {
        QVERIFY2(page.contains("alpha.zonara.example"), qPrintable(page));
        QCOMPARE(service->requestLog().size(), 1);
        QVERIFY(service->requestLog()[0].authenticated);
    } else {
        QCOMPARE(titleOf(page), "Proxy refused");
        QVERIFY(service->requestLog().isEmpty());
    }
    QVERIFY2(!page.contains("secret") && (password.isEmpty() || !page.contains(password)),
             qPrintable(page));
}

ZONARA_TEST_GUILESS_MAIN(TestPageLoader)
#include "tst_pageloader.moc"
