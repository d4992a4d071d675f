#!/usr/bin/env bash
# Installs everything Corvanta needs to build, run and test on Debian 12.
# Idempotent: packages already present are left alone. Needs root or sudo.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git ccache mold
  clang-14 libclang-rt-14-dev clang-format clang-tidy
  # Qt 6 and friends
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-websockets-dev qt6-multimedia-dev qt6-5compat-dev qt6-sensors-dev qt6-tools-dev
  qcoro-qt6-dev libsodium-dev libqrencode-dev libzxing-dev libgl-dev
  # QML run-time modules (separate packages that do not pull each other in)
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qtqml qml6-module-qtqml-models
  qml6-module-qtqml-workerscript qml6-module-qt-labs-folderlistmodel
  qml6-module-qt5compat-graphicaleffects qml6-module-qtmultimedia qml6-module-qttest
  qml6-module-qtsensors qt6-qpa-plugins
  # rendering, virtual display, fonts, sound tools
  libgl1-mesa-dri xvfb xauth fonts-material-design-icons-iconfont fonts-noto-color-emoji sox
  # idle measurements: a window manager to minimise under, and a way to ask it to
  openbox xdotool
  # the Linux desktop: XTest input, xcb-shm and RandR capture with DAMAGE and the XFIXES pointer,
  # libjpeg-turbo, and xdg-open; the tests change the layout and the monitors with setxkbmap and xrandr
  libx11-dev libxtst-dev libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-damage0-dev libxcb-xfixes0-dev
  libturbojpeg0-dev xdg-utils x11-xkb-utils x11-xserver-utils
  # Wayland desktops: the screen-cast portal's PipeWire stream; the tests run a headless GNOME session
  # (mutter, PipeWire with its session manager, the portals) to answer the portal for real
  libpipewire-0.3-dev pipewire pipewire-bin wireplumber mutter xdg-desktop-portal xdg-desktop-portal-gnome
  # tests and benchmarks (a private session bus for the media-player tests)
  libgtest-dev libbenchmark-dev iproute2 util-linux curl dbus-daemon
  # an independent browser that shows the screen stream in the tests, and an independent QR reader
  # with a screen grabber: the web page's test opens the address read off the companion's window
  chromium zbar-tools imagemagick
  # the Debian package and its checks
  dpkg-dev lintian appstream desktop-file-utils
  # cross syntax check of the Windows sources
  g++-mingw-w64-x86-64-posix
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node.js with npm runs the independent protocol peer in the tests. Machines that already have a
# Node.js of their own keep it (Debian's npm package conflicts with such installs).
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi

# The Node packages of the independent protocol peer (tests/peer), exactly as its lock file has them,
# whenever any of them is missing or at another version.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! node "$root/tests/peer/check_packages.mjs"; then
  (cd "$root/tests/peer" && npm ci --no-audit --no-fund)
fi
# The same for the phone's web page (web/): its bundler, libsodium and the browser test's driver.
if ! node "$root/web/check_packages.mjs"; then
  (cd "$root/web" && npm ci --no-audit --no-fund)
fi
