#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer configurations and runs every test
# headless. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
kestrow_install_packages
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
status=0
for preset in default asan; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    ctest --preset "$preset" || status=1
done
exit $status
