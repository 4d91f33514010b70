#!/bin/sh
# The cost of one more operand: the instructions, counted by callgrind, of a run that answers
# every syllable or Hanja of a kind as operands, less those of a run that answers the first alone,
# shared among the others. Every KS X 1001 syllable in EUC-KR, every Unicode syllable with -u and
# every KS X 1001 Hanja with -ru, the last converted by iconv(1).
#
# usage: operand_cost.sh TOOL [TARGET]
set -eu
tool=$1 target=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The operands, each ended by a NUL byte, for xargs -0.
LC_ALL=C awk 'BEGIN { for (l = 176; l <= 200; l++) for (t = 161; t <= 254; t++) printf "%c%c%c", l, t, 0 }' \
	>"$work/euc-kr"
LC_ALL=C awk 'BEGIN { for (c = 44032; c <= 55203; c++)
	printf "%c%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64, 0 }' >"$work/utf-8"
LC_ALL=C awk 'BEGIN { for (l = 202; l <= 253; l++) for (t = 161; t <= 254; t++) printf "%c%c%c", l, t, 0 }' |
	iconv -f EUC-KR -t UTF-8 >"$work/hanja"

instructions() {
	valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>"$work/log" >"$work/answers" ||
		{ cat "$work/log" >&2; exit 1; }
	sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

over=0
for kind in "euc-kr" "utf-8 -u" "hanja -ru"; do
	set -- $kind
	operands=$work/$1 options=${2:-}
	count=$(tr -cd '\0' <"$operands" | wc -c)
	first=$(head -c 4 "$operands" | tr -d '\0' | head -c 3)
	[ "$1" = euc-kr ] && first=$(head -c 2 "$operands")
	one=$(instructions "$tool" $options "$first")
	# One run with them all: xargs stops rather than split them among runs.
	all=$(xargs -0 -x sh -c 'exec valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@"' sh \
		"$tool" $options <"$operands" 2>"$work/log" >"$work/answers" &&
		sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log")
	lines=$(wc -l <"$work/answers")
	[ "$lines" = "$count" ] || { echo "$1: $lines answers for $count operands" >&2; exit 1; }
	each=$(((all - one) / (count - 1)))
	printf '%s%s: %s operands, %s instructions a run, %s with one: %s an operand more (target %s)\n' \
		"hanja" "${options:+ $options}" "$count" "$all" "$one" "$each" "$target"
	[ "$each" -le "$target" ] || over=1
done
[ $over = 0 ] || { echo "over target" >&2; exit 1; }
