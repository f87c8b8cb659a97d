#include "pageloader.h"

#include "curlmulti.h"
#include "curlproxy.h"
#include "documenttext.h"

#include <QFile>
#include <QNetworkProxyFactory>
#include <QtConcurrent>

#include <new>
#include <system_error>

namespace zonara {

namespace {

QString escapedForHtml(const QString &text)
{
    return withCrLfLineEnds(text.toHtmlEscaped());
}

QString shown(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemovePassword);
}

// Failures before any answer: no connection could be had, or none that proves the host.
LoadFailure failureOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return LoadFailure::Unreachable;
    default:
        return LoadFailure::NotLoaded;
    }
}

// Why a transfer ended without a whole answer, in curl's words, with the system's where it has
// some.
QString transferError(CURL *easy, CURLcode code, const char *detail)
{
    if (code == CURLE_GOT_NOTHING)
        return PageLoader::tr("The connection closed without an answer");
    // The system's word where it has one ("Connection refused"): curl's would add the address
    // and its own timing.
    long systemError = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &systemError);
    if (systemError != 0 && code == CURLE_COULDNT_CONNECT)
        return QString::fromStdString(std::system_category().message(int(systemError)));
    if (code == CURLE_COULDNT_RESOLVE_PROXY)
        return PageLoader::tr("The proxy's host name is unknown");
    return detail[0] ? QString::fromLocal8Bit(detail).trimmed()
                     : QString::fromLatin1(curl_easy_strerror(code));
}

// The system's certificate authorities, as curl reads them, followed by `extra`.
QByteArray caBundle(const QList<QSslCertificate> &extra)
{
    QByteArray bundle;
    const curl_version_info_data *curl = curl_version_info(CURLVERSION_NOW);
    if (curl->cainfo) {
        QFile system(QString::fromLocal8Bit(curl->cainfo));
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll() + '\n';
    }
    for (const QSslCertificate &certificate : extra)
        bundle += certificate.toPem();
    return bundle;
}

} // namespace

QString errorDocument(const QString &title, const QString &reason)
{
    return QLatin1StringView("<HTML><HEAD><TITLE>") + escapedForHtml(title) +
           QLatin1StringView("</TITLE></HEAD><BODY><PRE>") + escapedForHtml(reason) +
           QLatin1StringView("</PRE></BODY></HTML>\r\n");
}

PageLoader::PageLoader(QObject *parent)
    : QObject(parent)
    , m_multi(new CurlMulti(this))
    , m_reader(new PageReader(this))
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(LoadFailure::NoAnswer, tr("No answer"),
             tr("%1 sent nothing for %2 seconds.").arg(shown(m_url)).arg(m_timeout.count() / 1000));
    });
    connect(m_multi, &CurlMulti::transferDone, this, &PageLoader::onTransferDone);
    connect(m_reader, &PageReader::read, this,
            [this](const QString &document) { complete(document, m_outcome); });
    connect(m_reader, &PageReader::failed, this, [this] {
        // The reader gives up on time or on memory, and says not which.
        fail(LoadFailure::TooComplex, tr("Page too complex"),
             tr("The page from %1 is too large or too complex to be read within %2 seconds.")
                 .arg(shown(m_url))
                 .arg(readTime().count() / 1000));
    });
}

PageLoader::~PageLoader()
{
    abandon();
}

void PageLoader::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_caCertificates += certificates;
}

void PageLoader::abandon()
{
    ++m_loadNumber;
    m_deadline.stop();
    if (m_proxyLookup) {
        // The look-up finishes on its own; its answer is dropped with the watcher.
        m_proxyLookup->disconnect(this);
        m_proxyLookup->deleteLater();
        m_proxyLookup = nullptr;
    }
    if (m_easy)
        m_multi->remove(m_easy.get());
    m_easy.reset();
    m_reader->cancel();
    m_body.clear();
    m_outcome = {};
}

void PageLoader::load(const QString &address)
{
    abandon();
    m_address = address;
    m_url = QUrl(address, QUrl::TolerantMode);
    m_lastHop = m_url;
    m_redirects = 0;
    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // Completion still arrives later, as for every load.
        QTimer::singleShot(0, this, [this, loadNumber = m_loadNumber] {
            if (loadNumber == m_loadNumber)
                fail(LoadFailure::InvalidAddress, tr("Invalid address"),
                     tr("The address %1 cannot be loaded.").arg(withoutPassword(m_address)));
        });
        return;
    }
    // "http://user:password@host/...": the authority holds user info, even an empty one.
    m_hasCredentials = address.section(u'/', 2, 2).contains(u'@');
    // The time limit runs from here: a proxy look-up or a connection that hangs ends the load.
    m_deadline.start(m_timeout);
    // The desktop's proxy may come from a PAC script or the network: off the window's thread.
    const QNetworkProxyQuery query(QUrl(m_url.adjusted(QUrl::RemoveUserInfo)));
    m_proxyLookup = new QFutureWatcher<QList<QNetworkProxy>>(this);
    connect(m_proxyLookup, &QFutureWatcherBase::finished, this, [this, lookup = m_proxyLookup] {
        lookup->disconnect(this);
        lookup->deleteLater();
        if (lookup != m_proxyLookup)
            return;
        m_proxyLookup = nullptr;
        QList<QNetworkProxy> proxies;
        try {
            proxies = lookup->result();
        } catch (...) { // what the look-up threw, out of memory above all, comes with its result
            return failToLoad(LoadFailure::NotLoaded, tr("Out of memory"));
        }
        startTransfer(proxies);
    });
    m_proxyLookup->setFuture(
        QtConcurrent::run([query] { return QNetworkProxyFactory::proxyForQuery(query); }));
}

void PageLoader::startTransfer(const QList<QNetworkProxy> &proxies)
{
    m_easy.reset(curl_easy_init());
    CURL *easy = m_easy.get();
    if (!easy)
        return failToLoad(LoadFailure::NotLoaded, tr("Out of memory"));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_error.data());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Sent once: a connection of its own, never reused (curl sends a request again on a reused
    // connection that turns out closed), in HTTP/1.1 (an HTTP/2 stream refused is sent again).
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Every coding this curl decodes; onBody() counts the decoded bytes against the limit.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_sizeLimit));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0 (compatible; Zonara Manager)");
    // Cookies live in this handle: in this load alone, and along its redirects.
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &PageLoader::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &PageLoader::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (m_hasCredentials) {
        // Basic alone goes with the first request; a choice of schemes would cost a second one.
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        const QByteArray user = m_url.userName(QUrl::FullyDecoded).toUtf8();
        const QByteArray password = m_url.password(QUrl::FullyDecoded).toUtf8();
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    }
    // Always named, so that curl never picks a proxy of its own from the environment.
    const CurlProxy proxy = curlProxyFor(proxies, m_url.scheme().toLower());
    m_proxyShown = QString::fromUtf8(proxy.address);
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.address.constData());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    if (!proxy.userName.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, proxy.userName.constData());
        curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, proxy.password.constData());
    }
    if (!m_caCertificates.isEmpty()) {
        QByteArray bundle = caBundle(m_caCertificates);
        curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    send(m_url);
}

void PageLoader::send(const QUrl &target)
{
    m_error[0] = '\0';
    m_body.clear();
    // Redirects pass followRedirect(), which knows where the credentials may go.
    curl_easy_setopt(m_easy.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(m_easy.get(), CURLOPT_URL,
                     target.adjusted(QUrl::RemoveUserInfo).toEncoded().constData());
    if (!m_multi->add(m_easy.get()))
        failToLoad(LoadFailure::NotLoaded, tr("No transfer could be started"));
}

size_t PageLoader::onHeader(char *, size_t, size_t size, void *self)
{
    // An answer's headers count as progress as much as its bytes do.
    auto *loader = static_cast<PageLoader *>(self);
    loader->m_deadline.start(loader->m_timeout);
    return size;
}

size_t PageLoader::onBody(char *data, size_t, size_t size, void *self)
{
    auto *loader = static_cast<PageLoader *>(self);
    QByteArray &body = loader->m_body;
    // The time limit counts time without progress: a slow but steady page completes.
    loader->m_deadline.start(loader->m_timeout);
    LoadOutcome &outcome = loader->m_outcome;
    curl_off_t length = -1;
    if (body.isEmpty())
        curl_easy_getinfo(loader->m_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (body.size() + qint64(size) > loader->m_sizeLimit)
        outcome.failure = LoadFailure::TooLarge;
    else
        try { // nothing may be thrown through curl
            // The page in one block of its size where the answer names it, not a growing one.
            if (length > 0 && length <= loader->m_sizeLimit)
                body.reserve(qsizetype(length));
            body.append(data, qsizetype(size));
        } catch (const std::bad_alloc &) {
            outcome.failure = LoadFailure::NotLoaded;
        }
    // Anything but `size` ends the transfer.
    return outcome.failure == LoadFailure::None ? size : 0;
}

void PageLoader::onTransferDone(CURL *easy, CURLcode result)
{
    if (easy != m_easy.get())
        return;
    long status = 0;
    long connectStatus = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectStatus);
    m_outcome.status = int(status);
    // A step that got an answer was sent, and a change sent at any step of its redirects may
    // have been made.
    m_outcome.requestSent = m_outcome.requestSent || status > 0;
    if (m_outcome.failure == LoadFailure::TooLarge || result == CURLE_FILESIZE_EXCEEDED)
        return fail(LoadFailure::TooLarge, tr("Page too large"),
                    tr("The answer from %1 is larger than %2 MiB and was not loaded.")
                        .arg(shown(m_url))
                        .arg(m_sizeLimit / (1024 * 1024)));
    if (m_outcome.failure == LoadFailure::NotLoaded)
        return failToLoad(LoadFailure::NotLoaded, tr("Out of memory"));
    if (!m_proxyShown.isEmpty() && (connectStatus == 407 || status == 407))
        return fail(LoadFailure::ProxyRefused, tr("Proxy refused"),
                    tr("The proxy %1 refused to pass on the request for %2: it wants a user name "
                       "and password that it was not given or did not accept (HTTP 407).")
                        .arg(m_proxyShown, shown(m_url)));
    if (result != CURLE_OK)
        return failToLoad(failureOf(result), transferError(easy, result, m_error.data()));
    // The Location as the server sent it: curl's own resolution would carry our credentials.
    curl_header *location = nullptr;
    if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
        curl_easy_header(easy, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK)
        return followRedirect(m_lastHop.adjusted(QUrl::RemoveUserInfo)
                                  .resolved(QUrl(QString::fromUtf8(location->value))));
    if (status >= 400 && m_body.isEmpty())
        return fail(LoadFailure::ErrorStatus, tr("HTTP %1").arg(status),
                    tr("%1 answered HTTP %2 with an empty page.").arg(shown(m_url)).arg(status));
    m_outcome.failure = status >= 400 ? LoadFailure::ErrorStatus : LoadFailure::None;
    readPage();
}

void PageLoader::followRedirect(const QUrl &target)
{
    if (++m_redirects > MaxRedirects)
        return failToLoad(LoadFailure::NotLoaded, tr("Too many redirects"));
    // Without credentials anything but a step down from https goes, as in a browser.
    const bool followed = m_hasCredentials
                              ? followsWithCredentials(m_lastHop, target)
                              : target.scheme() == u"https" ||
                                    (target.scheme() == u"http" && m_lastHop.scheme() == u"http");
    if (!followed)
        return failToLoad(
            LoadFailure::NotLoaded,
            tr("Insecure redirect to %1").arg(target.toDisplayString(QUrl::RemoveUserInfo)));
    m_lastHop = target;
    send(target);
}

void PageLoader::readPage()
{
    char *contentType = nullptr;
    curl_easy_getinfo(m_easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
    const QByteArray type(contentType);
    m_easy.reset();
    m_deadline.stop();
    // Reading the page has a time limit of its own, and stops early once the load is abandoned.
    ParseLimits limits;
    limits.time = readTime();
    if (!m_reader->start(std::exchange(m_body, {}), type, limits))
        failToLoad(LoadFailure::NotLoaded, tr("No thread could be started to read it"));
}

std::chrono::milliseconds PageLoader::readTime() const
{
    return std::min(m_timeout, LongestRead);
}

void PageLoader::failToLoad(LoadFailure failure, const QString &why)
{
    fail(failure, tr("Page not loaded"), tr("%1 could not be loaded: %2").arg(shown(m_url), why),
         why);
}

void PageLoader::fail(LoadFailure failure, const QString &title, const QString &reason,
                      const QString &why)
{
    LoadOutcome outcome = m_outcome;
    outcome.failure = failure;
    outcome.reason = why.isEmpty() ? reason : why;
    curl_off_t sendingAt = 0;
    // The request went out once curl came to send it, whatever became of its answer.
    if (m_easy &&
        curl_easy_getinfo(m_easy.get(), CURLINFO_PRETRANSFER_TIME_T, &sendingAt) == CURLE_OK &&
        sendingAt > 0)
        outcome.requestSent = true;
    abandon();
    complete(errorDocument(title, reason), outcome);
}

void PageLoader::complete(const QString &document, const LoadOutcome &outcome)
{
    m_deadline.stop();
    emit documentComplete(document, outcome);
}

} // namespace zonara
