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
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  libjs-leaflet pulseaudio xvfb xauth openbox fonts-dejavu-core
  gpsbabel libxml2-utils locales clang-format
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
    # The display-free tests run a second time in a locale with its own digits and a time zone
    # with daylight saving: no test may depend on the machine's locale or zone.
    second_locale=ar_EG.UTF-8
    if ! locale -a 2>/dev/null | grep -qix 'ar_EG\.utf-\?8'; then
      sudo=""
      [ "$(id -u)" -eq 0 ] || sudo="sudo"
      $sudo localedef -i ar_EG -c -f UTF-8 "$second_locale" >/dev/null 2>&1 || true
    fi
    status=0
    summary=""
    # One ctest pass; the first failing pass's summary is the one repeated last.
    pass() {
      local name=$1; shift
      local log="$XDG_RUNTIME_DIR/ctest-$name.log" result=0
      ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@" 2>&1 | tee "$log" || result=$?
      if [ -z "$summary" ] || { [ "$status" -eq 0 ] && [ "$result" -ne 0 ]; }; then
        summary=$(grep -E 'tests passed|No tests were found' "$log" | tail -n 1 || true)
      fi
      [ "$status" -ne 0 ] || status=$result
    }
    # Every test once; a test that fails now and then is a fault to find, never one to repeat.
    pass all --test-dir build
    echo "Display-free tests again under LC_ALL=$second_locale TZ=Europe/Berlin:"
    LC_ALL="$second_locale" TZ=Europe/Berlin pass locale --test-dir build -L '^(core|fuzz)$'
    # The display-free tests and the fuzz seeds once more in a build with AddressSanitizer and
    # UndefinedBehaviorSanitizer: a read past a buffer fails there even where it goes unseen here.
    echo "Display-free tests again with AddressSanitizer and UndefinedBehaviorSanitizer:"
    if [ ! -f build-sanitize/build.ninja ]; then
      cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZE=ON >/dev/null
    fi
    if cmake --build build-sanitize --target korvane_core_checks; then
      ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        pass sanitize --test-dir build-sanitize -L '^(core|fuzz)$'
    else
      [ "$status" -ne 0 ] || { status=1; summary="The sanitizer build failed."; }
    fi
    # ctest ends with its timing line; the summary comes last.
    echo "$summary"
    exit "$status"
    ;;
  *)
    echo "usage: $0 run [FOLDER] | test" >&2; exit 2 ;;
esac
