#!/bin/sh
# The cost of one whole run of the tool, loader and all, against a C program that writes the same
# bytes from a literal: instructions counted by callgrind, which repeats exactly where timings
# do not, and the wall time of a thousand runs. Each pair answers the same question, the syllable
# B0A1, in the same empty environment; the static pair is set beside the dynamic one.
#
# usage: startup_cost.sh TOOL REFERENCE STATIC_TOOL STATIC_REFERENCE [TARGET_RATIO]
set -eu
tool=$1 reference=$2 static_tool=$3 static_reference=$4 target=${5:-1.01}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\260\241\n' >"$work/input"

instructions() {
	env -i valgrind --tool=callgrind --callgrind-out-file="$work/out" "$1" \
		<"$work/input" >"$work/answer" 2>"$work/log"
	cmp -s "$work/answer" "$work/expected" || { echo "$1 answers differently" >&2; exit 1; }
	sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}
relocations() {
	readelf --relocs --wide "$1" | grep -c '^[0-9a-f]' || true
}
milliseconds_per_thousand_runs() {
	start=$(date +%s%N)
	i=0
	while [ $i -lt 1000 ]; do
		"$1" <"$work/input" >/dev/null
		i=$((i + 1))
	done
	echo $((($(date +%s%N) - start) / 1000000))
}
ratio() {
	awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}

"$reference" <"$work/input" >"$work/expected"
over=0
for build in dynamic static; do
	if [ $build = dynamic ]; then t=$tool r=$reference; else t=$static_tool r=$static_reference; fi
	tool_count=$(instructions "$t")
	reference_count=$(instructions "$r")
	eval "${build}_count=$tool_count ${build}_ms=$(milliseconds_per_thousand_runs "$t")"
	printf '%s: instructions per run: hanja %s, C reference %s: %sx (target %sx)\n' \
		$build "$tool_count" "$reference_count" "$(ratio "$tool_count" "$reference_count")" "$target"
	printf '%s: load-time relocations: hanja %s, C reference %s\n' \
		$build "$(relocations "$t")" "$(relocations "$r")"
	awk -v a="$tool_count" -v b="$reference_count" -v t="$target" 'BEGIN { exit !(a / b <= t) }' ||
		over=1
done
# shellcheck disable=SC2154 # set by the eval above
printf 'static against dynamic: %sx the instructions, %sx the wall time (%s ms and %s ms a thousand runs)\n' \
	"$(ratio "$static_count" "$dynamic_count")" "$(ratio "$static_ms" "$dynamic_ms")" \
	"$static_ms" "$dynamic_ms"
[ $over = 0 ] || { echo "over target" >&2; exit 1; }
