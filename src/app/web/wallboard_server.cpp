// SPDX-License-Identifier: MIT
#include "app/web/wallboard_server.h"

#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>
#include <QWebSocket>

#include "web/web_access.h"

namespace {

using StatusCode = QHttpServerResponder::StatusCode;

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

}  // namespace

WallboardServer::WallboardServer(WallboardFeed& feed, const BoardSettings& settings,
                                 const WallboardViewers::Timing& timing, QObject* parent)
    : QAbstractHttpServer(parent),
      feed_(feed),
      settings_(settings),
      listener_([this] { return viewers_.full(); }, timing.requestMs),
      viewers_(feed, timing) {
    connect(&viewers_, &WallboardViewers::aboutToSend, this, &WallboardServer::feedNeeded);
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this,
            &WallboardServer::takeWebSockets);
}

bool WallboardServer::start(QString& error) {
    if (!listener_.listen(QHostAddress(QString::fromLatin1(settings_.webHost.c_str())),
                          static_cast<quint16>(settings_.webPort))) {
        error = listener_.errorString();
        return false;
    }
    bind(&listener_);
    return true;
}

WallboardServer::Admission WallboardServer::admission(const QUrl& url,
                                                      const QByteArray& cookieHeader) const {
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
    const char* cookie = cookieValue(cookieHeader.constData(), kWebTokenCookie, length);
    return cookie != nullptr && tokenMatches(token, cookie, length) ? Admission::ByCookie
                                                                    : Admission::Refused;
}

// A WebSocket upgrade comes here first too: true lets Qt take the connection over as a
// WebSocket, false refuses it after the answer written here.
bool WallboardServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder responder = makeResponder(request, socket);
    const bool upgrade =
        request.value("upgrade").compare(QByteArrayLiteral("websocket"), Qt::CaseInsensitive) == 0;
    const Admission admitted = admission(request.url(), request.value("cookie"));
    if (settings_.webToken.empty() && !namesLoopback(request.value("host").constData())) {
        responder.write(StatusCode::Forbidden);
        return !upgrade;
    }
    if (admitted == Admission::Refused) {
        responder.write(StatusCode::Unauthorized);
        return !upgrade;
    }
    if (request.method() != QHttpServerRequest::Method::Get) {
        responder.write({{"Allow", "GET"}}, StatusCode::MethodNotAllowed);
        return !upgrade;
    }
    if (upgrade) {
        if (!acceptsUpgrade(request, responder)) return false;
        listener_.release(socket);
        return true;
    }
    answer(request, responder, admitted);
    return true;
}

// Only the live feed, only from a page of this server (a browser names the page's origin; a
// page of another site must not read the board through a viewer's browser), and only while
// there is room.
bool WallboardServer::acceptsUpgrade(const QHttpServerRequest& request,
                                     QHttpServerResponder& responder) {
    const QByteArray origin = request.value("origin");
    if (request.url().path() != QLatin1String("/live")) {
        responder.write(StatusCode::NotFound);
    } else if (!origin.isEmpty() && origin != "http://" + request.value("host")) {
        responder.write(StatusCode::Forbidden);
    } else if (viewers_.full()) {
        responder.write(StatusCode::ServiceUnavailable);
    } else {
        return true;
    }
    return false;
}

void WallboardServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(StatusCode::NotFound);
}

void WallboardServer::answer(const QHttpServerRequest& request, QHttpServerResponder& responder,
                             Admission admitted) {
    const QString path = request.url().path();
    const QByteArray cookie =
        admitted == Admission::ByQuery ? tokenCookie(settings_.webToken.c_str()) : QByteArray();
    if (path == QLatin1String("/health")) {
        emit feedNeeded();
        feed_.writeHealth(health_);
        responder.write(QByteArray(health_.data(), static_cast<qsizetype>(health_.size())),
                        {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                        StatusCode::Ok);
        return;
    }
    const Asset* asset = assetAt(path);
    if (asset == nullptr) {
        responder.write(StatusCode::NotFound);
        return;
    }
    responder.writeStatusLine(StatusCode::Ok);
    const QByteArray body = readResource(asset->resource);
    responder.writeHeaders({{"Content-Type", asset->type},
                            {"Content-Length", QByteArray::number(body.size())},
                            {"Cache-Control", "no-store"},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"},
                            {"Content-Security-Policy", kContentPolicy}});
    if (!cookie.isEmpty()) responder.writeHeader("Set-Cookie", cookie);
    responder.writeBody(body);
}

void WallboardServer::takeWebSockets() {
    while (hasPendingWebSocketConnections()) {
        emit feedNeeded();
        viewers_.admit(nextPendingWebSocketConnection());
    }
}
