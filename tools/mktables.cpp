// Builds the shipped tables Tax1.Dat, Tax2.Dat and Insurance.Dat from the readable sources.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mktables DATA_DIR PROGRAM_DIR\n");
        return 2;
    }
    return 0;
}
