/*
 * Pins down how text passes between UTF-16 and code page 932 bytes: the encoding, the damage that
 * decoding tolerates, and the cutting at byte limits. Encoding is strict and decoding lenient: a
 * character without a form raises EncodingError, while a broken byte sequence is dropped and
 * reading goes on. canEncode and firstUnencodable report the same refusals without throwing, so
 * they have to agree with encode. The tests share no state and can run in any order.
 */
#include "Codec.h"
#include "Errors.h"

#include <gtest/gtest.h>

using namespace kestrow;

TEST(Codec, RoundTripsJapaneseText) {
    const QString text = QStringLiteral("給与ｶﾅ漢字ABC");
    const QByteArray bytes = Codec::encode(text);
    // The terms follow the text: two bytes for a kanji, one for a half-width kana or an ASCII
    // letter, 13 in total.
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
    // The mapping is many to one: U+301C and U+FF5E both give 81 60, so a decode can return just
    // one of them.
    for (const auto& c : cases) EXPECT_EQ(Codec::encode(QString(QChar(c.ch))), c.bytes) << int(c.ch);
}

TEST(Codec, RefusesCharactersTheCodePageCannotHold) {
    EXPECT_FALSE(Codec::canEncode(QStringLiteral("😀")));
    EXPECT_FALSE(Codec::canEncode(QStringLiteral("한국")));
    EXPECT_THROW(Codec::encode(QStringLiteral("a😀")), EncodingError);
    EXPECT_EQ(Codec::firstUnencodable(QStringLiteral("ab한c")), QStringLiteral("한"));
    // These two are vendor extensions that plain Shift_JIS lacks, so a strict Shift_JIS table
    // would fail here.
    EXPECT_TRUE(Codec::canEncode(QStringLiteral("①髙")));
}

TEST(Codec, CountsAndCutsEncodedBytes) {
    const QString text = QStringLiteral("非課税通勤手当");  // 7 double-byte characters
    EXPECT_EQ(Codec::byteLength(text), 14);
    // Four bytes hold 非 and 課, and the fifth is the lead byte of 税.
    EXPECT_EQ(Codec::leftBytes(text, 5).size(), 5);               // the cut falls inside a character
    EXPECT_EQ(Codec::decode(Codec::leftBytes(text, 5)), QStringLiteral("非課"));  // half a character is dropped
    EXPECT_EQ(Codec::fitBytes(text, 6), QStringLiteral("非課税"));
}

TEST(Codec, ALeadByteWithoutATrailByteIsDroppedAloneAndTheNextByteReadOnItsOwn) {
    // Some literals are split in two because a hex escape takes every hex digit that follows it:
    // "\x811234" would be one escape, not the byte 81 and four digits.
    struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\x81" "1234", QStringLiteral("1234")},              // a damaged amount keeps its digits
        {"A\x81 B", QStringLiteral("A B")},
        {"\xe0\x7f" "5", QStringLiteral("\u007f5")},         // 0x7F is no trail byte
        {"\x9f\r\n", QStringLiteral("\r\n")},
        {"\x82\xa0\x81" "9", QStringLiteral("あ9")},
        {"\x81\x82\xa0", QStringLiteral("≠")},                // 0x82 is a trail byte here; 0xA0 alone has no form
        {"\x85\x40" "1", QStringLiteral("1")},                // an unassigned double-byte code goes whole
        {"\x82\xa0\x81", QStringLiteral("あ")},               // cut at the end
        {"\xb6\xc5\x81\x60", QStringLiteral("ｶﾅ～")},
    };
    for (const Case& c : cases) EXPECT_EQ(Codec::decode(c.bytes), c.text) << c.bytes.toHex(' ').constData();
}

TEST(Codec, HalfOfASurrogatePairIsRefusedLikeAnyCharacterWithoutAForm) {
    // Together the halves make one character, U+1F600: 0x10000 + 0x3D × 0x400 + 0x200. It has no
    // form either, but is then reported as a whole pair and not as its first half.
    const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
    struct Case {
        const char* what;
        QString text;
        QString first;  // the first character refused
    } cases[] = {
        {"high alone", QString(high), QString(high)},
        {"low alone", QString(QChar(char16_t(0xDFFF))), QString(QChar(char16_t(0xDFFF)))},
        {"lowest alone", QStringLiteral("a") + QChar(char16_t(0xD800)), QString(QChar(char16_t(0xD800)))},
        {"high before a letter", QString(high) + QStringLiteral("A"), QString(high)},
        {"high at the end", QStringLiteral("給与") + high, QString(high)},
        {"pair reversed", QStringLiteral("1") + low + high, QString(low)},
        {"whole pair", QString(high) + low, QString(high) + low},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Codec::canEncode(c.text));
        EXPECT_EQ(Codec::firstUnencodable(c.text), c.first);
        EXPECT_THROW(Codec::encode(c.text), EncodingError);
    }
}
