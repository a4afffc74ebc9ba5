#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows (mingw-w64, POSIX threads) from Debian's qt6-base source
# package, once, into a cache folder outside the checkout, and prints the folder Qt was installed
# in. The folder's name holds the Qt version and a digest of the options, the compiler and the
# toolchain file, so a change to any of them builds a new one beside the old.
#
#   tools/windows-qt.sh            # builds when needed; the last line of stdout is the Qt prefix
#
# The cache lives in $TICKWRIGHT_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/tickwright). The
# source comes from Debian's archive ($TICKWRIGHT_DEBIAN_MIRROR, default deb.debian.org) through
# apt-get source with a deb-src list of its own, in a scratch folder: the system's apt
# configuration is left as it is. The host's Qt tools (moc, rcc,
# uic) do the host side of the build, so the host's Qt must be the same version.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)

QT_VERSION=6.4.2
SUITE=${TICKWRIGHT_QT_SUITE:-bookworm}
MIRROR=${TICKWRIGHT_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# What the window program and its widget tests use: Core, Gui, Widgets and Test. Everything else
# is left out to keep the build short. The tablet events need wintab headers the source lacks;
# OpenGL and Direct2D stay on, since the Windows platform plugin and its DirectWrite font
# database do not build without them in this version. The third-party libraries are Qt's own
# copies: mingw-w64 has none of them.
QT_OPTIONS=(
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DFEATURE_opengl=ON -DFEATURE_direct2d=ON
  -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
)

# The Qt for the host, whose tools the cross build runs.
host_version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' \
  /usr/lib/x86_64-linux-gnu/cmake/Qt6/Qt6ConfigVersionImpl.cmake 2>/dev/null ||
  true)
if [ -n "$host_version" ] && [ "$host_version" != "$QT_VERSION" ]; then
  echo "tickwright: the host's Qt is $host_version; the Windows build needs its tools at $QT_VERSION" >&2
  exit 1
fi

cxx=$(command -v x86_64-w64-mingw32-g++-posix)
key=$( {
  printf '%s\n' "$QT_VERSION" "$SUITE" "${QT_OPTIONS[@]}"
  "$cxx" --version | head -n 1
  # The toolchain file without its comments: a reworded comment builds no new Qt.
  grep -v '^[[:space:]]*#' cmake/mingw-w64-x86_64.cmake
} | sha256sum | cut -c 1-12)
cache=${TICKWRIGHT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tickwright}
prefix=$cache/qt-$QT_VERSION-mingw-posix-static-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
# One build at a time in the cache; a second run waits for it and then finds its Qt.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-qt-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/lists/partial"
start=$(date +%s)

# The source package, through a list of its own. apt checks the files against the archive's
# signed index.
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $MIRROR $SUITE main" \
  >"$work/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/none"
  -o "Dir::State::Lists=$work/lists" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
echo "tickwright: fetching the source of Qt $QT_VERSION (qt6-base) from Debian $SUITE" >&2
apt-get "${apt_options[@]}" -qq update >&2
(cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only qt6-base >&2)
dsc=$(ls "$work"/qt6-base_"$QT_VERSION"[+-]*.dsc 2>/dev/null || true)
if [ -z "$dsc" ]; then
  echo "tickwright: Debian $SUITE's qt6-base is not Qt $QT_VERSION:" "$work"/*.dsc >&2
  exit 1
fi
dpkg-source --no-check -x "$dsc" "$work/src" >"$work/unpack.log" 2>&1 || {
  cat "$work/unpack.log" >&2
  exit 1
}

echo "tickwright: building Qt $QT_VERSION for Windows into $prefix ($jobs jobs)" >&2
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${QT_OPTIONS[@]}" >"$work/configure.log" 2>&1 ||
  {
    tail -n 40 "$work/configure.log" >&2
    exit 1
  }
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" || {
  tail -n 40 "$work/build.log" >&2
  exit 1
}
cmake --install "$work/build" >/dev/null
# Debian's record of the source's copyrights and licences (Qt's and those of its third-party
# code), for the notices of what links this Qt.
install -D -m 644 "$work/src/debian/copyright" "$prefix/share/doc/qt6-base/copyright"
touch "$prefix/.complete"
rm -rf "$work"
echo "tickwright: Qt for Windows built in $(($(date +%s) - start)) s" >&2
echo "$prefix"
