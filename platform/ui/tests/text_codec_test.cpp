/*
 * Checks that text survives the way between Windows-1252 bytes, Qt strings and UTF-8. The ui
 * functions go through QString, the text functions work on std::string alone, and the later tests
 * use the first as the yardstick for the second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/text_codec.h"

// Includes the zero byte and the five bytes Windows-1252 leaves undefined, such as 0x81: each
// needs a character of its own to come back unchanged.
TEST(TextCodec, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(ui::ToAnsi(ui::FromAnsi(all)), all);
}

TEST(TextCodec, MapsWindowsCharacters) {
    EXPECT_EQ(ui::FromAnsi("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(ui::FromAnsi("\x92"), QString(QChar(0x2019)));
    EXPECT_EQ(ui::FromAnsi("caf\xe9"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(ui::ToAnsi(QString(QChar(0x2014))), "\x97");
    // Characters with no Windows-1252 byte become '?'.
    EXPECT_EQ(ui::ToAnsi(QString(QChar(0x4E2D))), "?");
}

// Two separate questions: whether the bytes are well-formed UTF-8, and whether every character has
// a Windows-1252 byte. The CJK character passes the first and fails the second, so it gives no
// text at all instead of a '?'.
TEST(TextCodec, Utf8BecomesWindows1252OnlyWhenEveryCharacterHasItsByte) {
    struct Case {
        std::string utf8;
        bool valid;
        std::optional<std::string> ansi;
    } cases[] = {
        {"plain ASCII\t1", true, "plain ASCII\t1"},
        {"Caf\xC3\xA9", true, "Caf\xE9"},
        {"\xE2\x82\xAC"
         "5 \xE2\x80\x94 \xC5\x93",
         true,
         "\x80"
         "5 \x97 \x9C"}, // euro, em dash, oe
        {"\xC2\xA0\xC3\xBF", true, "\xA0\xFF"},
        {"\xE4\xB8\xAD", true, std::nullopt},      // a CJK character
        {"\xF0\x9F\x98\x80", true, std::nullopt},  // beyond the first plane
        {"Caf\xE9", false, std::nullopt},          // Windows-1252 itself
        {"\xC3", false, std::nullopt},             // cut short
        {"\xC0\xAF", false, std::nullopt},         // overlong
        {"\xE0\x80\xAF", false, std::nullopt},     //
        {"\xED\xA0\x80", false, std::nullopt},     // a surrogate
        {"\xF4\x90\x80\x80", false, std::nullopt}, // beyond U+10FFFF
        {"\x80", false, std::nullopt},             // a lone continuation byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::IsUtf8(c.utf8), c.valid) << c.utf8;
        EXPECT_EQ(text::Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
    }
    // Every Windows-1252 character comes back as its own byte.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(text::Utf8ToAnsi(ui::FromAnsi(all).toUtf8().toStdString()), all);
}

TEST(TextCodec, Utf8OfEveryByteIsQtsUtf8OfItsCharacter) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(text::AnsiToUtf8(byte), ui::FromAnsi(byte).toUtf8().toStdString()) << "byte " << b;
        EXPECT_EQ(text::Utf8ToAnsi(text::AnsiToUtf8(byte)), byte) << "byte " << b;
    }
    // The literal is split before the 5 because a hex escape takes in every hex digit that follows
    // it.
    EXPECT_EQ(text::AnsiToUtf8("Caf\xE9 \x80" "5"), "Caf\xC3\xA9 \xE2\x82\xAC" "5");
}
