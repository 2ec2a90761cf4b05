// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QWebSocket>
#include <filesystem>
#include <memory>

// Debian's Chromium, headless, as a child process in a process group of its own, with a
// fresh profile in `profile`, showing one page (at 1920x1080 unless resized). The test reads
// the page through
// the DevTools protocol on a loopback port Chromium picks. The object stops the whole group
// by the child's process id however the test ends.
class HeadlessBrowser {
  public:
    static constexpr const char* kPath = "/usr/bin/chromium";

    explicit HeadlessBrowser(std::filesystem::path profile) : profile_(std::move(profile)) {}
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    static bool installed();
    // Starts it on `url`, connects to the page and makes it 1920x1080; false when that fails
    // within 20 s.
    bool open(const QString& url);
    // Gives the page a screen of this size (the page sees a resize); false without an answer.
    bool resize(int width, int height);
    // The value of a JavaScript expression in the page (JSON-like values only); undefined
    // when no answer comes within 5 s.
    QJsonValue evaluate(const QString& expression);

  private:
    // One DevTools call; its result, or undefined when no answer comes within 5 s.
    QJsonValue call(const QString& method, const QJsonObject& params);
    int readDevToolsPort();
    QString pageSocketUrl(int port);
    void stop();

    std::filesystem::path profile_;
    QProcess process_;
    pid_t pid_ = 0;
    QWebSocket page_;
    int nextId_ = 1;
};
