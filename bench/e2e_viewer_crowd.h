// SPDX-License-Identifier: MIT
#pragma once

#include <QThread>
#include <QUrl>
#include <atomic>
#include <cstdint>

// Browsers' ends of the wallboard's live feed, on a thread of their own so that reading the
// feed costs the window thread nothing: `count` WebSockets to `url`, each taking every
// message it is sent and counting its bytes.
class ViewerCrowd {
  public:
    ViewerCrowd(const QUrl& url, int count);
    ~ViewerCrowd();
    ViewerCrowd(const ViewerCrowd&) = delete;
    ViewerCrowd& operator=(const ViewerCrowd&) = delete;

    // Waits until every viewer has had its first message; false after 10 s.
    bool waitUntilAllLive();
    int64_t bytes() const { return bytes_.load(); }
    int64_t messages() const { return messages_.load(); }
    int count() const { return count_; }

  private:
    int count_;
    QThread thread_;
    QObject* home_ = nullptr;  // lives on the thread; the sockets are its children
    std::atomic<int64_t> bytes_{0};
    std::atomic<int64_t> messages_{0};
    std::atomic<int> live_{0};
};
