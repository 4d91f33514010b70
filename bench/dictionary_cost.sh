#!/bin/sh
# The cost of a dictionary (-d) to the text filter, reading it included: hanja -tu with and
# without one on the same text, each the best of three, and the most memory held.
#
# - 100,000 words of two to four Hanja that all start with 金, as a dictionary of names does, with
#   the readings that hanja -tnu gives them, on 14 MB of lines of names: words of the dictionary,
#   other words that start with 金 and are not in it, and Hangul. Words that share their first
#   Hanja are what a search by the first Hanja alone cannot tell apart.
# - 1,000,000 words of two to four random Hanja of KS X 1001 with random readings, on the same
#   text and on the dense text of text_cost.sh, three words in five of Hanja, in UTF-8.
# - /dev/zero and a sparse file of 2 GB as dictionaries, which the tool should refuse past a size
#   it states rather than read until memory runs out: the time to the refusal, the memory held, the
#   status and what it says, inside a memory limit (ulimit -v, which dash and bash have) and a time
#   limit, so that a tool that does not refuse them does not take the machine down with it.
#
# A run that passes the time limit is cut off and said to be "over" it rather than waited for.
#
# usage: dictionary_cost.sh TOOL PEAK_MEMORY_LAUNCHER
#
# HANJA_SAMPLE_TEXT names a built sample_text; where it is not set, one is built here from its
# source, by ${CXX:-c++}.
set -eu
if [ $# != 2 ]; then
	echo "usage: dictionary_cost.sh TOOL PEAK_MEMORY_LAUNCHER" >&2
	exit 2
fi
tool=$1 launcher=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' HUP INT TERM
seconds=300                  # the most that one timed run may take
refusal_seconds=60           # the most that a refusal may take
memory_limit=4194304         # KB of address space for the dictionaries that should be refused
names_size=14680064          # 14 MB
dense_size=67108864          # as text_cost.sh's

sample_text=${HANJA_SAMPLE_TEXT:-}
if [ -z "$sample_text" ]; then
	sample_text=$work/sample_text
	"${CXX:-c++}" -std=c++20 -O2 -o "$sample_text" "$here/sample_text.cpp"
fi

# The Hanja of KS X 1001 as iconv converts them, one a line, and the syllables that read them.
LC_ALL=C awk 'BEGIN { for (l = 202; l <= 253; l++) for (t = 161; t <= 254; t++)
	printf "%c%c\n", l, t }' | iconv -f EUC-KR -t UTF-8 >"$work/hanja"
"$tool" -tnu <"$work/hanja" | sort -u >"$work/readings"

# Words of 金 and two to four Hanja in all, distinct: the first 100,000 for the dictionary, the
# next 100,000 for the text alone. Readings are the tool's own, one line at a time.
LC_ALL=C awk -v seed=1 -v words=200000 -v first=金 '
	{ hanja[n++] = $0 }
	END {
		srand(seed)
		while (made < words) {
			word = first
			for (length_ = 2 + int(rand() * 3); length_ > 1; length_--)
				word = word hanja[int(rand() * n)]
			if (!(word in seen)) { seen[word]; print word; made++ }
		}
	}' "$work/hanja" >"$work/gold_words"
head -n 100000 "$work/gold_words" >"$work/gold_dictionary_words"
tail -n +100001 "$work/gold_words" >"$work/gold_others"
"$tool" -tnu <"$work/gold_dictionary_words" >"$work/gold_readings"
paste "$work/gold_dictionary_words" "$work/gold_readings" >"$work/gold.dictionary"

# A million words of random Hanja with random readings, distinct.
LC_ALL=C awk -v seed=2 -v words=1000000 '
	FNR == NR { hanja[n++] = $0; next }
	{ reading[m++] = $0 }
	END {
		srand(seed)
		while (made < words) {
			word = ""; read = ""
			for (length_ = 2 + int(rand() * 3); length_ > 0; length_--) {
				word = word hanja[int(rand() * n)]
				read = read reading[int(rand() * m)]
			}
			if (!(word in seen)) { seen[word]; print word "\t" read; made++ }
		}
	}' "$work/hanja" "$work/readings" >"$work/random.dictionary"

# The names: lines of four to twelve words, each a word of the dictionary, a word of 金 that it
# lacks or a word of Hangul, which may take a particle, as in 金九는.
LC_ALL=C awk -v seed=3 -v size=$names_size '
	FILENAME ~ /gold_dictionary_words$/ { in_dictionary[d++] = $0; next }
	FILENAME ~ /gold_others$/ { other[o++] = $0; next }
	{ syllable[s++] = $0 }
	END {
		split("는 은 이 가 씨 님 과 와 의 에게", particle, " ")
		srand(seed)
		while (written < size) {
			line = ""
			for (words = 4 + int(rand() * 9); words > 0; words--) {
				roll = rand()
				if (roll < 0.4)
					word = in_dictionary[int(rand() * d)]
				else if (roll < 0.7)
					word = other[int(rand() * o)]
				else
					for (word = ""; length(word) < 3 || rand() < 0.5; )
						word = word syllable[int(rand() * s)]
				if (rand() < 0.3)
					word = word particle[1 + int(rand() * 10)]
				line = line (line == "" ? "" : " ") word
			}
			print line
			written += length(line) + 1
		}
	}' "$work/gold_dictionary_words" "$work/gold_others" "$work/readings" >"$work/names"

# The dense text, as text_cost.sh has it; its last character may be cut short, which iconv says
# and leaves out.
"$sample_text" $dense_size 60 >"$work/dense.euc-kr"
{ iconv -c -f EUC-KR -t UTF-8 <"$work/dense.euc-kr" 2>/dev/null || true; } |
	head -c $dense_size >"$work/dense"
rm "$work/dense.euc-kr"

best_of_three() { # INPUT COMMAND...: best, the least milliseconds of three runs, or "over";
	input=$1 # peak, the most KB resident on any
	shift
	best= peak=0
	for run in 1 2 3; do
		rm -f "$work/peak"
		start=$(date +%s%N)
		status=0
		HANJA_PEAK_MEMORY_LOG="$work/peak" "$launcher" timeout $seconds "$@" <"$input" \
			>/dev/null 2>"$work/said" || status=$?
		ms=$((($(date +%s%N) - start) / 1000000))
		held=$(cut -d' ' -f1 "$work/peak" 2>/dev/null || echo 0)
		if [ "$held" -gt "$peak" ]; then
			peak=$held
		fi
		if [ $status = 124 ]; then
			best=over
			return
		fi
		if [ $status != 0 ]; then
			echo "dictionary_cost.sh: $*: status $status: $(cat "$work/said")" >&2
			exit 1
		fi
		if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then
			best=$ms
		fi
	done
}
ratio() {
	awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}
said() { # MILLISECONDS: as the lines say it
	if [ "$1" = over ]; then
		echo "over $seconds s"
	else
		echo "$1 ms"
	fi
}

over=0
measure() { # DICTIONARY WHAT TEXT TEXT_NAME TARGET
	best_of_three "$3" "$tool" -tu -d "$1"
	with=$best with_peak=$peak
	best_of_three "$3" "$tool" -tu
	without=$best
	printf 'hanja -tu -d with %s, %s: %s, without %s: ' "$2" "$4" "$(said "$with")" \
		"$(said "$without")"
	if [ "$with" = over ]; then
		printf 'over %sx' "$(ratio $((seconds * 1000)) "$without")"
	else
		printf '%sx' "$(ratio "$with" "$without")"
	fi
	if [ -n "$5" ]; then
		printf ' (target %sx)' "$5"
		[ "$with" != over ] &&
			awk -v a="$with" -v b="$without" -v t="$5" 'BEGIN { exit !(a / b <= t) }' || over=1
	fi
	printf '; %s KB resident at most, %s KB without\n' "$with_peak" "$peak"
}
reading_alone() { # DICTIONARY WHAT: the time to read it, on an empty text
	best_of_three /dev/null "$tool" -tu -d "$1"
	printf 'hanja -tu -d with %s, on an empty text: %s, %s KB resident at most\n' "$2" \
		"$(said "$best")" "$peak"
}

gold="100000 words of 金 ($(wc -c <"$work/gold.dictionary") bytes)"
random="1000000 random words ($(wc -c <"$work/random.dictionary") bytes)"
names="names text of $(wc -c <"$work/names") bytes"
dense="dense text in UTF-8 of $dense_size bytes"
reading_alone "$work/gold.dictionary" "$gold"
measure "$work/gold.dictionary" "$gold" "$work/names" "$names" 4
reading_alone "$work/random.dictionary" "$random"
measure "$work/random.dictionary" "$random" "$work/names" "$names" ""
measure "$work/random.dictionary" "$random" "$work/dense" "$dense" ""

# What should be refused. Not read from a terminal, so the text is empty.
truncate -s 2G "$work/sparse"
for dictionary in /dev/zero "$work/sparse"; do
	rm -f "$work/peak"
	start=$(date +%s%N)
	status=0
	(
		ulimit -v $memory_limit
		HANJA_PEAK_MEMORY_LOG=$work/peak
		export HANJA_PEAK_MEMORY_LOG
		exec "$launcher" timeout $refusal_seconds \
			"$tool" -tu -d "$dictionary" </dev/null >/dev/null 2>"$work/said"
	) || status=$?
	ms=$((($(date +%s%N) - start) / 1000000))
	held=$(cut -d' ' -f1 "$work/peak" 2>/dev/null || echo "?")
	message=$(head -c 300 "$work/said" | tr '\n' ' ')
	name=$dictionary
	[ "$dictionary" = /dev/zero ] || name="a sparse file of 2 GB"
	printf 'hanja -tu -d with %s: ' "$name"
	if [ $status = 124 ]; then
		printf 'over %s s' $refusal_seconds
	else
		printf 'status %s after %s ms' $status $ms
	fi
	printf ', %s KB resident at most, says "%s"' "$held" "${message% }"
	# Refused is the tool's own refusal, status 2 as for any dictionary it cannot read: not the
	# memory limit that stopped it, nor the time limit, nor a crash.
	case $status:$message in
	2:*"Cannot allocate memory"*)
		printf ' (target: refused; stopped by the limit of %s KB)' $memory_limit
		over=1
		;;
	2:*) printf ' (target: refused)' ;;
	*)
		printf ' (target: refused; not refused)'
		over=1
		;;
	esac
	echo
done
[ $over = 0 ] || {
	echo "over target" >&2
	exit 1
}
