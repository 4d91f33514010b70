#!/bin/sh
# How many words of a table the text filter reads as the table writes them: each line a word as
# written, a tab, and its reading, '#' starting a comment; the first column goes through hanja -tu
# one word a line, and the lines that come out as the second are counted. The others are listed,
# with what came out. With a second table of the same words as read before, the words it read
# right that are now read otherwise are listed too.
#
# usage: reading_accuracy.sh TOOL TABLE [READ_BEFORE]
set -eu
tool=$1 table=$2 before=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$table" | grep -v '^$' >"$work/table"
cut -f1 "$work/table" | "$tool" -tu >"$work/read"
# A third column of the table, a note, comes before what was read, which is the last.
paste "$work/table" "$work/read" | awk -F'\t' '
	$2 == $NF { right++ } $2 != $NF { print "  " $1 ": " $NF ", written " $2 }
	END { printf "%d of %d read as written (%.1f%%)\n", right, NR, 100 * right / NR }'
if [ -n "$before" ]; then
	paste "$work/read" "$before" | paste "$work/table" - | awk -F'\t' '
		$NF == $2 && $(NF - 1) != $2 { print "  worse than before: " $1 ": " $(NF - 1) ", before " $NF; worse++ }
		END { printf "%d read worse than before\n", worse }'
fi
