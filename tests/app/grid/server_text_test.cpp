// SPDX-License-Identifier: MIT
#include "app/grid/server_text.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <string>
#include <vector>

#include "web/json_text.h"

namespace {

// bytes holds the server's raw text, shown the text expected on screen, and why the case's label
// for failure messages.
struct ShownCase {
    const char* bytes;
    const char16_t* shown;
    const char* why;
};

// Text that is valid UTF-8 throughout, with a multi-byte character, is shown as UTF-8. Anything
// else is shown byte by byte as Windows-1252, and the bytes that code page leaves undefined keep
// their own code points. One bad sequence, an overlong form, a surrogate, a value past U+10FFFF or
// a character cut short anywhere sends the whole text to Windows-1252.
TEST(ServerText, ShowsUtf8WhereItHasMultiByteCharactersAndWindows1252Otherwise) {
    const std::vector<ShownCase> cases = {
        {"Agent 7", u"Agent 7", "plain ASCII"},
        {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x93\x9E", u"Jos\u00E9 \u20AC \U0001F4DE", "UTF-8"},
        {"\x80 5 \x8A\x9E \x93q\x94 \x85", u"\u20AC 5 \u0160\u017E \u201Cq\u201D \u2026",
         "Windows-1252's own characters"},
        {"Ren\xE9 M\xFCller", u"Ren\u00E9 M\u00FCller", "Latin-1 letters"},
        {"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D", "undefined bytes"},
        {"Caf\xE9 \xC3\xA9", u"Caf\u00E9 \u00C3\u00A9", "not UTF-8 throughout"},
        {"\xC0\xAF", u"\u00C0\u00AF", "overlong form"},
        {"\xED\xA0\x80", u"\u00ED\u00A0\u20AC", "surrogate"},
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u20AC\u20AC", "beyond U+10FFFF"},
        {"Mixed \xC3\xA9 and \xE9", u"Mixed \u00C3\u00A9 and \u00E9",
         "UTF-8 and then a Windows-1252 letter that leads UTF-8: every byte shown"},
        {"Jos\xC3\xA9 Mar\xC3", u"Jos\u00C3\u00A9 Mar\u00C3", "a short last character"},
        {"\xE2\x82\xAC \xE2\x82", u"\u00E2\u201A\u00AC \u00E2\u201A", "two bytes of three"},
        {"Jos\xC3", u"Jos\u00C3", "a single short character"},
        {"Jos\xE9", u"Jos\u00E9", "Windows-1252 ending in a letter that leads UTF-8"},
        {"Jos\xC3 X", u"Jos\u00C3 X", "a short character inside the text"},
    };
    for (const ShownCase& c : cases) {
        // Each case gets a fresh ServerText, because what toDisplay has seen changes how the same
        // object writes bytes later, as the typed-text test shows.
        ServerText text;
        EXPECT_EQ(text.toDisplay(c.bytes), QString::fromUtf16(c.shown)) << c.why;
    }
}

// The wallboard shows a server text from its JSON; it must be the text the window shows.
TEST(ServerText, TheWallboardsJsonCarriesTheTextTheWindowShows) {
    // The list includes tab, newline, quote, angle brackets, backslash and DEL, so
    // appendJsonString's escaping is checked along with its decoding.
    const char* texts[] = {"Agent 7",
                           "Jos\xC3\xA9 \xF0\x9F\x93\x9E",
                           "Ren\xE9 \x80\x9E",
                           "Mixed \xC3\xA9 and \xE9",
                           "Jos\xC3\xA9 Mar\xC3",
                           "\xC3\xA9\xC3",
                           "\xED\xA0\x80",
                           "Jos\xC3",
                           "a\tb\n\"c\" <d> \\ \x7F"};
    for (const char* bytes : texts) {
        // The string is wrapped in a one-element array, so the parsed document is an array whose
        // first element is the string.
        std::string json = "[";
        appendJsonString(json, bytes);
        json += "]";
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
        EXPECT_EQ(document.array().at(0).toString(), ServerText().toDisplay(bytes)) << bytes;
    }
}

std::string bytesOf(const ServerText& text, const QString& typed, std::size_t capacity = 64) {
    // The buffer has capacity + 1 bytes, so a text of exactly capacity bytes still has room for
    // its terminator. The 'x' fill shows up in the result wherever toBytes writes no terminator.
    std::vector<char> out(capacity + 1, 'x');
    text.toBytes(typed, out.data(), capacity);
    return out.data();
}

TEST(ServerText, TypedTextBecomesTheBytesTheServerWouldWrite) {
    ServerText text;
    // Every character here has a Windows-1252 byte, so one byte per character is written.
    EXPECT_EQ(bytesOf(text, u"Q1 \u20AC\u0160\u00E9"_qs), "Q1 \x80\x8A\xE9") << "Windows-1252";
    EXPECT_EQ(bytesOf(text, u"\u65E5\u00E9"_qs), "\xE6\x97\xA5\xC3\xA9")
        << "no Windows-1252 byte for every character: UTF-8";
    EXPECT_EQ(bytesOf(text, u"\U0001F4DE"_qs), "\xF0\x9F\x93\x9E") << "outside the BMP";
    EXPECT_EQ(bytesOf(text, u"abc\u20AC"_qs, 3), "abc") << "cut at the capacity";
    // The CJK character needs three UTF-8 bytes but only two remain, so it is dropped whole rather
    // than split.
    EXPECT_EQ(bytesOf(text, u"ab\u65E5"_qs, 4), "ab") << "a character is never split";

    // Once this object has shown UTF-8 text, it writes typed text as UTF-8, even "é", which
    // Windows-1252 could hold.
    text.toDisplay(
        "M\xC3\xA9"
        "dical");
    EXPECT_EQ(bytesOf(text, u"M\u00E9d"_qs),
              "M\xC3\xA9"
              "d")
        << "the server writes UTF-8";
}

TEST(ServerText, EverySingleByteComesBackFromWhatItShows) {
    // Bytes 1 to 255 each go to display and back. Byte 0 is left out because it would end the C
    // string.
    for (int byte = 1; byte < 256; ++byte) {
        const char bytes[] = {static_cast<char>(byte), '\0'};
        ServerText text;
        EXPECT_EQ(bytesOf(text, text.toDisplay(bytes)), std::string(bytes)) << byte;
    }
}

}  // namespace
