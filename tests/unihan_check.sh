#!/bin/sh
# The readings of the ideographs beyond KS X 1001 are what their script derives from the Unihan
# installed, or the check is skipped, saying why (exit status 77).
#
# usage: unihan_check.sh PYTHON3 SOURCE_DIR
python=$1 source_dir=$2
unihan=/usr/share/unicode/Unihan_Readings.txt.bz2
if [ ! -r "$unihan" ]; then
	echo "needs $unihan from Debian's package unicode-data"
	exit 77
fi
"$python" "$source_dir/data/derive_unihan.py" "$unihan" | cmp - "$source_dir/data/unihan_readings.txt"
