// Builds the shipped tables Tax1.Dat, Tax2.Dat and Insurance.Dat from the readable sources.
#include "FileUtil.h"
#include "ShippedTables.h"

#include <QString>
#include <cstdio>

using namespace kestrow;

int main(int argc, char** argv) {
    // The program name counts as one argument, so two directories make 3. Exit code 2 means wrong
    // usage, 1 a failed build.
    if (argc != 3) {
        std::fprintf(stderr, "usage: mktables DATA_DIR PROGRAM_DIR\n");
        return 2;
    }
    try {
        ShippedTables::buildAll(FileUtil::withSlash(QString::fromLocal8Bit(argv[1])),
                                FileUtil::withSlash(QString::fromLocal8Bit(argv[2])));
    } catch (const KestrowError& e) {
        // The temporary byte array lives until fprintf returns, so its pointer stays valid.
        std::fprintf(stderr, "mktables: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
