// SPDX-License-Identifier: MIT
#include "headless_browser.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

namespace {

// Each step of open (the port on standard error, the page's socket address, the socket connecting)
// gets this long on its own.
constexpr int kStartLimitMs = 20000;
// How long one DevTools call waits for the answer that carries its id.
constexpr int kAnswerLimitMs = 5000;

}  // namespace

HeadlessBrowser::~HeadlessBrowser() {
    // stop aborts the page socket first, then ends the process group only when a child was
    // started.
    stop();
}

bool HeadlessBrowser::installed() {
    return QFileInfo(QString::fromLatin1(kPath)).isExecutable();
}

bool HeadlessBrowser::open(const QString& url) {
    // Its own group, so that its children go with it; and gone with the test, even when the
    // test is killed.
    process_.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    // Standard error is kept apart so that readDevToolsPort can read it alone for the line naming
    // the port.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // With --remote-debugging-port=0 Chromium picks a free port itself, which is why the port has
    // to be read back from its output.
    process_.start(QString::fromLatin1(kPath),
                   {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                    "--no-first-run", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--window-size=1920,1080",
                    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
                    "--user-data-dir=" + QString::fromStdString(profile_.string()), url});
    if (!process_.waitForStarted(5000)) return false;
    // The id is kept before any later step can fail, so that the destructor's stop still ends the
    // group.
    pid_ = static_cast<pid_t>(process_.processId());
    const int port = readDevToolsPort();
    // A zero port means the line never came, either because the process ended or because the time
    // ran out.
    if (port == 0) return false;
    const QString socketUrl = pageSocketUrl(port);
    if (socketUrl.isEmpty()) return false;
    page_.open(QUrl(socketUrl));
    if (!QTest::qWaitFor([this] { return page_.state() == QAbstractSocket::ConnectedState; },
                         kStartLimitMs)) {
        return false;
    }
    // Reached only once the socket is connected, since resize goes through call on that socket.
    return resize(1920, 1080);
}

// The page itself at this size, whatever the headless window's frame takes.
bool HeadlessBrowser::resize(int width, int height) {
    const QJsonObject screen{{"width", width},  {"height", height},     {"deviceScaleFactor", 1},
                             {"mobile", false}, {"screenWidth", width}, {"screenHeight", height}};
    // A call that is answered returns an object (empty or not); a timeout gives undefined, which
    // is not an object, so the result is false.
    return call(QStringLiteral("Emulation.setDeviceMetricsOverride"), screen).isObject();
}

// Chromium names its DevTools port on its standard error once it listens.
int HeadlessBrowser::readDevToolsPort() {
    const QRegularExpression listening(QStringLiteral("DevTools listening on ws://[^:]+:(\\d+)/"));
    QString printed;
    int port = 0;
    // The output is gathered across tries because the line can arrive in pieces; the wait also
    // ends when the process stops, and the port is then still 0.
    const bool ended = QTest::qWaitFor(
        [&] {
            printed += QString::fromLocal8Bit(process_.readAllStandardError());
            const QRegularExpressionMatch match = listening.match(printed);
            if (match.hasMatch()) port = match.captured(1).toInt();
            return port != 0 || process_.state() == QProcess::NotRunning;
        },
        kStartLimitMs);
    return ended ? port : 0;
}

QString HeadlessBrowser::pageSocketUrl(int port) {
    QString found;
    const bool named = QTest::qWaitFor(
        [&] {
            // Each try opens a new connection, and the tries go on until the list names a target
            // of type page.
            QTcpSocket socket;
            socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
            if (!socket.waitForConnected(1000)) return false;
            socket.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            QByteArray answer;
            while (socket.waitForReadyRead(500)) answer += socket.readAll();
            const QJsonArray targets =
                QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).array();
            for (const QJsonValue& target : targets) {
                // When several page targets are listed, the last one listed is used.
                if (target[QStringLiteral("type")].toString() == QLatin1String("page")) {
                    found = QStringLiteral("ws://127.0.0.1:%1/devtools/page/%2")
                                .arg(port)
                                .arg(target[QStringLiteral("id")].toString());
                }
            }
            return !found.isEmpty();
        },
        kStartLimitMs);
    return named ? found : QString();
}

QJsonValue HeadlessBrowser::evaluate(const QString& expression) {
    const QJsonObject params{
        {"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}};
    // returnByValue brings the value back as JSON, and awaitPromise waits for a promise to settle;
    // when the call goes unanswered, indexing undefined gives undefined again.
    return call(QStringLiteral("Runtime.evaluate"),
                params)[QStringLiteral("result")][QStringLiteral("value")];
}

QJsonValue HeadlessBrowser::call(const QString& method, const QJsonObject& params) {
    // Ids start at 1, and an answer without an id reads as 0 through toInt, so events pushed by
    // the page never match a call.
    const int id = nextId_++;
    const QJsonObject message{{"id", id}, {"method", method}, {"params", params}};
    QJsonValue result = QJsonValue::Undefined;
    bool answered = false;
    // The lambda holds references to locals of this call, so it has to be disconnected before
    // returning.
    const QMetaObject::Connection reading =
        QObject::connect(&page_, &QWebSocket::textMessageReceived, [&](const QString& text) {
            const QJsonObject answer = QJsonDocument::fromJson(text.toUtf8()).object();
            if (answer[QStringLiteral("id")].toInt() != id) return;
            result = answer[QStringLiteral("result")];
            answered = true;
        });
    page_.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    // qWaitFor runs the event loop, which is what lets the answer's signal arrive while this call
    // waits.
    const bool inTime = QTest::qWaitFor([&] { return answered; }, kAnswerLimitMs);
    QObject::disconnect(reading);
    return inTime ? result : QJsonValue(QJsonValue::Undefined);
}

// The whole group: Chromium's own children (renderer, utility processes) go with it.
void HeadlessBrowser::stop() {
    page_.abort();
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    if (!process_.waitForFinished(5000)) {
        ::kill(-pid_, SIGKILL);
        process_.waitForFinished(5000);
    }
    ::kill(-pid_, SIGKILL);  // any child that outlived it
    // Reset so that a second stop, such as the destructor's, leaves the group alone.
    pid_ = 0;
}
