# Shared by run.sh and test.sh: installs the Debian packages the build needs.
KESTROW_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libsodium-dev fonts-noto-cjk fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n mscompress poppler-utils"

kestrow_install_packages() {
    local missing=""
    for p in $KESTROW_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run as root:"
        echo "  apt-get install -y$missing"
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
}
