/*
 * Checks the conversion between the 6-byte real format and long double in both directions, then
 * its rounding and its limits. Values too large throw, while values too small become zero without
 * an error.
 */
#include "Errors.h"
#include "Real6.h"

#include <gtest/gtest.h>

using namespace kestrow;

// fromHex skips characters that are not hex digits, so the blank in a case's text does no harm.
static QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

TEST(Real6, KnownImagesReadAndWriteBitForBit) {
    struct Case {
        const char* bytes;
        long double value;
    } cases[] = {
        {"94000000 0B10", 590000.0L},
        {"000000000000", 0.0L},
        {"810000000000", 1.0L},
        {"810000000080", -1.0L},
        {"800000000000", 0.5L},
        {"820000000040", 3.0L},
    };
    for (const auto& c : cases) {
        const QByteArray image = hex(c.bytes);
        EXPECT_EQ(Real6::fromBytes(image).value(), c.value) << c.bytes;
        EXPECT_EQ(Real6::fromDouble(c.value).toByteArray(), image) << c.bytes;
    }
}

TEST(Real6, StoringRoundsToNearestTiesToEven) {
    // 39 fraction bits: at 2^40 the spacing of the format is 2.
    const long double big = 1099511627776.0L;  // 2^40
    EXPECT_EQ(Real6::fromDouble(big + 1).value(), big);      // tie, to even (down)
    EXPECT_EQ(Real6::fromDouble(big + 3).value(), big + 4);  // tie, to even (up)
    EXPECT_EQ(Real6::fromDouble(big + 2.5L).value(), big + 2);
    // 0.1 is not exact; the stored value is the nearest 6-byte real.
    const long double stored = Real6::fromDouble(0.1L).value();
    EXPECT_NEAR(static_cast<double>(stored), 0.1, 1e-12);
    // Storing a value that already fits the format must not change it, or repeated saves would
    // drift.
    EXPECT_EQ(Real6::fromDouble(stored).value(), stored);
}

TEST(Real6, RangeLimits) {
    EXPECT_THROW(Real6::fromDouble(1e40L), ConversionError);
    EXPECT_EQ(Real6::fromDouble(1e-45L).value(), 0.0L);
    // -2.75 is a sum of powers of two, so it must come back exactly.
    EXPECT_EQ(Real6::fromDouble(-2.75L).value(), -2.75L);
}
