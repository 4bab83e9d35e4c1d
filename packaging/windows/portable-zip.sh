#!/bin/sh
# SPDX-License-Identifier: MIT
# The portable Windows game: one zip holding kesmora.exe, OpenAL32.dll, the
# data, and the licences of the game and of every library inside it. Run
# from its own folder (as a double click does), the game keeps the
# player's progress and settings there.
#   packaging/windows/portable-zip.sh BUILD-WINDOWS DATA-FOLDER DEPENDENCY-PREFIX OUT.zip
set -eu
if [ $# -ne 4 ]; then
  echo "usage: $0 BUILD-WINDOWS DATA-FOLDER DEPENDENCY-PREFIX OUT.zip" >&2
  exit 2
fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd) data=$(cd "$2" && pwd) prefix=$(cd "$3" && pwd)
out=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
game=$stage/Kesmora
mkdir -p "$game/licenses"
cp "$build/kesmora.exe" "$build/OpenAL32.dll" "$game/"
# The data as the game reads it, without what a run left there.
(cd "$data" && tar cf - --exclude=data.txt --exclude=settings.txt --exclude=kesmora.lock .) | (cd "$game" && tar xf -)
cp "$source_dir/LICENSE" "$game/LICENSE.txt"
cp "$source_dir/THIRD-PARTY-NOTICES" "$game/THIRD-PARTY-NOTICES.txt"
for library in "$prefix"/share/licenses/*; do
  mkdir -p "$game/licenses/$(basename "$library")"
  for file in "$library"/*; do
    name=$(basename "$file")
    case $name in *.txt) ;; *) name=$name.txt ;; esac
    cp "$file" "$game/licenses/$(basename "$library")/$name"
  done
done
rm -f "$out"
(cd "$stage" && zip -qr -X "$out" Kesmora)
echo "portable-zip: $out ($(stat -c %s "$out") bytes)"
