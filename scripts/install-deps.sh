#!/usr/bin/env bash
# Installs every Debian package the build, the run and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config git
  qtbase5-dev qtbase5-dev-tools qttools5-dev-tools qttranslations5-l10n
  qtdeclarative5-dev qtdeclarative5-dev-tools qtquickcontrols2-5-dev
  libqt5svg5 libqt5svg5-dev libqt5sql5-sqlite libsqlite3-dev
  qml-module-qtquick2 qml-module-qtquick-controls2 qml-module-qtquick-window2
  qml-module-qtquick-layouts qml-module-qtgraphicaleffects qml-module-qttest
  qml-module-qtqml-models2 qml-module-qtquick-templates2
  libspdlog-dev libfmt-dev libconcurrentqueue-dev libdw-dev libbenchmark-dev libmimalloc-dev
  python3 python3-dev python3-pytest python3-markdown
  shiboken2 libshiboken2-dev libpyside2-dev
  python3-pyside2.qtcore python3-pyside2.qtgui python3-pyside2.qtwidgets python3-pyside2.qtsql
  libxcb1-dev xvfb xauth x11-utils xdotool openbox fluxbox imagemagick fonts-noto-cjk fonts-wqy-microhei
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
