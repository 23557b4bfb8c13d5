/*
 * Times FormatThousands and ParseAmount over the same fixed set of 4000 amounts. The parser is fed
 * text that FormatThousands made beforehand, outside the timed loop, so its figure holds parsing
 * alone.
 */
#include "CsvExport.h"
#include "EmployeeLookup.h"
#include "Settings.h"
#include "TextFormats.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

using namespace kestrow;

namespace {

// A few thousand amounts spread over the whole range, positive and negative.
std::vector<int32_t> amounts() {
    std::vector<int32_t> values;
    uint32_t x = 12345;
    for (int k = 0; k < 4000; ++k) {
        x = x * 1103515245u + 12345u;
        // The remainder is at most 2147483646, so negating it cannot overflow; the shift of 0 to
        // 30 bits then gives everything from ten-digit numbers down to 0 and 1.
        const int32_t magnitude = static_cast<int32_t>(x % 2147483647u) >> (k % 31);
        values.push_back(k % 3 == 0 ? -magnitude : magnitude);
    }
    return values;
}

void BM_FormatThousands(benchmark::State& state) {
    const std::vector<int32_t> values = amounts();
    for (auto _ : state)
        for (int32_t v : values) benchmark::DoNotOptimize(FormatThousands(v));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatThousands);

void BM_ParseAmount(benchmark::State& state) {
    QStringList texts;
    for (int32_t v : amounts()) texts.append(FormatThousands(v));
    for (auto _ : state)
        for (const QString& t : texts) benchmark::DoNotOptimize(ParseAmount(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ParseAmount);

}  // namespace
