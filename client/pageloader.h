#pragma once

#include <QByteArray>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace zonara {

// Loads one page at a time and yields its text in the form documentText() gives.
//
// load() returns at once; documentComplete() follows later, on the thread that owns the loader,
// exactly once per load that is not abandoned. A new load abandons the one in flight, whose
// completion is never reported, and whose reading of the page stops soon after. Whatever happens,
// a completed load has a document: the server's own page (also for refusals and HTTP errors), or
// a small error page of the loader's own
// (<HTML><HEAD><TITLE>..</TITLE></HEAD><BODY><PRE>..</PRE></BODY></HTML>) when the transfer
// failed, stalled (no byte of the page for the timeout), grew too large or could not be
// decompressed, or when an HTML page was too large or complex to read in its time.
//
// User name and password travel inside the address ("http://user:password@host/path") and are
// sent as HTTP Basic credentials with that request only: the loader never reuses credentials of
// an earlier address, and never asks for others when the server refuses them. Such a load
// follows a redirect only on the same host, keeping scheme and port or moving from http to
// https, and presents the credentials there again; any other redirect ends in an error page.
// Nothing a server sets (cookies) outlives the load it came with.

class PageLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageLoader)

public:
    static constexpr std::chrono::milliseconds DefaultTimeout{30'000};
    // The most time reading one HTML page may take: a listing of 8 MB, the largest the reader
    // takes, reads in about a second, while a page of hostile nesting would keep a core busy for
    // the whole time.
    static constexpr std::chrono::milliseconds LongestRead{10'000};
    static constexpr qint64 DefaultSizeLimit = qint64{16} * 1024 * 1024;
    static constexpr int MaxRedirects = 10;

    explicit PageLoader(QObject *parent = nullptr);
    ~PageLoader() override;

    void load(const QString &address);

    // How long a transfer may go without a byte of the page; reading a page takes at most that,
    // and never longer than LongestRead.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }
    // Sends every request of a load exactly once, over a connection of the loader's own, for
    // loads that change something: a connection that ends without an answer ends the load with
    // an error page, where Qt's own channel would send the request again. Such a load takes no
    // compressed answer, and follows redirects only as a load with credentials does.
    void setSendsOnce(bool once) { m_sendsOnce = once; }
    // Certificate authorities trusted for HTTPS besides the system's.
    void addCaCertificates(const QList<QSslCertificate> &certificates);
    // Whether a transferred HTML page is being read.
    bool isReading() const { return m_shaping != nullptr; }
    // Reads running on worker threads, of all loaders, abandoned ones included.
    static int readsRunning();

    // Runs `read` on a thread of its own; false when no thread could be started, as under a
    // tight address-space or thread limit. Such a load ends in an error page.
    using ThreadStarter = std::function<bool(std::function<void()> read)>;
    // How this loader starts its reads; an empty starter restores startThread().
    void setThreadStarter(ThreadStarter starter) { m_startThread = std::move(starter); }
    static bool startThread(std::function<void()> read);

signals:
    // The document goes with the notification; the loader keeps no copy of it.
    void documentComplete(const QString &document);

private:
    void abandon();
    void onReadyRead();
    void send(const QNetworkRequest &request);
    void followRedirect(const QUrl &target);
    // Takes what arrived; false, with the load failed, once the answer outgrows the size limit.
    bool readBody();
    void onFinished();
    void onDeadline();
    void fail(const QString &title, const QString &reason);
    void complete(QString document);
    std::chrono::milliseconds readTime() const;
    void shaped(std::optional<QString> document);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QFutureWatcher<std::optional<QString>> *m_shaping = nullptr;
    QTimer m_deadline;
    QString m_address;
    QUrl m_url;
    QUrl m_lastHop;
    bool m_verifiesRedirects = false;
    bool m_sendsOnce = false;
    int m_redirects = 0;
    QList<QSslCertificate> m_caCertificates;
    std::shared_ptr<std::atomic<bool>> m_readCancelled;
    QByteArray m_body;
    ThreadStarter m_startThread;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    qint64 m_sizeLimit = DefaultSizeLimit;
    quint64 m_loadNumber = 0;
};

// The loader's own page for a load that failed: title and reason escaped, the reason in a
// preformatted block, lines ended by CR LF.
QString errorDocument(const QString &title, const QString &reason);

// Whether a load that presents credentials follows a redirect from `from` to `to`.
bool followsWithCredentials(const QUrl &from, const QUrl &to);

// `address` as given, without the password between the first ":" after "//" and the last "@".
QString withoutPassword(const QString &address);

} // namespace zonara
