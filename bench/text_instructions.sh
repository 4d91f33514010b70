#!/bin/sh
# The instructions that the text filter spends on each Hanja, counted by callgrind, which repeats
# exactly where timings do not: on the dense text of text_cost.sh, three words in five of Hanja, and
# on ASCII of the same size, the difference over the number of Hanja, for hanja -tu, -au, -t and -a.
#
# usage: text_instructions.sh TOOL SAMPLE_TEXT
set -eu
tool=$1 sample_text=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=4194304

"$sample_text" $size 60 >"$work/many.euc-kr"
"$sample_text" $size 0 >"$work/ascii.euc-kr"
# The last character may be cut short, which iconv says and leaves out.
{ iconv -c -f EUC-KR -t UTF-8 <"$work/many.euc-kr" 2>/dev/null || true; } >"$work/many.euc-kr.utf8"
head -c $size "$work/many.euc-kr.utf8" >"$work/many.utf8"
cp "$work/ascii.euc-kr" "$work/ascii.utf8"

instructions() { # the instructions of a whole run of the tool with the options on the input
	valgrind --tool=callgrind --callgrind-out-file=/dev/null "$tool" "$1" <"$2" 2>&1 >/dev/null |
		sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
hanja_in() { # the Hanja of a UTF-8 text: the characters of the blocks that hold them
	LC_ALL=C.UTF-8 grep -oP '[\x{4E00}-\x{9FFF}\x{F900}-\x{FAFF}]' "$1" | wc -l
}

over=0
for run in tu:utf8:60 au:utf8:90 t:euc-kr:90 a:euc-kr:; do
	flags=-${run%%:*} rest=${run#*:}
	encoding=${rest%:*} target=${rest#*:}
	hanja=$(hanja_in "$work/many.$encoding$([ "$encoding" = euc-kr ] && echo .utf8)")
	dense=$(instructions "$flags" "$work/many.$encoding")
	ascii=$(instructions "$flags" "$work/ascii.$encoding")
	each=$(((dense - ascii) / hanja))
	printf 'hanja %s: %s instructions a Hanja above ASCII (%s Hanja)' "$flags" "$each" "$hanja"
	if [ -n "$target" ]; then
		printf ' (target %s)' "$target"
		[ "$each" -le "$target" ] || over=1
	fi
	echo
done
[ $over = 0 ] || { echo "over target" >&2; exit 1; }
