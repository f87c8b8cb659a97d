#pragma once

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zonara {

// Loads one page at a time and yields its text in the form documentText() gives.
//
// load() returns at once; documentComplete() follows later, on the thread that owns the loader,
// exactly once per load that is not abandoned. A new load abandons the one in flight, whose
// completion is never reported. Whatever happens, a completed load has a document: the server's
// own page (also for refusals and HTTP errors), or a small error page of the loader's own
// (<HTML><HEAD><TITLE>..</TITLE></HEAD><BODY><PRE>..</PRE></BODY></HTML>) when the transfer
// failed, took too long or grew too large, or when an HTML page was too complex to read within
// the time left.
//
// User name and password travel inside the address ("http://user:password@host/path") and are
// sent as HTTP Basic credentials with that request only: the loader never reuses credentials of
// an earlier address, and never asks for others when the server refuses them.
class PageLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageLoader)

public:
    static constexpr std::chrono::milliseconds DefaultTimeout{30'000};
    static constexpr qint64 DefaultSizeLimit = 16 * 1024 * 1024;

    explicit PageLoader(QObject *parent = nullptr);
    ~PageLoader() override;

    void load(const QString &address);
    QString documentHtml() const { return m_document; }

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    void setSizeLimit(qint64 bytes) { m_sizeLimit = bytes; }

signals:
    void documentComplete();

private:
    void abandon();
    void onReadyRead();
    // Takes what arrived; false, with the load failed, once the answer outgrows the size limit.
    bool readBody();
    void onFinished();
    void onDeadline();
    void fail(const QString &title, const QString &reason);
    void complete(QString document);
    void shaped(const std::optional<QString> &document);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QFutureWatcher<std::optional<QString>> *m_shaping = nullptr;
    QTimer m_deadline;
    QUrl m_url;
    QByteArray m_body;
    QString m_document;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    qint64 m_sizeLimit = DefaultSizeLimit;
    quint64 m_loadNumber = 0;
};

// The loader's own page for a load that failed: title and reason escaped, the reason in a
// preformatted block, lines ended by CR LF.
QString errorDocument(const QString &title, const QString &reason);

} // namespace zonara
