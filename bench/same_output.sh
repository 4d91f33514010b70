#!/bin/sh
# Checks that a new build of the text filter writes exactly what an older one writes, byte for
# byte, on every text: the same standard output, the same standard error and the same exit
# status, each text fed whole on standard input, as a file operand, and cut in two files given as
# two operands, which the program reads as one text. A rewrite for speed must change no output,
# and the figures of the benchmarks say nothing of that.
#
# The texts: those of the benchmarks that sample_text writes, in EUC-KR and in UTF-8, at 0, 5
# and 60 Hanja words in a hundred; and mixed texts that mixed_text writes, in either encoding,
# of the corners of the rules and of the decoding, some of them long, some short, where what the
# end of a text holds back shows, and some tiny. The flag sets: -t -a -tn -an -tu -au -tnu -anu
# and those given, each alone and with a dictionary that mixed_text writes, of words that the
# mixed texts hold (in EUC-KR of KS X 1001's syllables alone, which is all a reading there can
# be). Every flag set runs on every text, in either encoding: the tool must treat a text in the
# other encoding the same way too.
#
# Both programs run under the name hanja, so that what each says of itself on standard error is
# the same. Each difference is told with its text, flags and feed, the first byte at which the
# outputs part and the bytes around it; the status is then 1, and the texts are kept, to run
# again what differs.
#
# usage: same_output.sh OLD_PROGRAM NEW_PROGRAM [FLAGS ...]
#
# FLAGS is one flag set in one operand ('--ruby -u'). HANJA_SAMPLE_TEXT and HANJA_MIXED_TEXT name
# built sample_text and mixed_text; where they are not set, both are built here from their
# sources, by ${CXX:-c++}.
set -eu
if [ $# -lt 2 ]; then
	echo "usage: same_output.sh OLD_PROGRAM NEW_PROGRAM [FLAGS ...]" >&2
	exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' HUP INT TERM

# Each program as hanja in a folder of its own, found by PATH, so that argv[0] is the same.
for side in old new; do
	program=$1
	shift
	case $program in
	/*) ;;
	*) program=$(pwd)/$program ;;
	esac
	if [ ! -x "$program" ] || [ -d "$program" ]; then
		echo "same_output.sh: $program: not a program" >&2
		exit 2
	fi
	mkdir "$work/$side"
	ln -s "$program" "$work/$side/hanja"
done

generator() { # NAME: the program that the environment names, else one built here
	variable=HANJA_$(echo "$1" | tr a-z A-Z)
	eval "built=\${$variable:-}"
	if [ -z "$built" ]; then
		built=$work/$1
		"${CXX:-c++}" -std=c++20 -O2 -o "$built" "$here/$1.cpp"
	fi
	echo "$built"
}
sample_text=$(generator sample_text)
mixed_text=$(generator mixed_text)

# KS X 1001 as iconv converts it, for mixed_text: every code of rows A1 to FE and its character.
LC_ALL=C awk 'BEGIN { for (l = 161; l <= 254; l++) for (t = 161; t <= 254; t++)
	printf "%02X%02X\t%c%c\n", l, t, l, t }' >"$work/codes"
{ iconv -c -f EUC-KR -t UTF-8 <"$work/codes" 2>/dev/null || true; } >"$work/chart"

mkdir "$work/texts"
texts=$work/texts
size=3145728
for hanja_words in 0 5 60; do
	"$sample_text" $size $hanja_words >"$texts/sample-$hanja_words.euc-kr"
	# The last character may be cut short, which iconv says and leaves out.
	{ iconv -c -f EUC-KR -t UTF-8 <"$texts/sample-$hanja_words.euc-kr" 2>/dev/null || true; } \
		>"$texts/sample-$hanja_words.utf-8"
done
for seed in 1 2; do
	for encoding in utf-8 euc-kr; do
		"$mixed_text" "$work/chart" text $encoding $size $seed >"$texts/mixed-$seed.$encoding"
	done
done
# Short ones, ending anywhere; 65537 bytes and more cross a read of 64 KB.
for short in 3:1 4:2 5:3 6:17 7:100 8:555 9:1000 10:4095 11:4097 12:65537 13:70001 14:131073; do
	seed=${short%:*} bytes=${short#*:}
	for encoding in utf-8 euc-kr; do
		"$mixed_text" "$work/chart" text $encoding "$bytes" $seed >"$texts/short-$seed.$encoding"
	done
done
# Tiny ones, of a few characters: what is said once for a whole text, such as EUC-KR that looks
# like UTF-8, shows only where nothing before it has said it already.
for seed in $(seq 100 147); do
	bytes=$((4 + seed * 7 % 41))
	for encoding in utf-8 euc-kr; do
		"$mixed_text" "$work/chart" tiny $encoding $bytes "$seed" >"$texts/tiny-$seed.$encoding"
	done
done
: >"$texts/empty"
for encoding in utf-8 euc-kr; do
	"$mixed_text" "$work/chart" dictionary $encoding 1 >"$work/dictionary.$encoding"
done

# Each text cut in two, a little after the middle and a little more for each, so that the cut
# falls at every place in a character.
mkdir "$work/halves"
count=0
for text in "$texts"/*; do
	count=$((count + 1))
	bytes=$(wc -c <"$text")
	cut=$((bytes / 2 + count % 4))
	[ $cut -le "$bytes" ] || cut=$bytes
	head -c $cut "$text" >"$work/halves/${text##*/}.1"
	tail -c +$((cut + 1)) "$text" >"$work/halves/${text##*/}.2"
done

run() { # SIDE FEED FLAGS...: runs the side's hanja on $text, into $work/SIDE.out, .err, .status
	side=$1 feed=$2
	shift 2
	status=0
	# A build that loops for ever is a difference too, not a check that never ends.
	case $feed in
	stdin)
		(PATH=$work/$side:$PATH && exec timeout 120 hanja "$@" <"$text") \
			>"$work/$side.out" 2>"$work/$side.err" || status=$?
		;;
	file)
		(PATH=$work/$side:$PATH && exec timeout 120 hanja "$@" "$text" </dev/null) \
			>"$work/$side.out" 2>"$work/$side.err" || status=$?
		;;
	*)
		(PATH=$work/$side:$PATH &&
			exec timeout 120 hanja "$@" "$work/halves/${text##*/}.1" \
				"$work/halves/${text##*/}.2" </dev/null) \
			>"$work/$side.out" 2>"$work/$side.err" || status=$?
		;;
	esac
	echo $status >"$work/$side.status"
}

context() { # FILE OFFSET: the bytes around the offset in hexadecimal, a bar before it
	start=$(($2 > 12 ? $2 - 12 : 0))
	od -An -tx1 -v -j $start -N 28 "$1" |
		awk -v before=$(($2 - start)) '{ for (i = 1; i <= NF; i++) byte[n++] = $i }
			END {
				for (i = 0; i < n; i++) printf "%s%s", (i == before ? " | " : " "), byte[i]
				if (n <= before) printf " | (the end)"
				print ""
			}'
}

differences=0 shown=0
told() { # WHAT STREAM: says where the outputs part, the first 50 times with the bytes around
	differences=$((differences + 1))
	at=$(LC_ALL=C cmp "$work/old.$2" "$work/new.$2" 2>&1 | sed -n \
		-e 's/.*differ: [a-z]* \([0-9]*\), line \([0-9]*\).*/\1 -1 \2/p' \
		-e 's/.*EOF on .* after [a-z]* \([0-9]*\), in line \([0-9]*\).*/\1 0 \2/p' \
		-e 's/.*EOF on .* after [a-z]* \([0-9]*\), line \([0-9]*\).*/\1 0 \2/p' \
		-e 's/.*EOF on .* which is empty.*/0 0 1/p' | head -n 1)
	# cmp counts from 1 the byte that differs, and says how many bytes matched where one ends.
	set -- "$1" "$2" $at
	offset=$(($3 + $4)) line=$5
	case $2 in
	out) stream="standard output" ;;
	*) stream="standard error" ;;
	esac
	echo "differs: $1: $stream from byte $offset (line $line)"
	shown=$((shown + 1))
	[ $shown -le 50 ] || return 0
	for side in old new; do
		printf '  %s:%s\n' $side "$(context "$work/$side.$2" $offset)"
	done
	if [ "$2" = err ]; then
		for side in old new; do
			printf '  %s says: %s\n' $side "$(sed -n "${line}p" "$work/$side.err")"
		done
	fi
}

# A dictionary that the older program refuses would leave nothing to compare but the refusal.
for encoding in utf-8 euc-kr; do
	flags=-t
	[ $encoding = euc-kr ] || flags=-tu
	if ! (PATH=$work/old:$PATH && exec hanja $flags -d "$work/dictionary.$encoding" </dev/null); then
		echo "same_output.sh: the older program refuses the dictionary for $encoding" >&2
		exit 2
	fi
done

feed_named() {
	case $1 in
	stdin) echo "on standard input" ;;
	file) echo "as a file" ;;
	*) echo "as two files" ;;
	esac
}

names=$(cd "$texts" && ls)
texts_compared=0 bytes_compared=0 flag_sets=0 runs=0
set -f # the flag sets are split into their words, and no word is a pattern
for name in $names; do
	text=$texts/$name
	texts_compared=$((texts_compared + 1))
	bytes_compared=$((bytes_compared + $(wc -c <"$text")))
	flag_sets=0
	for flags in -t -a -tn -an -tu -au -tnu -anu "$@"; do
		flag_sets=$((flag_sets + 1))
		# A dictionary for UTF-8 where the flags ask for it, else one that EUC-KR can write.
		dictionary=$work/dictionary.euc-kr
		for word in $flags; do
			case $word in
			--*) ;;
			-*u*) dictionary=$work/dictionary.utf-8 ;;
			esac
		done
		for with in "" dictionary; do
			for feed in stdin file halves; do
				run old $feed $flags ${with:+-d "$dictionary"} &
				run new $feed $flags ${with:+-d "$dictionary"}
				wait
				runs=$((runs + 1))
				what="$name, hanja $flags${with:+ -d ${dictionary##*/}}, $(feed_named $feed)"
				cmp -s "$work/old.out" "$work/new.out" || told "$what" out
				cmp -s "$work/old.err" "$work/new.err" || told "$what" err
				if [ "$(cat "$work/old.status")" != "$(cat "$work/new.status")" ]; then
					differences=$((differences + 1))
					echo "differs: $what: exit status $(cat "$work/old.status") before," \
						"$(cat "$work/new.status") now"
				fi
			done
		done
	done
done
set +f

summary="$texts_compared texts ($bytes_compared bytes), $flag_sets flag sets each alone and with a dictionary, each text on standard input, as a file and as two files: $runs runs of each program"
if [ $differences -gt 0 ]; then
	# The texts and dictionaries, to run again what differs, outlive the check.
	kept=$(mktemp -d)
	mv "$texts" "$work/halves" "$work/dictionary.utf-8" "$work/dictionary.euc-kr" "$kept"
	echo "$differences differences over $summary; the texts, their halves and the dictionaries are kept in $kept" >&2
	exit 1
fi
echo "the same output, errors and status on $summary"
