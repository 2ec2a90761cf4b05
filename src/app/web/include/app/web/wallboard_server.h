// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <utility>

#include "app/web/wallboard_viewers.h"
#include "app/web/web_listener.h"
#include "board/queue_figures.h"
#include "settings/clock.h"
#include "settings/extension_settings.h"
#include "web/http_request_head.h"
#include "web/wallboard_feed.h"

class QTcpSocket;

// The wallboard over HTTP, read-only, in the window thread: the page and its script and
// style at "/", "/wallboard.js" and "/wallboard.css", the live feed as a WebSocket at "/live"
// and "/health" for monitoring. Only GET is answered (anything else: 405), and with
// -webtoken only for a viewer that gives the token once as ?token= (it is then kept in an
// HttpOnly, SameSite=Strict cookie, and the page is sent to its own address without the
// token) or brings the cookie (anything else: 401, empty). Without a token, only a request
// to a loopback address or localhost is answered (anything else: 403), so that no other
// site's name can be pointed at the board. Every request gets one answer; requests are read
// here, whole and bounded (see readHttpHead), and a refused one closes its connection.
class WallboardServer final : public QObject {
    Q_OBJECT

  public:
    // What the answers on one connection may hold unsent before its next request waits.
    static constexpr qint64 kMaxUnsentBytes = 256 * 1024;

    WallboardServer(WallboardFeed& feed, const ExtensionSettings& settings,
                    const WallboardViewers::Timing& timing = {}, QObject* parent = nullptr);

    // Listens on the settings' address and port; false with the reason in `error`.
    bool start(QString& error);
    quint16 port() const { return listener_.serverPort(); }
    // With -history: /api/day answers what `day` makes (JSON); 404 without.
    void setDayAnswer(std::function<std::string()> day) { dayAnswer_ = std::move(day); }
    WallboardViewers& viewers() { return viewers_; }
    // The figures /api/queues counts afresh and answers; without them it is not found.
    void answerQueuesFrom(QueueFigures& figures, const Clock& clock);

  signals:
    // Before anything is built from the feed: the owner brings it up to date.
    void feedNeeded();

  private:
    enum class Admission { Refused, ByCookie, ByQuery };

    void readRequests(QTcpSocket* socket);
    // Answers one request whose bytes wait at the start of the socket; false when the
    // connection is no longer the server's to read (closed or taken over).
    bool handle(const HttpRequestHead& head, QTcpSocket* socket);
    Admission admission(const QUrl& url, std::string_view cookieHeader) const;
    bool acceptsUpgrade(const HttpRequestHead& head, const QUrl& url, QTcpSocket* socket);
    void answer(const QUrl& url, Admission admitted, QTcpSocket* socket);
    void handOver(const HttpRequestHead& head, QTcpSocket* socket);
    void answerQueues(QTcpSocket* socket);

    WallboardFeed& feed_;
    const ExtensionSettings& settings_;
    WebListener listener_;
    WallboardViewers viewers_;
    std::string health_;
    std::string queues_;
    QueueFigures* queueFigures_ = nullptr;
    const Clock* clock_ = nullptr;
    std::function<std::string()> dayAnswer_;
};
