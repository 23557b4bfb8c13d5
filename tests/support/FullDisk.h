#pragma once
// A disk that is full for this process while one lives: no file grows past `bytes` (the file-size
// limit of the process, which holds for root as well). A write past it fails as on a full disk.
#include <sys/resource.h>

namespace kestrow {

class FullDisk {
public:
    explicit FullDisk(rlim_t bytes);
    ~FullDisk();  // lifts the limit again
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

}  // namespace kestrow
