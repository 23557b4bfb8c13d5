#include "FullDisk.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace kestrow {

FullDisk::FullDisk(rlim_t bytes) {
    // Without this the write past the limit ends the process instead of failing.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::fputs("FullDisk: cannot limit the file size\n", stderr);
        std::abort();
    }
}

FullDisk::~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
}

}  // namespace kestrow
