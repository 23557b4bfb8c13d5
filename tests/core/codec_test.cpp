#include "Codec.h"
#include "Errors.h"

#include <gtest/gtest.h>

using namespace kestrow;

TEST(Codec, RoundTripsJapaneseText) {
    const QString text = QStringLiteral("給与ｶﾅ漢字ABC");
    const QByteArray bytes = Codec::encode(text);
    EXPECT_EQ(bytes.size(), 2 + 2 + 1 + 1 + 2 + 2 + 3);
    EXPECT_EQ(Codec::decode(bytes), text);
    EXPECT_EQ(Codec::encode(QStringLiteral("区分")), QByteArray("\x8b\xe6\x95\xaa"));
}

TEST(Codec, AcceptsTheJisFormsThatInputMethodsType) {
    struct Case {
        char16_t ch;
        QByteArray bytes;
    } cases[] = {{u'\u301C', "\x81\x60"}, {u'\uFF5E', "\x81\x60"}, {u'\u2212', "\x81\x7c"},
                 {u'\u2016', "\x81\x61"}, {u'\u00A2', "\x81\x91"}, {u'\u00A3', "\x81\x92"},
                 {u'\u00AC', "\x81\xca"}};
    for (const auto& c : cases) EXPECT_EQ(Codec::encode(QString(QChar(c.ch))), c.bytes) << int(c.ch);
}

TEST(Codec, RefusesCharactersTheCodePageCannotHold) {
    EXPECT_FALSE(Codec::canEncode(QStringLiteral("😀")));
    EXPECT_FALSE(Codec::canEncode(QStringLiteral("한국")));
    EXPECT_THROW(Codec::encode(QStringLiteral("a😀")), EncodingError);
    EXPECT_EQ(Codec::firstUnencodable(QStringLiteral("ab한c")), QStringLiteral("한"));
    EXPECT_TRUE(Codec::canEncode(QStringLiteral("①髙")));
}

TEST(Codec, CountsAndCutsEncodedBytes) {
    const QString text = QStringLiteral("非課税通勤手当");  // 7 double-byte characters
    EXPECT_EQ(Codec::byteLength(text), 14);
    EXPECT_EQ(Codec::leftBytes(text, 5).size(), 5);               // the cut falls inside a character
    EXPECT_EQ(Codec::decode(Codec::leftBytes(text, 5)), QStringLiteral("非課"));  // half a character is dropped
    EXPECT_EQ(Codec::fitBytes(text, 6), QStringLiteral("非課税"));
}
