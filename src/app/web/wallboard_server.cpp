// SPDX-License-Identifier: MIT
#include "app/web/wallboard_server.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include "app/web/http_answer.h"
#include "web/queue_figures_json.h"
#include "web/web_access.h"

namespace {

struct Asset {
    const char* path;
    const char* resource;
    const char* type;
};

constexpr Asset kAssets[] = {
    {"/", ":/wallboard/wallboard.html", "text/html; charset=utf-8"},
    {"/wallboard.js", ":/wallboard/wallboard.js", "text/javascript; charset=utf-8"},
    {"/wallboard_layout.js", ":/wallboard/wallboard_layout.js", "text/javascript; charset=utf-8"},
    {"/wallboard_counters.js", ":/wallboard/wallboard_counters.js",
     "text/javascript; charset=utf-8"},
    {"/wallboard_tiles.js", ":/wallboard/wallboard_tiles.js", "text/javascript; charset=utf-8"},
    {"/wallboard_queues.js", ":/wallboard/wallboard_queues.js", "text/javascript; charset=utf-8"},
    {"/wallboard_calls.js", ":/wallboard/wallboard_calls.js", "text/javascript; charset=utf-8"},
    {"/wallboard.css", ":/wallboard/wallboard.css", "text/css; charset=utf-8"},
};

// Nothing from outside the program: its own script, style and socket only.
constexpr const char* kContentPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

const Asset* assetAt(const QString& path) {
    for (const Asset& asset : kAssets)
        if (path == QLatin1String(asset.path)) return &asset;
    return nullptr;
}

QByteArray readResource(const char* name) {
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray tokenCookie(const char* token) {
    return QByteArray(kWebTokenCookie) + '=' + token + "; Path=/; HttpOnly; SameSite=Strict";
}

QByteArray bytesOf(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool sameIgnoringCase(std::string_view text, const char* wanted) {
    return bytesOf(text).compare(wanted, Qt::CaseInsensitive) == 0;
}

// The page's own address without the token, so that it leaves the address bar and the
// history once the cookie holds it.
QByteArray withoutToken(const QUrl& url) {
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("token"));
    QByteArray location = url.path(QUrl::FullyEncoded).toLatin1();
    if (!query.isEmpty()) location += '?' + query.query(QUrl::FullyEncoded).toLatin1();
    return location;
}

}  // namespace

WallboardServer::WallboardServer(WallboardFeed& feed, const ExtensionSettings& settings,
                                 const WallboardViewers::Timing& timing, QObject* parent)
    : QObject(parent),
      feed_(feed),
      settings_(settings),
      listener_(timing.requestMs),
      viewers_(feed, timing) {
    connect(&viewers_, &WallboardViewers::aboutToSend, this, &WallboardServer::feedNeeded);
    connect(&listener_, &WebListener::connectionOpened, this, [this](QTcpSocket* socket) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequests(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { readRequests(socket); });
    });
}

bool WallboardServer::start(QString& error) {
    if (!listener_.listen(QHostAddress(QString::fromLatin1(settings_.webHost.c_str())),
                          static_cast<quint16>(settings_.webPort))) {
        error = listener_.errorString();
        return false;
    }
    return true;
}

// The socket holds at most one request's bound: a request is answered once it is there whole,
// and refused once it cannot be. A client that sends requests and reads no answers is read no
// further while its answers wait, so they cost the board no more than kMaxUnsentBytes.
void WallboardServer::readRequests(QTcpSocket* socket) {
    while (socket->bytesToWrite() < kMaxUnsentBytes) {
        const QByteArray bytes = socket->peek(static_cast<qint64>(kMaxHttpRequestBytes));
        HttpRequestHead head;
        switch (readHttpHead(std::string_view(bytes.constData(), bytes.size()), head)) {
            case HeadReading::Incomplete:
                return;
            case HeadReading::HeadTooLarge:
                return listener_.closeWith(socket, httpAnswer(431, {}, {}, true));
            case HeadReading::BodyTooLarge:
                return listener_.closeWith(socket, httpAnswer(413, {}, {}, true));
            case HeadReading::Malformed:
                return listener_.closeWith(socket, httpAnswer(400, {}, {}, true));
            case HeadReading::Complete:
                break;
        }
        if (static_cast<std::size_t>(bytes.size()) < head.headLength + head.contentLength) return;
        if (!handle(head, socket)) return;
    }
}

bool WallboardServer::handle(const HttpRequestHead& head, QTcpSocket* socket) {
    const QUrl url = QUrl::fromEncoded(bytesOf(head.target));
    const bool upgrade = sameIgnoringCase(head.upgrade, "websocket");
    const auto refuse = [this, socket](int status, const HttpHeaders& headers = {}) {
        listener_.closeWith(socket, httpAnswer(status, headers, {}, true));
        return false;
    };
    if (settings_.webToken.empty() && !namesLoopback(bytesOf(head.host).constData())) {
        return refuse(403);
    }
    const Admission admitted = admission(url, head.cookie);
    if (admitted == Admission::Refused) return refuse(401);
    if (head.method != "GET") return refuse(405, {{"Allow", "GET"}});
    if (!listener_.prove(socket)) return refuse(503);
    if (upgrade) {
        if (acceptsUpgrade(head, url, socket)) handOver(head, socket);
        return false;
    }
    socket->skip(static_cast<qint64>(head.headLength + head.contentLength));
    answer(url, admitted, socket);
    return true;
}

WallboardServer::Admission WallboardServer::admission(const QUrl& url,
                                                      std::string_view cookieHeader) const {
    const char* token = settings_.webToken.c_str();
    if (settings_.webToken.empty()) return Admission::ByCookie;
    const QByteArray given =
        QUrlQuery(url).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8();
    if (!given.isEmpty()) {
        return tokenMatches(token, given.constData(), static_cast<std::size_t>(given.size()))
                   ? Admission::ByQuery
                   : Admission::Refused;
    }
    std::size_t length = 0;
    const QByteArray header = bytesOf(cookieHeader);  // terminated, and held while it is read
    const char* cookie = cookieValue(header.constData(), kWebTokenCookie, length);
    return cookie != nullptr && tokenMatches(token, cookie, length) ? Admission::ByCookie
                                                                    : Admission::Refused;
}

// Only the live feed, only as a WebSocket of the version browsers speak, only from a page of
// this server (a browser names the page's origin; a
// page of another site must not read the board through a viewer's browser), and only while
// there is room.
bool WallboardServer::acceptsUpgrade(const HttpRequestHead& head, const QUrl& url,
                                     QTcpSocket* socket) {
    int refusal = 0;
    if (url.path() != QLatin1String("/live")) {
        refusal = 404;
    } else if (head.webSocketKey.empty() || head.webSocketVersion != "13") {
        refusal = 400;
    } else if (!head.origin.empty() && bytesOf(head.origin) != "http://" + bytesOf(head.host)) {
        refusal = 403;
    } else if (viewers_.full()) {
        refusal = 503;
    }
    if (refusal != 0) listener_.closeWith(socket, httpAnswer(refusal, {}, {}, true));
    return refusal == 0;
}

void WallboardServer::answer(const QUrl& url, Admission admitted, QTcpSocket* socket) {
    const QString path = url.path();
    if (path == QLatin1String("/health")) {
        emit feedNeeded();
        feed_.writeHealth(health_);
        socket->write(
            httpAnswer(200, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                       QByteArray(health_.data(), static_cast<qsizetype>(health_.size()))));
        return;
    }
    if (path == QLatin1String("/api/queues") && queueFigures_ != nullptr) {
        answerQueues(socket);
        return;
    }
    if (path == QLatin1String("/api/day") && dayAnswer_) {
        const std::string day = dayAnswer_();
        socket->write(
            httpAnswer(200, {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                       QByteArray(day.data(), static_cast<qsizetype>(day.size()))));
        return;
    }
    const Asset* asset = assetAt(path);
    if (asset == nullptr) {
        socket->write(httpAnswer(404));
        return;
    }
    if (viewers_.full()) {
        // The page would find no room for its live feed.
        socket->write(httpAnswer(503));
        return;
    }
    if (admitted == Admission::ByQuery) {
        socket->write(httpAnswer(303, {{"Location", withoutToken(url)},
                                       {"Set-Cookie", tokenCookie(settings_.webToken.c_str())},
                                       {"Cache-Control", "no-store"},
                                       {"Referrer-Policy", "no-referrer"}}));
        return;
    }
    socket->write(httpAnswer(200,
                             {{"Content-Type", asset->type},
                              {"Cache-Control", "no-store"},
                              {"X-Content-Type-Options", "nosniff"},
                              {"Referrer-Policy", "no-referrer"},
                              {"Content-Security-Policy", kContentPolicy}},
                             readResource(asset->resource)));
}

void WallboardServer::answerQueuesFrom(QueueFigures& figures, const Clock& clock) {
    queueFigures_ = &figures;
    clock_ = &clock;
}

// Counted afresh from the rows as the last refresh left them, so the answer agrees with the
// window's panel of the same moment.
void WallboardServer::answerQueues(QTcpSocket* socket) {
    emit feedNeeded();
    queueFigures_->recount();
    writeQueueFiguresJson(*queueFigures_, clock_->nowSeconds(), queues_);
    socket->write(httpAnswer(200,
                             {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                             QByteArray(queues_.data(), static_cast<qsizetype>(queues_.size()))));
}

// The upgrade's request is taken from the socket and answered; what the viewer sent after it
// is its first frames. Whatever the viewer makes the board write, its pongs too, counts
// against its bound.
void WallboardServer::handOver(const HttpRequestHead& head, QTcpSocket* socket) {
    WebListener::release(socket);
    socket->disconnect(this);
    socket->write(upgradeAnswer(head.webSocketKey));
    socket->skip(static_cast<qint64>(head.headLength + head.contentLength));
    viewers_.holdToBound(socket);
    emit feedNeeded();
    viewers_.admit(std::make_unique<ViewerSocket>(socket, WallboardViewers::kMaxIncomingBytes));
}
