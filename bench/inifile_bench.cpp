#include "FileUtil.h"
#include "IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kestrow;

namespace {

// A settings file of about `bytes` bytes made of short lines in sections of 200 keys, with the
// section that the benchmarks use at its end.
QByteArray LargeIni(qint64 bytes) {
    QByteArray out;
    out.reserve(bytes + 64);
    for (int section = 0; out.size() < bytes - 64; ++section) {
        out += "[s" + QByteArray::number(section) + "]\r\n";
        for (int i = 0; i < 200 && out.size() < bytes - 64; ++i) out += "k" + QByteArray::number(i) + "=v\r\n";
    }
    out += "[User]\r\nTel=03-1234-5678\r\n";
    return out;
}

// A temporary folder holding the large file.
struct LargeIniFile {
    explicit LargeIniFile(qint64 bytes) : content(LargeIni(bytes)) {
        QFile f(dir.filePath(QStringLiteral("Kestrow.ini")));
        ok = f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }
    IniFile ini() const { return IniFile(dir.filePath(QStringLiteral("Kestrow.ini"))); }

    QTemporaryDir dir;
    QByteArray content;
    bool ok = false;
};

// Reading the last key of the file: the whole file is searched.
void BM_ReadLastKeyOfLargeIni(benchmark::State& state) {
    const LargeIniFile file(state.range(0));
    if (!file.ok) return state.SkipWithError("cannot write the input");
    const IniFile ini = file.ini();
    for (auto _ : state) benchmark::DoNotOptimize(ini.readString(QStringLiteral("User"), QStringLiteral("Tel"), QString()));
    state.SetBytesProcessed(state.iterations() * file.content.size());
}
BENCHMARK(BM_ReadLastKeyOfLargeIni)->Arg(64 * 1024)->Arg(FileUtil::MaxIniFileBytes)->Unit(benchmark::kMillisecond);

// Replacing the last key in place: the file is read, searched and written back whole.
void BM_WriteLastKeyOfLargeIni(benchmark::State& state) {
    const LargeIniFile file(state.range(0));
    if (!file.ok) return state.SkipWithError("cannot write the input");
    const IniFile ini = file.ini();
    int n = 0;
    for (auto _ : state) ini.writeInteger(QStringLiteral("User"), QStringLiteral("Tel"), ++n);
    state.SetBytesProcessed(state.iterations() * file.content.size());
}
BENCHMARK(BM_WriteLastKeyOfLargeIni)->Arg(64 * 1024)->Arg(FileUtil::MaxIniFileBytes)->Unit(benchmark::kMillisecond);

}  // namespace
