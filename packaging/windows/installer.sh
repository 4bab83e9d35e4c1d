#!/bin/sh
# SPDX-License-Identifier: MIT
# The portable zip and the NSIS installer, both from one build.
#   packaging/windows/installer.sh BUILD-WINDOWS DATA-FOLDER DEPENDENCY-PREFIX OUT-FOLDER
set -eu
if [ $# -ne 4 ]; then
  echo "usage: $0 BUILD-WINDOWS DATA-FOLDER DEPENDENCY-PREFIX OUT-FOLDER" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$4"
out=$(cd "$4" && pwd)
"$here/portable-zip.sh" "$1" "$2" "$3" "$out/kesmora-windows-portable.zip"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
(cd "$stage" && unzip -q "$out/kesmora-windows-portable.zip")
version=$(sed -n 's/^project(kesmora VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
makensis -V2 -DSTAGE="$stage/Kesmora" -DOUT="$out/kesmora-setup.exe" -DVERSION="$version" \
  -DICON="$build/packaging/windows/kesmora.ico" "$here/kesmora.nsi"
echo "installer: $out/kesmora-setup.exe ($(stat -c %s "$out/kesmora-setup.exe") bytes)"
