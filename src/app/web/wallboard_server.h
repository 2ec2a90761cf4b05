// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QString>
#include <string>

#include "app/web/wallboard_viewers.h"
#include "app/web/web_listener.h"
#include "settings/board_settings.h"
#include "web/wallboard_feed.h"

class QHttpServerRequest;
class QHttpServerResponder;

// The wallboard over HTTP, read-only, in the window thread: the page and its script and
// style at "/", "/wallboard.js" and "/wallboard.css", the live feed as a WebSocket at "/live"
// and "/health" for monitoring. Only GET is answered (anything else: 405), and with
// -webtoken only for a viewer that gives the token once as ?token= (it is then kept in an
// HttpOnly, SameSite=Strict cookie) or brings the cookie (anything else: 401, empty).
// Without a token, only a request to a loopback address or localhost is answered (anything
// else: 403), so that no other site's name can be pointed at the board.
class WallboardServer final : public QAbstractHttpServer {
    Q_OBJECT

  public:
    WallboardServer(WallboardFeed& feed, const BoardSettings& settings,
                    const WallboardViewers::Timing& timing = {}, QObject* parent = nullptr);

    // Listens on the settings' address and port; false with the reason in `error`.
    bool start(QString& error);
    quint16 port() const { return listener_.serverPort(); }
    WallboardViewers& viewers() { return viewers_; }

  signals:
    // Before anything is built from the feed: the owner brings it up to date.
    void feedNeeded();

  protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

  private:
    enum class Admission { Refused, ByCookie, ByQuery };

    Admission admission(const QUrl& url, const QByteArray& cookieHeader) const;
    bool acceptsUpgrade(const QHttpServerRequest& request, QHttpServerResponder& responder);
    void answer(const QHttpServerRequest& request, QHttpServerResponder& responder,
                Admission admitted);
    void takeWebSockets();

    WallboardFeed& feed_;
    const BoardSettings& settings_;
    WebListener listener_;
    WallboardViewers viewers_;
    std::string health_;
};
