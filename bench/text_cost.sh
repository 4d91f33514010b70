#!/bin/sh
# The cost of the text filter through a pipe, against cat(1) measured beside it: 64 MB of ASCII,
# of Korean text in which one word in twenty is Hanja and of Korean text in which three words in
# five are, which sample_text writes; hanja -tu and -au, and hanja -t and -a on the same text in
# EUC-KR, each the best of five. Then Python's str.translate with a dict of the same readings,
# and the most memory that hanja holds on any of them.
#
# usage: text_cost.sh TOOL SAMPLE_TEXT PEAK_MEMORY_LAUNCHER
set -eu
tool=$1 sample_text=$2 launcher=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=67108864

# The texts: in EUC-KR as sample_text writes them, and in UTF-8 as iconv converts them, cut to
# the same size (ASCII is as long in both).
for text in ascii:0 few:5 many:60; do
	name=${text%:*} hanja_words=${text#*:}
	"$sample_text" $size "$hanja_words" | iconv -f EUC-KR -t UTF-8 | head -c $size >"$work/$name.utf8"
	"$sample_text" $size "$hanja_words" >"$work/$name.euc-kr"
done

best_of_five() { # milliseconds, the least of five runs of the command with the input
	input=$1
	shift
	best=
	for run in 1 2 3 4 5; do
		start=$(date +%s%N)
		"$@" <"$input" | cat >/dev/null
		ms=$((($(date +%s%N) - start) / 1000000))
		[ -z "$best" ] || [ "$ms" -lt "$best" ] && best=$ms
	done
	echo "$best"
}
ratio() {
	awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

# The targets, as a multiple of cat on the same text, for the text read by words: hanja -tu on
# each text, hanja -t on the dense one.
target_of() { # flags, text
	case $1:$2 in
	-tu:ascii) echo 1.1 ;;
	-tu:few) echo 1.25 ;;
	-tu:many) echo 2 ;;
	-t:many) echo 4.5 ;;
	esac
}

over=0
for name in ascii few many; do
	for encoding in utf8 euc-kr; do
		input=$work/$name.$encoding
		cat_ms=$(best_of_five "$input" cat)
		for option in t a; do
			flags=-$option
			[ $encoding = utf8 ] && flags=${flags}u
			ms=$(best_of_five "$input" "$tool" "$flags")
			printf 'hanja %s, %s text in %s: %s ms, cat %s ms: %sx' "$flags" "$name" "$encoding" \
				"$ms" "$cat_ms" "$(ratio "$ms" "$cat_ms")"
			target=$(target_of "$flags" $name)
			if [ -n "$target" ]; then
				printf ' (target %sx)' "$target"
				awk -v a="$ms" -v b="$cat_ms" -v t="$target" 'BEGIN { exit !(a / b <= t) }' || over=1
			fi
			echo
		done
	done
done

# Python's str.translate, with the readings that hanja gives every Hanja as iconv converts it,
# read one by one.
if command -v python3 >/dev/null 2>&1; then
	LC_ALL=C awk 'BEGIN { for (l = 202; l <= 253; l++) for (t = 161; t <= 254; t++)
		printf "%c%c\n", l, t }' | iconv -f EUC-KR -t UTF-8 >"$work/hanja"
	"$tool" -tnu <"$work/hanja" >"$work/readings"
	cat >"$work/translate.py" <<'PY'
import sys
with open(sys.argv[1], encoding="utf-8") as h, open(sys.argv[2], encoding="utf-8") as r:
    table = {ord(a.strip()): b.strip() for a, b in zip(h, r)}
text = sys.stdin.buffer.read().decode("utf-8", "surrogateescape")
sys.stdout.buffer.write(text.translate(table).encode("utf-8", "surrogateescape"))
PY
	for name in ascii few many; do
		input=$work/$name.utf8
		python_ms=$(best_of_five "$input" python3 "$work/translate.py" "$work/hanja" "$work/readings")
		ms=$(best_of_five "$input" "$tool" -tu)
		printf 'Python str.translate, %s text: %s ms; hanja -tu %sx faster (target 25x)\n' "$name" \
			"$python_ms" "$(ratio "$python_ms" "$ms")"
		awk -v a="$python_ms" -v b="$ms" 'BEGIN { exit !(a / b >= 25) }' || over=1
	done
else
	echo "python3: not found, not measured"
fi

# The most memory held, on each text.
peak=0
for input in "$work"/*.utf8 "$work"/*.euc-kr; do
	for flags in -tu -au -t -a; do
		rm -f "$work/peak"
		# Every option on every text, in either encoding: EUC-KR given UTF-8 says so, and fails,
		# as it should.
		HANJA_PEAK_MEMORY_LOG="$work/peak" "$launcher" "$tool" "$flags" <"$input" >/dev/null 2>&1 ||
			true
		held=$(cut -d' ' -f1 "$work/peak")
		[ "$held" -gt "$peak" ] && peak=$held
	done
done
printf 'hanja holds at most %s KB resident (target 8192 KB)\n' "$peak"
[ "$peak" -le 8192 ] || over=1
[ $over = 0 ] || { echo "over target" >&2; exit 1; }
