#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build, start the program
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh build  install what is missing and build only
# Extra arguments after "test" go to ctest (for example: ./build.sh test -R HijriDate).
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
build_dir=${BUILD_DIR:-$root/build}
vazirmatn_version=33.0.3

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev qt6-translations-l10n qt6-serialport-dev qt6-charts-dev
  libqt6opengl6-dev  # the charts module's CMake files need it, and its Debian package does not say so
  postgresql
  libsqlite3-dev libsodium-dev libxlsxwriter-dev zlib1g-dev libssl-dev
  openssl python3 python3-jwcrypto  # the tests' stand-in of the tax office's system
  fonts-materialdesignicons-webfont
  npm
  xvfb xauth x11-apps imagemagick poppler-utils unzip
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # npm may already be present outside Debian's packages (for example from NodeSource).
  if command -v npm >/dev/null 2>&1; then
    local keep=()
    for p in "${missing[@]}"; do [ "$p" = npm ] || keep+=("$p"); done
    missing=("${keep[@]}")
    [ ${#missing[@]} -eq 0 ] && return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

fetch_fonts() {
  local dir=$root/third_party/vazirmatn-$vazirmatn_version
  [ -f "$dir/Vazirmatn-Regular.ttf" ] && [ -f "$dir/Vazirmatn-Bold.ttf" ] && return 0
  local tmp
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent "vazirmatn@$vazirmatn_version" >/dev/null)
  tar -xzf "$tmp/vazirmatn-$vazirmatn_version.tgz" -C "$tmp"
  mkdir -p "$dir"
  cp "$tmp/package/fonts/ttf/Vazirmatn-Regular.ttf" "$tmp/package/fonts/ttf/Vazirmatn-Bold.ttf" \
     "$tmp/package/OFL.txt" "$dir/"
  rm -rf "$tmp"
}

build() {
  # Paths relative to the checkout, so another clone of the project hits the same compiler cache.
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
  if [ ! -f "$build_dir/build.ninja" ]; then
    local launcher=()
    # A compiler cache, where the machine has one, makes rebuilds in other checkouts quick.
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
      -DVAZIRMATN_DIR="$root/third_party/vazirmatn-$vazirmatn_version"
  fi
  cmake --build "$build_dir"
}

cmd=${1:-run}
[ $# -gt 0 ] && shift
install_packages
fetch_fonts
build
case "$cmd" in
  run)   exec "$build_dir/KalvorSandInvoice" ;;
  test)  cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 "$@" ;;
  build) ;;
  *) echo "usage: $0 run|test|build" >&2; exit 2 ;;
esac
