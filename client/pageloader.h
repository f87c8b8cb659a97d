#pragma once

#include "addresspolicy.h"
#include "loadoutcome.h"
#include "pagereader.h"

#include <QByteArray>
#include <QFutureWatcher>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <array>
#include <chrono>
#include <memory>

#include <curl/curl.h>

namespace zonara {

class CurlMulti;

// Loads one page at a time through libcurl and yields its text in the form documentText() gives.
//
// load() returns at once; documentComplete() follows later, on the thread that owns the loader,
// exactly once per load that is not abandoned. A new load abandons the one in flight, whose
// completion is never reported, and whose reading of the page stops soon after. Whatever happens,
// a completed load has a document: the server's own page (also for refusals and HTTP errors), or
// a small error page of the loader's own
// (<HTML><HEAD><TITLE>..</TITLE></HEAD><BODY><PRE>..</PRE></BODY></HTML>) when the transfer
// failed, stalled (no byte of the page for the timeout), grew too large, or the proxy refused it,
// or when an HTML page was too large or complex to read in its time. The outcome beside it says
// which.
//
// Every request goes out once, over a connection of its own, in HTTP/1.1: a connection that ends
// without an answer ends the load with an error page, and nothing is ever sent again. Answers
// may come compressed (what Debian's libcurl decodes: gzip, deflate, brotli, zstd); the size
// limit counts the decoded bytes.
//
// User name and password travel inside the address ("http://user:password@host/path") and are
// sent as HTTP Basic credentials with that request only: the loader never reuses credentials of
// an earlier address, and never asks for others when the server refuses them. Such a load
// follows a redirect only on the same host, keeping scheme and port or moving from http to
// https, and presents the credentials there again; any other redirect ends in an error page. A
// load without credentials follows any redirect but one from https to http. Nothing a server
// sets (cookies) outlives the load it came with.
//
// The proxy is the desktop's (QNetworkProxyFactory::proxyForQuery(), looked up off the window's
// thread): an HTTP proxy, which tunnels https with CONNECT, or SOCKS 5, with the user name and
// password the desktop gives for it, sent as Basic.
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
    // Certificate authorities trusted for HTTPS besides the system's.
    void addCaCertificates(const QList<QSslCertificate> &certificates);
    // Whether a transferred HTML page is being read.
    bool isReading() const { return m_reader->isReading(); }
    // Reads running on worker threads, of all loaders, abandoned ones included.
    static int readsRunning() { return PageReader::readsRunning(); }
    // How this loader starts its reads; an empty starter restores PageReader::startThread().
    void setThreadStarter(PageReader::ThreadStarter starter)
    {
        m_reader->setThreadStarter(std::move(starter));
    }

signals:
    // The document goes with the notification; the loader keeps no copy of it.
    void documentComplete(const QString &document, const zonara::LoadOutcome &outcome);

private:
    struct EasyCleanup
    {
        void operator()(CURL *easy) const { curl_easy_cleanup(easy); }
    };

    void abandon();
    void startTransfer(const QList<QNetworkProxy> &proxies);
    void send(const QUrl &target);
    static size_t onHeader(char *data, size_t, size_t size, void *self);
    static size_t onBody(char *data, size_t, size_t size, void *self);
    void onTransferDone(CURL *easy, CURLcode result);
    void followRedirect(const QUrl &target);
    void readPage();
    std::chrono::milliseconds readTime() const;
    // Fails with the error page "Page not loaded": the address could not be loaded, and why.
    void failToLoad(LoadFailure failure, const QString &why);
    // The outcome's reason is `why` where given, else the page's `reason`.
    void fail(LoadFailure failure, const QString &title, const QString &reason,
              const QString &why = {});
    void complete(const QString &document, const LoadOutcome &outcome);

    CurlMulti *m_multi;
    PageReader *m_reader;
    std::unique_ptr<CURL, EasyCleanup> m_easy;
    QFutureWatcher<QList<QNetworkProxy>> *m_proxyLookup = nullptr;
    QTimer m_deadline;
    QString m_address;
    QUrl m_url;
    QUrl m_lastHop;
    bool m_hasCredentials = false;
    QString m_proxyShown; // the proxy in use, for messages; empty when direct
    int m_redirects = 0;
    QList<QSslCertificate> m_caCertificates;
    QByteArray m_body;
    LoadOutcome m_outcome; // what is known of the load in flight
    std::array<char, CURL_ERROR_SIZE> m_error{};
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    qint64 m_sizeLimit = DefaultSizeLimit;
    quint64 m_loadNumber = 0;
};

// The loader's own page for a load that failed: title and reason escaped, the reason in a
// preformatted block, lines ended by CR LF.
QString errorDocument(const QString &title, const QString &reason);

} // namespace zonara
