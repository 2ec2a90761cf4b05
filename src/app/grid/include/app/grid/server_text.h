// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>

#include "settings/server_bytes.h"

// Texts from the server are single bytes, kept and compared as bytes. Only to show them are
// they read as characters: a text that is valid UTF-8 with at least one multi-byte character
// is UTF-8; any other text is Windows-1252, what the Western Windows desktops of call centres
// use. Every byte is shown: a text with one byte that is not UTF-8 ("Mixed \xC3\xA9 and \xE9")
// is Windows-1252 throughout. (Texts cut to their capacity are cut between characters.)
//
// The object remembers whether it has shown a text as UTF-8, so that text typed by the user
// can be turned into bytes the way the server writes them.
class ServerText {
  public:
    QString toDisplay(const char* bytes) const;

    // `text` as the server would write it, cut to `capacity` bytes without splitting a
    // character (out holds capacity + 1): UTF-8 once a UTF-8 text has been shown or when
    // Windows-1252 has no byte for one of its characters, Windows-1252 otherwise. Allocates
    // nothing.
    void toBytes(const QString& text, char* out, std::size_t capacity) const;

  private:
    mutable bool utf8Seen_ = false;
};
