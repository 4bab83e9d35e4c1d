#!/bin/sh
# SPDX-License-Identifier: MIT
# Joins square PNG icons into one Windows icon file, each kept as a PNG
# (which Windows reads in icons since Vista).
#   packaging/windows/make-icon.sh OUT.ico SIZE=FILE.png...
set -eu
out=$1
shift
le16() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
{
  le16 0; le16 1; le16 $#
  offset=$((6 + 16 * $#))
  for entry in "$@"; do
    size=${entry%%=*} file=${entry#*=}
    bytes=$(stat -c %s "$file")
    # 256 is written as 0.
    side=$((size & 255))
    printf "\\$(printf %03o $side)\\$(printf %03o $side)\\000\\000"
    le16 1; le16 32; le32 "$bytes"; le32 "$offset"
    offset=$((offset + bytes))
  done
  for entry in "$@"; do
    cat "${entry#*=}"
  done
} > "$out.part"
mv "$out.part" "$out"
