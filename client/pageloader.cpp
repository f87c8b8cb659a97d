#include "pageloader.h"

#include "documenttext.h"
#include "oneshotreply.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSslConfiguration>

#include <new>
#include <system_error>
#include <thread>

namespace zonara {

namespace {

std::atomic<int> runningReads{0};

// Qt's text for a failed transfer, without the empty detail some of them end in
// ("Decompression failed: ").
QString errorText(const QNetworkReply &reply)
{
    QString text = reply.errorString();
    while (text.endsWith(u' ') || text.endsWith(u':'))
        text.chop(1);
    return text;
}

bool isFollowedRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int defaultPort(const QString &scheme)
{
    return scheme == u"https" ? 443 : 80;
}

QString escapedForHtml(const QString &text)
{
    return withCrLfLineEnds(text.toHtmlEscaped());
}

// Errors of the connection, a proxy or the protocol, as opposed to an HTTP status that comes
// with a page of its own.
bool isTransferFailure(QNetworkReply::NetworkError error)
{
    const int code = error;
    return (code > 0 && code < 200) || (code > 300 && code < 400);
}

QString shownAddress(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemovePassword);
}

} // namespace

bool followsWithCredentials(const QUrl &from, const QUrl &to)
{
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    if (to.host().isEmpty() || to.host().compare(from.host(), Qt::CaseInsensitive) != 0 ||
        !to.userInfo().isEmpty())
        return false;
    if (fromScheme == toScheme)
        return (toScheme == u"http" || toScheme == u"https") &&
               to.port(defaultPort(toScheme)) == from.port(defaultPort(fromScheme));
    // A move to TLS on the same host is followed whatever its port: the certificate then proves
    // the host, and a service (or a test on loopback) need not keep HTTPS on port 443.
    return fromScheme == u"http" && toScheme == u"https";
}

QString withoutPassword(const QString &address)
{
    const qsizetype authority = address.indexOf(QLatin1StringView("//"));
    if (authority < 0)
        return address;
    // The member requests percent-encode ":" and "@" in the credentials, but an address from
    // anywhere else may hold them as they are: everything from the first ":" to the last "@"
    // goes, which at worst hides more than the password.
    const qsizetype colon = address.indexOf(u':', authority + 2);
    const qsizetype at = address.lastIndexOf(u'@');
    if (colon < 0 || at < colon)
        return address;
    return address.left(colon) + address.mid(at);
}

QString errorDocument(const QString &title, const QString &reason)
{
    return QLatin1StringView("<HTML><HEAD><TITLE>") + escapedForHtml(title) +
           QLatin1StringView("</TITLE></HEAD><BODY><PRE>") + escapedForHtml(reason) +
           QLatin1StringView("</PRE></BODY></HTML>\r\n");
}

PageLoader::PageLoader(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &PageLoader::onDeadline);
    // Without an answer here Qt gives up on a refusal at once: no prompt, no retry loop.
    connect(m_network, &QNetworkAccessManager::authenticationRequired, this,
            [](QNetworkReply *, QAuthenticator *) {});
}

PageLoader::~PageLoader()
{
    abandon();
}

int PageLoader::readsRunning()
{
    return runningReads.load();
}

void PageLoader::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_caCertificates += certificates;
}

void PageLoader::abandon()
{
    ++m_loadNumber;
    m_deadline.stop();
    if (m_readCancelled) {
        m_readCancelled->store(true);
        m_readCancelled.reset();
    }
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_reply = nullptr;
    if (m_shaping) {
        // The worker finishes on its own; its result is dropped with the watcher.
        m_shaping->disconnect(this);
        m_shaping->deleteLater();
        m_shaping = nullptr;
    }
    m_body.clear();
}

void PageLoader::load(const QString &address)
{
    abandon();
    m_address = address;
    m_url = QUrl(address, QUrl::TolerantMode);
    m_lastHop = m_url;

    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // Completion still arrives later, as for every load.
        const quint64 loadNumber = m_loadNumber;
        QMetaObject::invokeMethod(
            this,
            [this, loadNumber] {
                if (loadNumber == m_loadNumber)
                    fail(tr("Invalid address"),
                         tr("The address %1 cannot be loaded.").arg(withoutPassword(m_address)));
            },
            Qt::QueuedConnection);
        return;
    }

    // A request sent once is never sent on by Qt either: every redirect passes followRedirect().
    m_verifiesRedirects = m_sendsOnce;
    m_redirects = 0;
    QUrl target = m_url;
    target.setUserInfo(QString());
    QNetworkRequest request(target);
    // "http://user:password@host/...": the authority holds user info, even an empty one.
    if (address.section(u'/', 2, 2).contains(u'@')) {
        const QByteArray pair =
            (m_url.userName(QUrl::FullyDecoded) + u':' + m_url.password(QUrl::FullyDecoded))
                .toUtf8();
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
        // Credentials go to the host they were meant for and nowhere else: onFinished() follows
        // the redirects that followsWithCredentials() allows, with the same request.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        m_verifiesRedirects = true;
    }
    if (!m_caCertificates.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_caCertificates);
        request.setSslConfiguration(tls);
    }
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    // A fresh jar for every load: a cookie the service set on an earlier load (a session it
    // might trust instead of the password) is never sent again. Redirects within this load
    // still see the cookies set on their way. The manager deletes the jar it had.
    m_network->setCookieJar(new QNetworkCookieJar);
    send(request);
}

void PageLoader::send(const QNetworkRequest &request)
{
    m_reply = m_sendsOnce ? new OneShotReply(request, m_network->cookieJar(), this)
                          : m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &PageLoader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PageLoader::onFinished);
    // An answer's headers count as progress as much as its bytes do.
    connect(m_reply, &QNetworkReply::metaDataChanged, this,
            [this] { m_deadline.start(m_timeout); });
    m_deadline.start(m_timeout);
}

void PageLoader::followRedirect(const QUrl &target)
{
    if (++m_redirects > MaxRedirects) {
        fail(tr("Page not loaded"),
             tr("%1 could not be loaded: Too many redirects").arg(shownAddress(m_url)));
        return;
    }
    if (!followsWithCredentials(m_lastHop, target)) {
        fail(tr("Page not loaded"),
             tr("%1 could not be loaded: Insecure redirect to %2")
                 .arg(shownAddress(m_url), target.toDisplayString(QUrl::RemoveUserInfo)));
        return;
    }
    m_lastHop = target;
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_body.clear();
    QNetworkRequest request = m_reply->request();
    request.setUrl(target);
    // The jar picks the cookies for the new address, the ones set on the way included.
    request.setHeader(QNetworkRequest::CookieHeader, QVariant());
    send(request);
}

void PageLoader::onReadyRead()
{
    readBody();
}

bool PageLoader::readBody()
{
    try {
        const QByteArray arrived = m_reply->readAll();
        if (arrived.isEmpty())
            return true;
        // The time limit counts time without progress: a slow but steady page completes.
        m_deadline.start(m_timeout);
        m_body += arrived;
    } catch (const std::bad_alloc &) {
        fail(tr("Page not loaded"),
             tr("%1 could not be loaded: Out of memory").arg(shownAddress(m_url)));
        return false;
    }
    if (m_body.size() <= m_sizeLimit)
        return true;
    fail(tr("Page too large"), tr("The answer from %1 is larger than %2 MiB and was not loaded.")
                                   .arg(shownAddress(m_url))
                                   .arg(m_sizeLimit / (1024 * 1024)));
    return false;
}

void PageLoader::onDeadline()
{
    fail(tr("No answer"), tr("%1 sent nothing for %2 seconds.")
                              .arg(shownAddress(m_url))
                              .arg(m_timeout.count() / 1000));
}

void PageLoader::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!readBody())
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QUrl redirectTarget =
        reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (m_verifiesRedirects && isFollowedRedirect(status.toInt()) && !redirectTarget.isEmpty()) {
        followRedirect(reply->url().resolved(redirectTarget));
        return;
    }
    // An error with a successful status is a transfer that failed on the way, such as a body
    // that could not be decompressed; its status says nothing of it.
    if (!status.isValid() || isTransferFailure(reply->error()) ||
        (reply->error() != QNetworkReply::NoError && status.toInt() < 400)) {
        // No HTTP answer at all: refused, unknown host, reset, redirect loop...
        fail(tr("Page not loaded"),
             tr("%1 could not be loaded: %2").arg(shownAddress(m_url), errorText(*reply)));
        return;
    }
    if (m_body.isEmpty() && reply->error() != QNetworkReply::NoError) {
        const QString reasonPhrase =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        fail(tr("HTTP %1").arg(status.toInt()), tr("%1 answered %2 %3 with an empty page.")
                                                    .arg(shownAddress(m_url))
                                                    .arg(status.toInt())
                                                    .arg(reasonPhrase));
        return;
    }

    const QByteArray contentType = reply->rawHeader("Content-Type");
    const QByteArray body = std::exchange(m_body, {});
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;

    // Reading the page has a time limit of its own, and stops early once the load is abandoned.
    m_deadline.stop();
    ParseLimits limits;
    limits.time = readTime();
    m_readCancelled = std::make_shared<std::atomic<bool>>(false);
    limits.cancelled = m_readCancelled;
    // Every type is read off the window's thread: a plain page of 16 MB of CRs takes as long.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    QFuture<std::optional<QString>> future = promise->future();
    const auto read = [promise, body, contentType, limits] {
        ++runningReads;
        promise->start();
        try {
            promise->addResult(documentText(body, contentType, limits));
        } catch (const std::bad_alloc &) {
            // Out of memory ends this read like any other limit, never the program.
            promise->addResult(std::nullopt);
        }
        promise->finish();
        --runningReads;
    };
    if (!(m_startThread ? m_startThread(read) : startThread(read))) {
        fail(tr("Page not loaded"),
             tr("%1 could not be loaded: No thread could be started to read it")
                 .arg(shownAddress(m_url)));
        return;
    }
    auto *reader = new QFutureWatcher<std::optional<QString>>(this);
    m_shaping = reader;
    connect(reader, &QFutureWatcher<std::optional<QString>>::finished, this, [this, reader] {
        // Once, for the read in hand: a modal window opened on the page may bring it again.
        reader->disconnect(this);
        if (reader != m_shaping)
            return;
        std::optional<QString> document = reader->future().takeResult();
        reader->deleteLater();
        m_shaping = nullptr;
        m_readCancelled.reset();
        shaped(std::move(document));
    });
    // A read that has already finished is reported all the same.
    reader->setFuture(future);
}

bool PageLoader::startThread(std::function<void()> read)
{
    // A thread of its own for every read, so that a new read never waits behind reads whose
    // loads were abandoned: those stop by themselves once their cancel flag is set. Unlike a
    // thread pool's, the standard thread says when it could not be started.
    try {
        std::thread(std::move(read)).detach();
        return true;
    } catch (const std::system_error &) {
        return false;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

std::chrono::milliseconds PageLoader::readTime() const
{
    return std::min(m_timeout, LongestRead);
}

void PageLoader::shaped(std::optional<QString> document)
{
    if (!document) {
        // The reader gives up on time or on memory, and says not which.
        fail(tr("Page too complex"),
             tr("The page from %1 is too large or too complex to be read within %2 seconds.")
                 .arg(shownAddress(m_url))
                 .arg(readTime().count() / 1000));
        return;
    }
    complete(std::move(*document));
}

void PageLoader::fail(const QString &title, const QString &reason)
{
    abandon();
    complete(errorDocument(title, reason));
}

void PageLoader::complete(QString document)
{
    m_deadline.stop();
    emit documentComplete(document);
}

} // namespace zonara
