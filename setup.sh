#!/usr/bin/env bash
# Korvane set-up on Debian 12: installs the Debian packages that are missing, configures and
# builds, then either starts the program or runs the whole test suite.
#   ./setup.sh run [FOLDER]   build and start Korvane (optionally loading a folder of videos)
#   ./setup.sh test           build and run every test
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
shift || true

packages=(
  cmake ninja-build ccache g++ pkg-config
  qtbase5-dev qtmultimedia5-dev libqt5multimedia5-plugins
  qtwebengine5-dev libqt5webchannel5-dev qttools5-dev qttools5-dev-tools
  qtkeychain-qt5-dev libgeographiclib-dev proj-data
  ffmpeg libexiv2-dev exiv2 libimage-exiftool-perl
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  libjs-leaflet pulseaudio xvfb xauth openbox fonts-dejavu-core
  gpsbabel libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing ${#missing[@]} Debian packages..."
  log=$(mktemp)
  if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq \
         --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"; rm -f "$log"; echo "Package installation failed." >&2; exit 1
  fi
  rm -f "$log"
fi

if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build

case "$mode" in
  run)
    args=()
    [ $# -gt 0 ] && args+=("--input=$(realpath "$1")")
    exec build/bin/korvane "${args[@]}"
    ;;
  test)
    export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QT_QUICK_BACKEND=software
    XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load=module-null-sink \
      --load=module-native-protocol-unix >/dev/null 2>&1 || true
    trap 'pulseaudio --kill >/dev/null 2>&1 || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
    log="$XDG_RUNTIME_DIR/ctest.log"
    status=0
    ctest --test-dir build --output-on-failure --no-tests=error -j"$(nproc)" \
      2>&1 | tee "$log" || status=$?
    # ctest ends with its timing line; repeat the summary so that it is the last line.
    grep -E 'tests passed|No tests were found' "$log" | tail -n 1 || true
    exit "$status"
    ;;
  *)
    echo "usage: $0 run [FOLDER] | test" >&2; exit 2 ;;
esac
