#include <gtest/gtest.h>

#include "platform/ui/text_codec.h"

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
