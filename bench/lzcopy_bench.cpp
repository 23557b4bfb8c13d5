/*
 * Writes about 1 MB of repetitive record-like data to a temporary folder, has the external program
 * mscompress pack it once, then times LzCopyFile() on the packed file. Where mscompress is missing
 * or fails, the benchmark reports an error in place of a time.
 */
#include "LzCopy.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

using namespace kestrow;

namespace {

// About 1 MB of payroll-like records: repeated texts with varying amounts.
QByteArray RecordLikeBytes() {
    std::mt19937 rng(7);
    QByteArray out;
    while (out.size() < 1024 * 1024) {
        out += QByteArrayLiteral("001 山田太郎      基本給 ");
        // About three bytes in four are zero, the rest random; the fixed seed gives the same bytes
        // on every run.
        for (int i = 0; i < 24; ++i) out += char(rng() % 4 == 0 ? rng() : 0);
    }
    return out;
}

void BM_ExpandCompressedFile(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("mscompress")).isEmpty()) {
        state.SkipWithError("mscompress is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("data.bin"));
    QFile f(plain);
    if (!f.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the input");
    const QByteArray content = RecordLikeBytes();
    f.write(content);
    // Closing flushes the buffered bytes, which mscompress must find on disk.
    f.close();
    if (QProcess::execute(QStringLiteral("mscompress"), {plain}) != 0)
        return state.SkipWithError("mscompress failed");
    const QString packed = plain + QLatin1Char('_');
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    for (auto _ : state) {
        if (!LzCopyFile(packed, out)) return state.SkipWithError("copy failed");
    }
    // The rate counts expanded bytes, not packed ones.
    state.SetBytesProcessed(state.iterations() * content.size());
}
BENCHMARK(BM_ExpandCompressedFile)->Unit(benchmark::kMillisecond);

}  // namespace
