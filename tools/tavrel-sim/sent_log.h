// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

// --sent-log: every body that went out whole to a registered client (the registration reply
// included), as it went, one line each: "<milliseconds since 1970, UTC> <body>". A test
// reckons from it what a client should have made of the traffic, by the same clock as the
// client's. Each line is on disk before the next body goes out.
class SentLog {
  public:
    SentLog() = default;
    ~SentLog();
    SentLog(const SentLog&) = delete;
    SentLog& operator=(const SentLog&) = delete;

    // Starts the file afresh; false with `error` set when it cannot be written. Unopened, the
    // log notes nothing.
    bool open(const std::string& path, std::string& error);
    void note(const char* body);

  private:
    std::FILE* file_ = nullptr;
};
