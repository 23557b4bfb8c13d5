/*
 * Checks how INI settings are read and written: name matching, the exact bytes a write leaves,
 * integer and boolean texts, and the outcome of unusable names, a full disk or a very large file.
 * Tests on the fixture put raw bytes into a temporary folder, call one IniFile bound to that path,
 * then compare the returned value or the whole file. Japanese content passes through Codec first,
 * because single bytes of double-byte characters matter to the parsing. The integer parser is
 * called directly, without a file. The last test works in a child process, since it lowers a
 * process-wide memory limit.
 */
#include "Codec.h"
#include "Errors.h"
#include "FileUtil.h"
#include "FullDisk.h"
#include "IniFile.h"
#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KESTROW_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature, GCC through the macro tested above. The
// nested #if is needed because a preprocessor without __has_feature could not parse the call in
// the same condition.
#define KESTROW_UNDER_ASAN 1
#endif
#endif

using namespace kestrow;

namespace {

// Gives the bytes as the file stores them; raw file content is compared with this, values from
// readString with u().
QByteArray cp932(const char* utf8) { return Codec::encode(QString::fromUtf8(utf8)); }
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The process's writable private memory in bytes, as the data limit counts it.
qint64 dataInUse() {
    QFile status(QStringLiteral("/proc/self/status"));
    // The -1 here and at the end means "unknown"; the caller asserts a positive figure before it
    // builds a limit on it.
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The line looks like "VmData:    1234 kB": mid(7) drops the label, the first word after
    // trimming is the number, and 1024 turns kB into bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmData:")) return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// A file as another editor may leave it: LF and CR LF lines, comments, blanks, mixed case, a key
// before any section, a header without its closing bracket (its "]" is the second byte of "‐").
const char* const Fixture =
    "; 給与の設定\n"
    "orphan=1\r\n"
    "[User]\r\n"
    "HeaderFontSize = 12 \r\n"
    ";Tel=commented\r\n"
    "Tel=\"  03-1234  \"\n"
    "Fax=\n"
    "Tel=second\n"
    "\n"
    "  [ 区分1支給項目 ]  \r\n"
    "2=\t時間外 \r\n"
    "[ア]\n"
    "k=katakana a\n"
    "[ヂ]\n"
    "k=katakana di\n"
    "[‐\n"
    "k2=still ヂ\n"
    "[user]\n"
    "Address=second section of the name\n";

// The order of the members matters: ini takes its path from folder, so folder must be constructed
// first. The tests write the file after ini exists and so rely on its calls seeing the current
// content.
class IniFileTest : public ::testing::Test {
protected:
    TestFolder folder;
    IniFile ini{folder.file(QStringLiteral("Kestrow.ini"))};
};

TEST_F(IniFileTest, ReadsNamesWithoutAsciiCaseAndValuesTrimmed) {
    folder.write(QStringLiteral("Kestrow.ini"), cp932(Fixture));
    // A text that occurs nowhere in the fixture, so a fallback to the default can be told from a
    // key that is present but empty.
    const QString none = QStringLiteral("<default>");
    // The pair ア and ヂ is chosen for its bytes: 0x83 0x41 and 0x83 0x61 differ just as "A" and "a"
    // do. Folding case byte by byte would take the two sections for one and return "katakana a"
    // for both.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"USER", "headerfontsize", "12"},
        {"User", "Tel", "  03-1234  "},  // the first of two keys; quotes removed, blanks inside kept
        {"User", "Fax", ""},             // present but empty: not the default
        {"User", "Address", "<default>"},  // only the first section of a name counts
        {"区分1支給項目", "2", "時間外"},
        {"区分1支給項目", "3", "<default>"},
        {"ア", "k", "katakana a"},        // double-byte characters compare exactly
        {"ヂ", "k", "katakana di"},
        {"ヂ", "k2", "still ヂ"},   // "[‐" is no header: its "]" is half of a character
        {"orphan", "orphan", "<default>"},
        {"Missing", "k", "<default>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(u(c.section), u(c.key), none), u(c.expected)) << c.section << " " << c.key;
}

TEST_F(IniFileTest, OnePairOfEnclosingQuotesSingleOrDoubleIsDropped) {
    folder.write(QStringLiteral("Kestrow.ini"), cp932("[Q]\n"
                                                      "single='abc'\n"
                                                      "double=\"abc\"\n"
                                                      "blanks=  ' a b '  \n"
                                                      "nested=\"'abc'\"\n"
                                                      "mixed='abc\"\n"
                                                      "empty=''\n"
                                                      "one='\n"
                                                      "inside=a'b'\n"
                                                      "kanji='給与'\n"));
    // Blanks outside the quotes go first, then one matching pair: "  ' a b '  " becomes "' a b '"
    // and then " a b ". A lone quote is no pair and stays, as do quotes that do not match or do
    // not enclose the whole value.
    const std::pair<const char*, const char*> cases[] = {
        {"single", "abc"}, {"double", "abc"},   {"blanks", " a b "}, {"nested", "'abc'"}, {"mixed", "'abc\""},
        {"empty", ""},     {"one", "'"},        {"inside", "a'b'"},  {"kanji", "給与"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(ini.readString(u("Q"), u(key), QString()), u(expected)) << key;
}

TEST_F(IniFileTest, MissingFileReadsAsDefaultsAndWritingCreatesIt) {
    EXPECT_EQ(ini.readString(u("社名"), u("社名"), u("なし")), u("なし"));
    EXPECT_EQ(ini.readInteger(u("User"), u("健康保険"), 82), 82);
    ini.writeString(u("社名"), u("社名"), u("株式会社テスト"));
    // The new section starts at the first byte, with no blank line before it, and its last line is
    // ended too.
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), cp932("[社名]\r\n社名=株式会社テスト\r\n"));
}

TEST_F(IniFileTest, WritesInPlaceAtSectionEndOrAsNewSectionKeepingOtherLines) {
    folder.write(QStringLiteral("Kestrow.ini"), cp932("; top\n"
                                                      "junk line \t\n"
                                                      "\n"
                                                      "[User]\r\n"
                                                      "  Tel = 03 \r\n"
                                                      "; note\r\n"
                                                      "\r\n"
                                                      "[区分1支給項目]\n"
                                                      "2=時間外手当"));
    // The section and key are found despite their case, and the line is rewritten with the file's
    // own spelling "Tel", losing the blanks around the name and value.
    ini.writeString(u("user"), u("TEL"), u("06"));
    // A new key goes after the section's last line that is not blank, here the comment, so the
    // blank line still separates the sections.
    ini.writeInteger(u("USER"), u("健康保険"), 85);
    // The file's last line has no line ending; it must get one before the new key, or both would
    // run together.
    ini.writeString(u("区分1支給項目"), u("3"), u("家族手当"));
    // A missing section is appended at the end; the next call must find it there and not add a
    // second [Font].
    ini.writeBool(u("Font"), u("Bold"), true);
    ini.writeBool(u("Font"), u("Italic"), false);
    // Every line now ends in CR LF, but the blank and tab after "junk line" survive: untouched
    // lines keep their content.
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), cp932("; top\r\n"
                                                                "junk line \t\r\n"
                                                                "\r\n"
                                                                "[User]\r\n"
                                                                "Tel=06\r\n"
                                                                "; note\r\n"
                                                                "健康保険=85\r\n"
                                                                "\r\n"
                                                                "[区分1支給項目]\r\n"
                                                                "2=時間外手当\r\n"
                                                                "3=家族手当\r\n"
                                                                "[Font]\r\n"
                                                                "Bold=1\r\n"
                                                                "Italic=0\r\n"));
}

TEST_F(IniFileTest, LineBreaksInValuesBecomeBlanks) {
    // CR and LF each become one blank, so a CR LF pair leaves two. A raw break would let the rest
    // of the value be read as a line of its own.
    ini.writeString(u("Footer"), u("Footer"), u("一行目\r\n二行目\n三\r"));
    ini.writeString(u("Footer"), u("Next"), u("x"));
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), cp932("[Footer]\r\nFooter=一行目  二行目 三 \r\nNext=x\r\n"));
    // The final CR was stored as a trailing blank, which the trimming on reading takes off.
    EXPECT_EQ(ini.readString(u("Footer"), u("Footer"), QString()), u("一行目  二行目 三"));
}

TEST_F(IniFileTest, ValuesAreReadUpTo1023Bytes) {
    const QString ascii(1023, QLatin1Char('a'));
    const QString halfCut = QString(1022, QLatin1Char('b')) + u("あい");  // byte 1023 is half of "あ"
    ini.writeString(u("S"), u("long"), ascii + u("xyz"));
    ini.writeString(u("S"), u("cut"), halfCut);
    EXPECT_EQ(ini.readString(u("S"), u("long"), QString()), ascii);
    // The byte form keeps the lone first half of "あ" (1022 + 1 bytes), while the text form below
    // drops it and ends at 1022 characters.
    EXPECT_EQ(ini.readBytes(u("S"), u("cut"))->size(), 1023);
    EXPECT_EQ(ini.readString(u("S"), u("cut"), QString()), QString(1022, QLatin1Char('b')));
    // The limit belongs to reading alone: the write keeps all 1026 bytes, 1022 plus two characters
    // of two bytes.
    EXPECT_TRUE(folder.read(QStringLiteral("Kestrow.ini")).contains(Codec::encode(halfCut)));  // stored whole
}

TEST(IniInteger, DecimalAndHexTextsOrNothing) {
    struct Case {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},          {" -5 ", -5},       {"+7", 7},
        {"0x1F", 31},        {"0XfF", 255},      {"0xFFFFFFFF", -1},
        {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
        {"12abc", {}},       {"abc", {}},        {"", {}},
        {"0x", {}},          {"0x1G", {}},       {"0x123456789", {}},
        {"2147483648", {}},  {"1.5", {}},        {"-", {}},
    };
    // The whole text must be a number, so "12abc" gives nothing rather than 12. Hex may fill all
    // 32 bits, hence 0xFFFFFFFF is -1, but 0x123456789 needs 33 and is refused; decimal must fit a
    // signed int.
    for (const Case& c : cases) EXPECT_EQ(IniFile::parseInteger(c.text), c.value) << c.text;
}

TEST_F(IniFileTest, IntegersAndBooleansThroughTheFile) {
    folder.write(QStringLiteral("Kestrow.ini"),
                 "[Husen]\nColor=0xFFFF00\nBad=12abc\nOn=2\nMinus=-1\nOff=0\nWord=yes\n");
    EXPECT_EQ(ini.readInteger(u("husen"), u("color"), 0), 0xFFFF00);
    EXPECT_EQ(ini.readInteger(u("Husen"), u("Bad"), 7), 7);
    // Two equal results mean that the file decided, with any nonzero number true; two different
    // ones mean that the default did, as for "yes" and for a missing key.
    struct Case {
        const char* key;
        bool ifDefaultTrue;
        bool ifDefaultFalse;
    } cases[] = {{"On", true, true},    {"Minus", true, true},  {"Off", false, false},
                 {"Word", true, false}, {"Missing", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ini.readBool(u("Husen"), u(c.key), true), c.ifDefaultTrue) << c.key;
        EXPECT_EQ(ini.readBool(u("Husen"), u(c.key), false), c.ifDefaultFalse) << c.key;
    }
    ini.writeBool(u("Husen"), u("Word"), true);
    ini.writeBool(u("Husen"), u("On"), false);
    // Once written, the value must win over either default.
    for (bool def : {true, false}) {
        EXPECT_TRUE(ini.readBool(u("Husen"), u("Word"), def));
        EXPECT_FALSE(ini.readBool(u("Husen"), u("On"), def));
    }
}

TEST_F(IniFileTest, NamesTheFileCouldNotHoldAreRefused) {
    folder.write(QStringLiteral("Kestrow.ini"), "[a]\r\nb=1\r\n");
    // Each would be read back as something else: "a]b" ends its header early, "k=v" splits at the
    // wrong place, ";k" turns into a comment, and " a" would lose its blank.
    const std::pair<const char*, const char*> bad[] = {
        {"a]b", "k"}, {"a\nb", "k"}, {"", "k"}, {" a", "k"},
        {"a", "k=v"}, {"a", "k\r"}, {"a", "[k]"}, {"a", ";k"}, {"a", ""},
    };
    for (const auto& [section, key] : bad) {
        EXPECT_THROW(ini.writeString(u(section), u(key), u("v")), KestrowError) << section << "/" << key;
        EXPECT_THROW(ini.readString(u(section), u(key), QString()), KestrowError) << section << "/" << key;
    }
    // A refused name must be caught before anything reaches the disk.
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), QByteArray("[a]\r\nb=1\r\n"));
}

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesTheOldFileWhole) {
    const QByteArray old = "[User]\r\nTel=03\r\n";
    folder.write(QStringLiteral("Kestrow.ini"), old);
    // Old and new content are both 16 bytes, so a limit of 8 stops the write midway.
    FullDisk full(old.size() / 2);  // the new file cannot be written whole
    try {
        ini.writeString(u("User"), u("Tel"), u("06"));
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_TRUE(e.message().endsWith(u(" に書き込めません"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u("Kestrow.ini")));
    }
    EXPECT_EQ(folder.read(QStringLiteral("Kestrow.ini")), old);
    // No partly written temporary may remain beside the old file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kestrow.ini")});
}

// The file is looked at in place: reading and writing a key of a large file of short lines needs
// a few times the file's size however many lines it has; a copy of every line would take many
// times more.
TEST_F(IniFileTest, ALargeFileOfShortLinesIsReadAndWrittenInLittleMemory) {
#ifdef KESTROW_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's own bookkeeping hides the memory that the read takes";
#endif
    QByteArray content;
    // A section adds 1000 bytes of keys and a short header, so stopping 1024 bytes below the
    // maximum leaves room for one more; the assertion below checks that [Last] still fits.
    for (int section = 0; content.size() < FileUtil::MaxIniFileBytes - 1024; ++section) {
        content += "[s" + QByteArray::number(section) + "]\r\n";
        for (int i = 0; i < 200; ++i) content += "k=v\r\n";
    }
    content += "[Last]\r\nTel=03\r\n";
    ASSERT_LE(content.size(), FileUtil::MaxIniFileBytes);
    folder.write(QStringLiteral("Kestrow.ini"), content);
    // Measured after content is built, so the budget covers just what the reads and writes add.
    const qint64 inUse = dataInUse();
    ASSERT_GT(inUse, 0);
    // Runs in a child process whose memory is bounded; exits 0 when every read and write went well.
    const auto readAndWriteWithin = [&](qint64 budget) {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(inUse + budget);
        // The exit codes tell failures apart: 4 for a limit that could not be set, 2 for a wrong
        // value, 3 for an exception such as a failed allocation. _Exit skips the destructors of
        // objects the child shares by copy with the test.
        if (::setrlimit(RLIMIT_DATA, &limit) != 0) std::_Exit(4);
        try {
            // [Last] stands at the end, so the search has to pass all the short lines.
            bool ok = ini.readString(u("last"), u("TEL"), QString()) == u("03");
            ini.writeString(u("Last"), u("Fax"), u("06"));
            ok = ok && ini.readString(u("Last"), u("Fax"), QString()) == u("06");
            // [s0] holds 200 keys named k; the write must change the first, the one that reading
            // returns.
            ini.writeString(u("s0"), u("k"), u("w"));
            ok = ok && ini.readString(u("s0"), u("k"), QString()) == u("w");
            std::_Exit(ok ? 0 : 2);
        } catch (...) {
            std::_Exit(3);
        }
    };
    EXPECT_EXIT(readAndWriteWithin(6 * content.size()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
