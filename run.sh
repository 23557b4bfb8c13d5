#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program from the program folder.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
kestrow_install_packages
cmake --preset default >/dev/null
cmake --build --preset default --target Kestrow
cd build/default/program
exec ./Kestrow "$@"
