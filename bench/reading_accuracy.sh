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
paste "$work/table" "$work/read" | awk -F'\t' '
	$2 == $3 { right++ } $2 != $3 { print "  " $1 ": " $3 ", written " $2 }
	END { printf "%d of %d read as written (%.1f%%)\n", right, NR, 100 * right / NR }'
if [ -n "$before" ]; then
	paste "$work/table" "$work/read" "$before" | awk -F'\t' '
		$4 == $2 && $3 != $2 { print "  worse than before: " $1 ": " $3 ", before " $4; worse++ }
		END { printf "%d read worse than before\n", worse }'
fi
