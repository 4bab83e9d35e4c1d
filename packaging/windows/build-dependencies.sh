#!/bin/bash
# SPDX-License-Identifier: MIT
# Cross-builds the Windows game's libraries into PREFIX from Debian's own
# source packages: Allegro 4.4 (static, the core alone), libogg and libvorbis
# (static) and OpenAL Soft (OpenAL32.dll, a DLL as its LGPL asks).
#   packaging/windows/build-dependencies.sh PREFIX
# Needs scripts/setup --windows. Each library's orig tarball is fetched with
# apt-get from the machine's own Debian mirror, checked against the sha256
# in packaging/windows/dependencies, unpacked afresh, patched with
# packaging/windows/patches/NAME-*.patch and built with the toolchain file
# beside this script. A stamp per library records what it was built from; a
# second run rebuilds only what changed. PREFIX/work holds the downloads and
# build trees, PREFIX/logs each build's output and the build times.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PREFIX" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
work=$prefix/work
logs=$prefix/logs
stamps=$prefix/stamps
mkdir -p "$work/downloads" "$work/src" "$work/build" "$logs" "$stamps"
toolchain=$here/toolchain-x86_64-w64-mingw32.cmake
jobs=$(nproc)
export KESMORA_WIN_PREFIX=$prefix

fail() {
  echo "build-dependencies: $*" >&2
  exit 1
}

for tool in x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix cmake apt-get sha256sum patch; do
  command -v "$tool" > /dev/null || fail "$tool is missing: run scripts/setup --windows"
done

# The flags each library is built with, read by name in build(); part of its
# stamp, so a change here rebuilds it.
# shellcheck disable=SC2034
{
  common_flags="-DCMAKE_BUILD_TYPE=Release"
  flags_allegro="-DSHARED=OFF -DWANT_ALLEGROGL=OFF -DWANT_LOADPNG=OFF -DWANT_LOGG=OFF -DWANT_JPGALLEG=OFF
    -DWANT_EXAMPLES=OFF -DWANT_TOOLS=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF"
  flags_libogg="-DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF"
  flags_libvorbis="-DBUILD_SHARED_LIBS=OFF"
  flags_openal_soft="-DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_INSTALL_EXAMPLES=OFF
    -DALSOFT_INSTALL_UTILS=OFF -DALSOFT_STATIC_LIBGCC=ON -DALSOFT_STATIC_STDCXX=ON
    -DALSOFT_STATIC_WINPTHREAD=ON -DALSOFT_REQUIRE_WASAPI=ON -DALSOFT_REQUIRE_DSOUND=ON
    -DALSOFT_REQUIRE_WINMM=ON"
}

# --- Debian's sources through a private deb-src list -----------------------

# The mirror the machine's own apt uses for Debian, so that a CI machine
# behind a mirror or a cache reaches the same place; KESMORA_DEBIAN_MIRROR
# overrides it.
debian_mirror() {
  if [ -n "${KESMORA_DEBIAN_MIRROR:-}" ]; then
    echo "$KESMORA_DEBIAN_MIRROR"
    return
  fi
  local found=""
  # deb822 stanzas: the URIs of one whose suites include the release itself.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    found=$(awk '
      /^[[:space:]]*$/ { if (uri != "" && main) { print uri; exit } uri = ""; main = 0; next }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i ~ /^(bookworm|trixie|stable|testing)$/) main = 1 }
      END { if (uri != "" && main) print uri }' "$f" | head -n 1)
    [ -n "$found" ] && break
  done
  if [ -z "$found" ] && [ -e /etc/apt/sources.list ]; then
    found=$(awk '$1 == "deb" && $0 !~ /security/ && $0 ~ / main/ {
      for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { print $i; exit } }' /etc/apt/sources.list)
  fi
  [ -n "$found" ] || fail "no Debian mirror in the apt sources; set KESMORA_DEBIAN_MIRROR"
  echo "$found"
}

apt_dir=$work/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/deb-src.sources"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  # The downloads go into our own folder, which apt's sandbox user may not
  # be able to write.
  -o "APT::Sandbox::User=root"
)
apt_ready=""

prepare_apt() {
  [ -n "$apt_ready" ] && return
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  # Trixie for OpenAL Soft: bookworm's is no longer on the mirror.
  cat > "$apt_dir/deb-src.sources" <<EOF
Types: deb-src
URIs: $(debian_mirror)
Suites: bookworm trixie
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  echo "build-dependencies: source index from $(debian_mirror)"
  apt-get "${apt_options[@]}" update > "$logs/apt-update.log" 2>&1 ||
    { tail -n 20 "$logs/apt-update.log" >&2; fail "apt-get update of the source index failed"; }
  apt_ready=1
}

sha256_of() {
  sha256sum "$1" | cut -d ' ' -f 1
}

# Leaves the orig tarball in the downloads, its hash checked. apt-get's exit
# status is not trusted either way: it fails when a Debian diff is missing
# though the tarball came, and a mirror could serve something else.
fetch() {
  local package=$1 version=$2 tarball=$3 sha256=$4
  local file=$work/downloads/$tarball
  if [ -e "$file" ] && [ "$(sha256_of "$file")" = "$sha256" ]; then
    return
  fi
  rm -f "$file"
  prepare_apt
  local started=$SECONDS
  (cd "$work/downloads" &&
    apt-get "${apt_options[@]}" source --download-only "$package=$version") \
    > "$logs/fetch-$package.log" 2>&1 || true
  [ -e "$file" ] || { tail -n 20 "$logs/fetch-$package.log" >&2; fail "$tarball did not arrive"; }
  local got
  got=$(sha256_of "$file")
  if [ "$got" != "$sha256" ]; then
    mv "$file" "$file.rejected"
    fail "$tarball has sha256 $got, not $sha256: kept as $file.rejected"
  fi
  echo "build-dependencies: fetched $tarball ($(stat -c %s "$file") bytes, sha256 checked) in $((SECONDS - started)) s"
}

# --- building ----------------------------------------------------------------

patches_of() {
  local name=$1
  find "$here/patches" -maxdepth 1 -name "$name-*.patch" | LC_ALL=C sort
}

stamp_of() {
  local name=$1 line=$2 flags=$3 after=$4
  echo "dependency: $line"
  echo "flags: $common_flags $flags" | tr -s ' \n' ' '
  echo
  echo "toolchain: $(sha256_of "$toolchain")"
  # The compilers, the Windows headers and libraries, and the linker, by
  # their Debian versions.
  echo "compiler: $(dpkg-query -W -f '${Package} ${Version} ' g++-mingw-w64-x86-64-posix \
    mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 2> /dev/null)"
  local p
  for p in $(patches_of "$name"); do
    echo "patch: $(basename "$p") $(sha256_of "$p")"
  done
  # A library built against another is rebuilt with it.
  [ -z "$after" ] || echo "after: $after $(sha256_of "$stamps/$after")"
}

# Unpacks afresh and applies our patches; prints the source folder.
unpack() {
  local name=$1 tarball=$2
  local top
  top=$(tar -tf "$work/downloads/$tarball" | head -n 1 | cut -d / -f 1)
  [ -n "$top" ] || fail "$tarball is empty"
  rm -rf "${work:?}/src/$top"
  tar -xf "$work/downloads/$tarball" -C "$work/src"
  local p
  for p in $(patches_of "$name"); do
    # Our patches are made from the source's parent folder (a/DIR, b/DIR).
    patch -d "$work/src/$top" -p2 --batch --forward < "$p" >> "$logs/$name.log" 2>&1 ||
      fail "$(basename "$p") does not apply to $top (see $logs/$name.log)"
  done
  echo "$work/src/$top"
}

build() {
  local name=$1 after=${2:-}
  local line
  line=$(awk -v n="$name" '$1 == n' "$here/dependencies")
  [ -n "$line" ] || fail "$name is not in $here/dependencies"
  local package version tarball sha256
  read -r _ package version _ tarball sha256 <<< "$line"
  local flags_var=flags_${name//-/_}
  local flags=${!flags_var}
  local stamp=$stamps/$name
  local wanted
  wanted=$(stamp_of "$name" "$line" "$flags" "$after")
  if [ -e "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    echo "build-dependencies: $name $version is built"
    return
  fi
  rm -f "$stamp"
  fetch "$package" "$version" "$tarball" "$sha256"
  : > "$logs/$name.log"
  local source
  source=$(unpack "$name" "$tarball")
  local tree=$work/build/$name started=$SECONDS
  rm -rf "$tree"
  # shellcheck disable=SC2086  # the flags are words
  {
    MINGDIR=$prefix cmake -S "$source" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_INSTALL_PREFIX="$prefix" $common_flags $flags &&
      cmake --build "$tree" -j "$jobs" &&
      cmake --install "$tree" --strip
  } >> "$logs/$name.log" 2>&1 ||
    { tail -n 30 "$logs/$name.log" >&2; fail "$name failed to build (see $logs/$name.log)"; }
  local seconds=$((SECONDS - started))
  # The licence texts travel with the game (Allegro keeps its own in docs/).
  rm -rf "${prefix:?}/share/licenses/$name"
  mkdir -p "$prefix/share/licenses/$name"
  local where
  for where in "$source" "$source/docs/txt"; do
    [ -d "$where" ] || continue
    find "$where" -maxdepth 1 -type f \( -iname 'COPYING*' -o -iname 'LICENSE*' -o -iname 'AUTHORS*' \) \
      -exec cp {} "$prefix/share/licenses/$name/" \;
  done
  [ -n "$(ls "$prefix/share/licenses/$name")" ] || fail "$name has no licence text"
  echo "$wanted" > "$stamp"
  echo "$(date -u +%FT%TZ) $name $version built in $seconds s with $jobs jobs" | tee -a "$logs/build-times.log"
}

build allegro
build libogg
build libvorbis libogg
build openal-soft

# What the game links must be there, whatever the stamps say.
for f in lib/liballeg.a include/allegro.h include/winalleg.h lib/libogg.a lib/libvorbis.a \
  lib/libvorbisfile.a include/vorbis/vorbisfile.h bin/OpenAL32.dll lib/libOpenAL32.dll.a \
  include/AL/alc.h; do
  [ -e "$prefix/$f" ] || fail "$prefix/$f is missing after the build"
done
echo "build-dependencies: $prefix is ready"
