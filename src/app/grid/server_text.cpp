// SPDX-License-Identifier: MIT
#include "app/grid/server_text.h"

namespace {

// Maps each byte, one to one, to its Windows-1252 character, up to the terminating zero.
QString fromWindows1252(const char* bytes) {
    QString text;
    for (const char* p = bytes; *p != '\0'; ++p)
        text.append(QChar(windows1252Character(static_cast<unsigned char>(*p))));
    return text;
}

// False at the first character for which windows1252Byte gives no byte (a negative result).
bool fitsWindows1252(const QString& text) {
    for (QChar character : text)
        if (windows1252Byte(character.unicode()) < 0) return false;
    return true;
}

}  // namespace

QString ServerText::toDisplay(const char* bytes) const {
    if (bytes == nullptr) return {};
    const Utf8Reading utf8 = readAsUtf8(bytes);
    // Text without a multi-byte character, or not wholly valid UTF-8, is read as Windows-1252 and
    // leaves utf8Seen_ unchanged.
    if (!utf8.whole || !utf8.multiByte) return fromWindows1252(bytes);
    utf8Seen_ = true;
    return QString::fromUtf8(bytes);
}

void ServerText::toBytes(const QString& text, char* out, std::size_t capacity) const {
    std::size_t length = 0;
    if (utf8Seen_ || !fitsWindows1252(text)) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t code = text[i].unicode();
            // A surrogate pair becomes one code point, so appendUtf8 sees the whole character; a
            // lone surrogate goes on as it is.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            }
            if (!appendUtf8(code, out, capacity, length)) break;
        }
    } else {
        for (QChar character : text) {
            // This branch runs only when every character fits Windows-1252, so each byte read here
            // exists.
            if (length == capacity) break;
            out[length++] = static_cast<char>(windows1252Byte(character.unicode()));
        }
    }
    // length never passes capacity, so the terminator fits in out's capacity + 1 bytes.
    out[length] = '\0';
}
