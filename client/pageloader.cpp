#include "pageloader.h"

#include "documenttext.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace zonara {

namespace {

// Reading a large HTML page takes a while; it runs here so the window stays responsive.
QThreadPool &shapingPool()
{
    static QThreadPool *pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(2);
        return threads;
    }();
    return *pool;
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

void PageLoader::abandon()
{
    ++m_loadNumber;
    m_deadline.stop();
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
    m_url = QUrl(address, QUrl::TolerantMode);

    const QString scheme = m_url.scheme().toLower();
    if (!m_url.isValid() || m_url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        // Completion still arrives later, as for every load.
        const quint64 loadNumber = m_loadNumber;
        QMetaObject::invokeMethod(
            this,
            [this, loadNumber] {
                if (loadNumber == m_loadNumber)
                    fail(tr("Invalid address"),
                         tr("The address %1 cannot be loaded.").arg(shownAddress(m_url)));
            },
            Qt::QueuedConnection);
        return;
    }

    QUrl target = m_url;
    target.setUserInfo(QString());
    QNetworkRequest request(target);
    // "http://user:password@host/...": the authority holds user info, even an empty one.
    if (address.section(u'/', 2, 2).contains(u'@')) {
        const QByteArray pair =
            (m_url.userName(QUrl::FullyDecoded) + u':' + m_url.password(QUrl::FullyDecoded))
                .toUtf8();
        request.setRawHeader("Authorization", "Basic " + pair.toBase64());
        // Credentials go to the host they were meant for and nowhere else.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
    }
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);

    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &PageLoader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PageLoader::onFinished);
    m_deadline.start(m_timeout);
}

void PageLoader::onReadyRead()
{
    readBody();
}

bool PageLoader::readBody()
{
    m_body += m_reply->readAll();
    if (m_body.size() <= m_sizeLimit)
        return true;
    fail(tr("Page too large"), tr("The answer from %1 is larger than %2 MiB and was not loaded.")
                                   .arg(shownAddress(m_url))
                                   .arg(m_sizeLimit / (1024 * 1024)));
    return false;
}

void PageLoader::onDeadline()
{
    fail(tr("No answer"), tr("%1 did not answer within %2 seconds.")
                              .arg(shownAddress(m_url))
                              .arg(m_timeout.count() / 1000));
}

void PageLoader::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!readBody())
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransferFailure(reply->error())) {
        // No HTTP answer at all: refused, unknown host, reset, redirect loop...
        fail(tr("Page not loaded"),
             tr("%1 could not be loaded: %2").arg(shownAddress(m_url), reply->errorString()));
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

    // The deadline keeps running: reading the page counts towards the load's time.
    ParseLimits limits;
    limits.time = std::max(std::chrono::milliseconds(m_deadline.remainingTime()),
                           std::chrono::milliseconds(1));
    if (!isHtmlContentType(contentType)) {
        shaped(documentText(body, contentType, limits));
        return;
    }
    m_shaping = new QFutureWatcher<std::optional<QString>>(this);
    connect(m_shaping, &QFutureWatcher<std::optional<QString>>::finished, this, [this] {
        const std::optional<QString> document = m_shaping->result();
        m_shaping->deleteLater();
        m_shaping = nullptr;
        shaped(document);
    });
    m_shaping->setFuture(QtConcurrent::run(&shapingPool(), [body, contentType, limits] {
        return documentText(body, contentType, limits);
    }));
}

void PageLoader::shaped(const std::optional<QString> &document)
{
    if (!document) {
        fail(tr("Page too complex"), tr("The page from %1 could not be read within %2 seconds.")
                                         .arg(shownAddress(m_url))
                                         .arg(m_timeout.count() / 1000));
        return;
    }
    complete(*document);
}

void PageLoader::fail(const QString &title, const QString &reason)
{
    abandon();
    complete(errorDocument(title, reason));
}

void PageLoader::complete(QString document)
{
    m_deadline.stop();
    m_document = std::move(document);
    emit documentComplete();
}

} // namespace zonara
