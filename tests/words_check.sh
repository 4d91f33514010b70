#!/bin/sh
# The word list is what its script derives from the dictionary of the hunspell-ko installed, or
# the check is skipped, saying why (exit status 77).
#
# usage: words_check.sh PYTHON3 SOURCE_DIR
python=$1 source_dir=$2
if [ ! -r /usr/share/hunspell/ko.dic ] || [ ! -r /usr/share/hunspell/ko.aff ]; then
	echo "needs /usr/share/hunspell/ko.dic and ko.aff from Debian's package hunspell-ko"
	exit 77
fi
"$python" "$source_dir/data/derive_words.py" | cmp - "$source_dir/data/words.txt"
