#!/bin/sh
# The cost of one whole run of the tool, loader and all, against a C program that writes the same
# bytes from a literal: instructions counted by callgrind, which repeats exactly where timings
# do not. Both answer the same question, the syllable B0A1, in the same empty environment.
#
# usage: startup_cost.sh TOOL REFERENCE [TARGET_RATIO]
set -eu
tool=$1 reference=$2 target=${3:-1.01}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\260\241\n' >"$work/input"

instructions() {
	env -i valgrind --tool=callgrind --callgrind-out-file="$work/out" "$1" \
		<"$work/input" >"$work/answer" 2>"$work/log"
	sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}
relocations() {
	readelf --relocs --wide "$1" | grep -c '^[0-9a-f]' || true
}

tool_count=$(instructions "$tool")
cp "$work/answer" "$work/tool_answer"
reference_count=$(instructions "$reference")
cmp -s "$work/answer" "$work/tool_answer" || { echo "the two programs answer differently" >&2; exit 1; }

ratio=$(awk -v a="$tool_count" -v b="$reference_count" 'BEGIN { printf "%.3f", a / b }')
printf 'instructions per run: hanja %s, C reference %s: %sx (target %sx)\n' \
	"$tool_count" "$reference_count" "$ratio" "$target"
printf 'load-time relocations: hanja %s, C reference %s\n' "$(relocations "$tool")" "$(relocations "$reference")"
awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r <= t) }' || { echo "over target" >&2; exit 1; }
