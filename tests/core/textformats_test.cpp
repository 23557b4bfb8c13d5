/*
 * Pins the conversions between text and values with tables of inputs and results: integers, reals,
 * grouped amounts, IDs, dates, CSV and rounding. The functions differ mainly in how they refuse
 * bad input: some quietly return an empty text or zero, some show a message, and some throw a
 * ConversionError for the caller to handle. The tests tell these apart with ScriptedMessages,
 * which collects what was shown, and conversionMessage, which turns a throw into text that can be
 * compared.
 */
#include "Codec.h"
#include "Errors.h"
#include "CsvExport.h"
#include "EmployeeLookup.h"
#include "Settings.h"
#include "TextFormats.h"
#include "ScriptedMessages.h"
#include "TestFolder.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace kestrow;

namespace {

const QString Invalid = QStringLiteral("無効な入力です");

// Decodes the literals as UTF-8, so a full-width digit arrives as one character and not as three
// bytes.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")); }

// The message of the conversion error that `call` throws, or "(none)".
template <typename F>
QString conversionMessage(F call) {
    // Only ConversionError is caught. Another exception type passes through and fails the test.
    try {
        call();
    } catch (const ConversionError& e) {
        return e.message();
    }
    return QStringLiteral("(none)");
}

}  // namespace

TEST(IntegerText, OnlyWholeThirtyTwoBitIntegerTextsPass) {
    // A text that passes comes back unchanged, leading blanks included. Hexadecimal after '$' may
    // fill all 32 bits, so $FFFFFFFF passes although its value is above 2147483647, while
    // $100000000 needs a 33rd bit.
    const char* valid[] = {"0", "123", "  -5", "+7", "$1F", "-$ff", "007", "2147483647", "-2147483648",
                           "$FFFFFFFF"};
    const char* invalid[] = {"", " ", "-", "+", "$", "2147483648", "-2147483649", "$100000000", "12 ",
                             "1,234", "1.0", "1e3", "0x1F", "１２", "- 5", "$G"};
    for (const char* t : valid) EXPECT_EQ(FilterIntegerText(s(t)), s(t)) << t;
    for (const char* t : invalid) EXPECT_EQ(FilterIntegerText(s(t)), QString()) << t;
    // Runs through the printable ASCII characters one at a time: only a digit is an integer text
    // by itself, and signs, '$' and the blank are not.
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        const QString one(QChar{c});
        EXPECT_EQ(!FilterIntegerText(one).isEmpty(), c >= u'0' && c <= u'9') << one.toStdString();
    }
}

TEST(RealText, DecimalRealsOrZeroWithoutAMessage) {
    ScriptedMessages msgs;
    // Whatever is not a whole decimal real gives zero in silence: a trailing blank, a missing
    // exponent, a thousands comma. Numbers out of range do too, such as 1e40, which is more than a
    // six-byte real can hold.
    struct Case {
        const char* text;
        long double value;
    } cases[] = {
        {"", 0}, {"4.084", 4.084L}, {"  -1.5e2", -150}, {"+.5", 0.5}, {"7.", 7}, {"3E-1", 0.3L},
        {"1,234", 0}, {"abc", 0}, {"1e", 0}, {"12 ", 0}, {"1e40", 0}, {"1e5000", 0}, {"-", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToReal(s(c.text)), Real6::fromDouble(c.value)) << c.text;
    EXPECT_TRUE(msgs.shown.isEmpty());

    // Unlike TextToReal, TextToFloat takes only the empty text as zero and throws for other
    // malformed input. 1e400 is among them, as a double ends near 1.8e308.
    EXPECT_EQ(TextToFloat(QString()), 0.0);
    EXPECT_EQ(TextToFloat(s("2.5")), 2.5);
    EXPECT_EQ(TextToFloat(s(" -1e3")), -1000.0);
    for (const char* bad : {"abc", "1,5", "1e400", "2.5x"})
        EXPECT_EQ(conversionMessage([&] { TextToFloat(s(bad)); }),
                  QStringLiteral("'%1' は浮動小数点数ではありません").arg(s(bad)));
}

TEST(Amounts, ParseTakesTheAsciiDigitsAndOnlyALeadingMinus) {
    // ASCII digits are collected wherever they stand, so "1.5" is 15 and "12-3" is 123. A minus
    // counts only as the very first character, which makes " -5" a plain 5. The digits may reach
    // 2147483647 with either sign, so -2147483648 is refused though an int32_t could hold it. A
    // refusal returns 0 with one message; a lone "-" is 0 without one.
    struct Case {
        const char* text;
        int32_t value;
        bool invalidMessage;
    } cases[] = {
        {"", 0, false},
        {"-", 0, false},
        {"abc", 0, false},
        {"-1,234", -1234, false},
        {"12-3", 123, false},
        {" -5", 5, false},
        {"1.5", 15, false},
        {"１２３", 0, false},
        {"¥1,000円", 1000, false},
        {"-0", 0, false},
        {"2147483647", 2147483647, false},
        {"0002147483647", 2147483647, false},
        {"-2,147,483,647", -2147483647, false},
        {"2147483648", 0, true},
        {"-2147483648", 0, true},
        {"-x", 0, true},
        {"-１２", 0, true},
    };
    for (const auto& c : cases) {
        // A fresh collector for each case, so that a message from one row cannot be counted in the
        // next.
        ScriptedMessages msgs;
        EXPECT_EQ(ParseAmount(s(c.text)), c.value) << c.text;
        EXPECT_EQ(msgs.texts(), c.invalidMessage ? QStringList{Invalid} : QStringList{}) << c.text;
    }
}

TEST(Amounts, FormatGroupsByThreeAndReadsBack) {
    struct Case {
        int32_t n;
        const char* text;
    } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1000, "-1,000"}, {-999, "-999"}, {1234567, "1,234,567"},
        {INT32_MAX, "2,147,483,647"}, {INT32_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatThousands(c.n), s(c.text)) << c.n;
        // INT32_MIN can be formatted but not read back: ParseAmount refuses its digits 2147483648
        // and would return 0 with a message.
        if (c.n != INT32_MIN) {
            EXPECT_EQ(ParseAmount(FormatThousands(c.n)), c.n) << c.n;
        }
    }
}

TEST(Amounts, SixtyFourBitSumsAreGroupedWhole) {
    // The values just past both 32-bit limits must not wrap. INT64_MIN is the hardest, because its
    // positive counterpart does not fit into 64 bits.
    const struct {
        int64_t n;
        const char* text;
    } cases[] = {{0, "0"},
                 {-5, "-5"},
                 {2147483647, "2,147,483,647"},
                 {2147483648LL, "2,147,483,648"},
                 {-2147483649LL, "-2,147,483,649"},
                 {-100000000000LL, "-100,000,000,000"},
                 {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (const auto& c : cases) EXPECT_EQ(FormatThousands64(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(Amounts, ReformatRegroupsWhatIsTyped) {
    // A text with a leading minus goes through a number and loses its leading zeros: "-0012345"
    // becomes "-12,345". Without a minus the digits are only regrouped as typed, so "0012345"
    // becomes "0,012,345".
    struct Case {
        const char* text;
        const char* result;
        bool invalidMessage;
    } cases[] = {
        {"-", "-", false},
        {"-0012345", "-12,345", false},
        {"0012345", "0,012,345", false},
        {"1,2345", "12,345", false},
        {"-1,2345", "-12,345", false},
        {"abc", "", false},
        {"-0", "0", false},
        {"12345678901", "12,345,678,901", true},  // too large: grouped as typed, without a sign
    };
    for (const auto& c : cases) {
        ScriptedMessages msgs;
        EXPECT_EQ(ReformatAmount(s(c.text)), s(c.result)) << c.text;
        EXPECT_EQ(msgs.texts(), c.invalidMessage ? QStringList{Invalid} : QStringList{}) << c.text;
    }
}

TEST(Amounts, DigitsOnlyKeepsDigitsAndNormalisesANegativeText) {
    // The same split between signed and unsigned text: "-007" is normalised to "-7" and "-0" to
    // "0", but "007" keeps its zeros. A minus further inside is dropped like a letter.
    struct Case {
        const char* text;
        const char* digits;
    } cases[] = {
        {"-007", "-7"}, {"-", "-"}, {"a1b2", "12"}, {"007", "007"}, {"-0", "0"}, {"", ""}, {"1-2", "12"},
        {"-2147483647", "-2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(DigitsOnly(s(c.text)), s(c.digits)) << c.text;
}

TEST(Amounts, LeadingMinusWithoutUsableDigitsIsAConversionErrorForTheCaller) {
    ScriptedMessages msgs;
    // ParseAmount shows a message for such texts; these three functions throw instead and show
    // nothing. The error names the collected digits without the minus, which for "-x" leaves an
    // empty pair of quotes.
    struct Case {
        const char* text;
        const char* digits;  // named in the error
    } cases[] = {{"-x", ""}, {"-2147483648", "2147483648"}, {"-99999999999", "99999999999"}};
    for (const auto& c : cases) {
        const QString expected = QStringLiteral("'%1' は整数ではありません").arg(s(c.digits));
        EXPECT_EQ(conversionMessage([&] { DigitsOnly(s(c.text)); }), expected) << c.text;
        EXPECT_EQ(conversionMessage([&] { ReformatAmount(s(c.text)); }), expected) << c.text;
        EXPECT_EQ(conversionMessage([&] { FormatDateDigits(s(c.text), 1); }), expected) << c.text;
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST(Ids, PaddedToThreeCharacters) {
    EXPECT_EQ(FormatId3(12), s("012"));
    EXPECT_EQ(FormatId3(0), s("000"));
    // Three is a minimum width, so a longer number is not cut.
    EXPECT_EQ(FormatId3(1234), s("1234"));

    ScriptedMessages msgs;
    // The ID is built from the digits alone: "1a2" gives 12 and so "012", and no digits at all
    // give "000".
    struct Case {
        const char* text;
        const char* id;
    } cases[] = {{"7", "007"}, {"1a2", "012"}, {"", "000"}, {"1234", "1234"}, {"ＩＤ 45", "045"}};
    for (const auto& c : cases) {
        QString id = s("old");
        EXPECT_TRUE(PadId3(s(c.text), id)) << c.text;
        EXPECT_EQ(id, s(c.id)) << c.text;
    }
    EXPECT_TRUE(msgs.shown.isEmpty());

    // PadId3 turns the failure into a message of its own and returns false, and the caller's ID
    // keeps its old value.
    QString kept = s("005");
    EXPECT_FALSE(PadId3(s("-x"), kept));
    EXPECT_EQ(kept, s("005"));
    EXPECT_EQ(msgs.texts(), QStringList{s("ＩＤは半角３桁の数字です")});
}

TEST(Dates, SlashesInsertedFromTheRightWhileTyping) {
    // The last two digits are split off first, then the two before them, so the slashes move as
    // more is typed: "123" is "1/23" and "10050" is "1/00/50". Mode 1 leaves up to four digits
    // alone as a year and sets the second slash only from seven digits on. Mode 0 takes at most 8
    // digits and mode 1 at most 10; longer texts and other modes give an empty text.
    struct Case {
        const char* text;
        int mode;
        const char* result;
    } cases[] = {
        {"", 0, ""},           {"1", 0, "1"},
        {"12", 0, "12"},       {"123", 0, "1/23"},
        {"1005", 0, "10/05"},  {"10050", 0, "1/00/50"},
        {"100501", 0, "10/05/01"}, {"10/05/01", 0, "10/05/01"},
        {"12345678", 0, "1234/56/78"}, {"123456789", 0, ""},
        {"", 1, ""},           {"1998", 1, "1998"},
        {"19980", 1, "199/80"}, {"199805", 1, "1998/05"},
        {"1998050", 1, "199/80/50"}, {"19980501", 1, "1998/05/01"},
        {"1234567890", 1, "123456/78/90"}, {"12345678901", 1, ""},
        {"19980501", 2, ""},   {"100501", -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateDigits(s(c.text), c.mode), s(c.result)) << c.text << " mode " << c.mode;
}

TEST(Dates, EraAndWesternDatesNormalisedSilently) {
    ScriptedMessages msgs;
    // An era year is added to the year before the era began: 平成10 is 1988 + 10 = 1998, 昭和64 is
    // 1925 + 64 = 1989. An unreadable era year counts as 0, hence 1988. A date that does not exist
    // in the calendar gives an empty text, whereas a text with no usable year or known era gives
    // today.
    struct Case {
        const char* text;
        const char* result;  // nullptr: today
    } cases[] = {
        {"平成10/05/01", "1998/05/01"},
        {"昭和64/01/07", "1989/01/07"},
        {"明治01/01/01", "1868/01/01"},
        {"大正15/12/24", "1926/12/24"},
        {"平成 8/1/5", "1996/01/05"},
        {"1990/05/01", "1990/05/01"},
        {"2000/02/29", "2000/02/29"},
        {"平成10/02/30", ""},
        {"1999/02/29", ""},
        {"1990/13/01", ""},
        {"平成ab/05/01", "1988/05/01"},
        {"平成-x/05/01", "1988/05/01"},  // no message, unlike an amount field
        {"", nullptr},
        {"令和01/05/01", nullptr},
        {"abc", nullptr},
        {"0000/05/01", nullptr},
        {"-abc/05/01", nullptr},
        {"1990/05/01😀", "1990/05/01"},
    };
    for (const auto& c : cases) {
        // Today is taken both before and after the call, so a run across midnight still passes.
        const QString before = today();
        const QString result = ConvertEraDate(s(c.text));
        if (c.result)
            EXPECT_EQ(result, s(c.result)) << c.text;
        else
            EXPECT_TRUE(result == before || result == today()) << c.text << " gave " << result.toStdString();
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST(Csv, FieldsQuotedWithTheLastOneTakenAsItIs) {
    // An ASCII colon anywhere puts an apostrophe in front, and quotes are doubled. The full-width
    // colon does not count.
    struct Escape {
        const char* text;
        const char* escaped;
    } escapes[] = {
        {"12:30", "'12:30"}, {"a\"b", "a\"\"b"}, {"1:\"x\"", "'1:\"\"x\"\""}, {"plain", "plain"},
        {"", ""}, {"時刻：12", "時刻：12"},
    };
    for (const auto& c : escapes) EXPECT_EQ(EscapeExportText(s(c.text)), s(c.escaped)) << c.text;

    // The last cell is put in quotes but not escaped: "c:d" gets no apostrophe and p"q keeps its
    // single quote. A lone cell is also the last one, so "12:30" stays bare. No cells give an
    // empty line.
    struct Line {
        QStringList cells;
        const char* line;
    } lines[] = {
        {{s("1,234"), s("5")}, "\"1,234\",\"5\""},
        {{s("12:30")}, "\"12:30\""},
        {{s("a:b"), s(""), s("c:d")}, "\"'a:b\",\"\",\"c:d\""},
        {{s("x\"y"), s("p\"q")}, "\"x\"\"y\",\"p\"\"q\""},
        {{}, ""},
    };
    for (const auto& c : lines) EXPECT_EQ(CsvLine(c.cells), s(c.line)) << c.line;
}

TEST(Csv, FileIsCodePage932WithCrLfAfterEveryLine) {
    const QList<QStringList> rows = {{s("氏名"), s("支給")}, {s("山田"), s("1,000")}};
    const QByteArray expected = QByteArray("\"") + Codec::encode(s("氏名")) + "\",\"" + Codec::encode(s("支給")) +
                                "\"\r\n\"" + Codec::encode(s("山田")) + "\",\"1,000\"\r\n";
    EXPECT_EQ(CsvFileContent(rows), expected);
    // The expected bytes above come from Codec itself, so this fixed value ties them to the real
    // code page.
    EXPECT_EQ(Codec::encode(s("氏名")), QByteArray::fromHex("8e8196bc"));
    EXPECT_EQ(CsvFileContent({}), QByteArray());

    TestFolder folder;
    folder.write(QStringLiteral("OUT.csv"), "old content");
    WriteCsvFile(folder.file(QStringLiteral("out.csv")), rows);
    EXPECT_EQ(folder.read(QStringLiteral("OUT.csv")), expected);  // the existing spelling is rewritten
    EXPECT_FALSE(folder.exists(QStringLiteral("out.csv")));

    // The emoji has no code in code page 932. Encoding has to fail before the file is opened for
    // writing, or the old content checked next would be lost.
    EXPECT_THROW(WriteCsvFile(folder.file(QStringLiteral("OUT.csv")), {{s("😀")}}), EncodingError);
    EXPECT_EQ(folder.read(QStringLiteral("OUT.csv")), expected);
    // A missing folder is an error and is not created.
    EXPECT_THROW(WriteCsvFile(folder.file(QStringLiteral("missing/x.csv")), rows), IoError);
}

TEST(Amounts, RoundHalvesToEvenAndTruncCutsTowardZero) {
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, and 1.25 * 26 = 32.5 to 32. These
    // products are exact in binary, so they really land on the half.
    struct Case {
        double value;
        int round, trunc;
    } cases[] = {{2.5, 2, 2}, {3.5, 4, 3}, {-2.5, -2, -2}, {32.5, 32, 32}, {1.25 * 26, 32, 32},
                 {-1.7, -2, -1}, {0.49, 0, 0}, {280 * 1.25, 350, 350}};
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.value), c.round) << c.value;
        EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
    }
}
