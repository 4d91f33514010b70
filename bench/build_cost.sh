#!/bin/sh
# The cost of building the library, its table included: the time of building the target hanja
# from a fresh configure with one job, against the time of compiling a small C++ file that
# includes a few standard headers (the yardstick, written below), both with the same compiler,
# best of three each; and the most memory that any one compiler process held.
#
# usage: build_cost.sh SOURCE_DIR PEAK_MEMORY_LAUNCHER COMPILER...
set -eu
source_dir=$1 launcher=$2
shift 2
target=2.5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/yardstick.cpp" <<'CPP'
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>
int main(int argc, char **argv)
{
    std::vector<std::string_view> words(argv, argv + argc);
    std::sort(words.begin(), words.end());
    for (auto w : words)
        std::printf("%.*s\n", static_cast<int>(w.size()), w.data());
}
CPP

milliseconds() {
	start=$(date +%s%N)
	"$@" >/dev/null
	echo $((($(date +%s%N) - start) / 1000000))
}
least() {
	printf '%s\n' "$@" | sort -n | head -n 1
}
ratio() {
	awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
}

over=0
for compiler in "$@"; do
	command -v "$compiler" >/dev/null 2>&1 || { echo "$compiler: not found, not measured"; continue; }
	yardstick="" build="" peak=0
	for run in 1 2 3; do
		yardstick="$yardstick $(milliseconds "$compiler" -std=c++20 -O2 -c "$work/yardstick.cpp" -o "$work/yardstick.o")"
		rm -rf "$work/build" "$work/peaks"
		cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
			-DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
			-DHANJA_BUILD_TESTING=OFF -DHANJA_BUILD_BENCHMARKS=OFF >/dev/null
		build="$build $(HANJA_PEAK_MEMORY_LOG="$work/peaks" milliseconds cmake --build "$work/build" --target hanja -j 1)"
		run_peak=$(sort -n "$work/peaks" | tail -n 1 | cut -d' ' -f1)
		[ "$run_peak" -gt "$peak" ] && peak=$run_peak
	done
	# shellcheck disable=SC2086 # the lists of figures split into their words
	best_yardstick=$(least $yardstick) best_build=$(least $build)
	printf '%s: building the library %s ms, the yardstick %s ms: %sx (target %sx); the largest compiler process %s MB (target 200 MB)\n' \
		"$compiler" "$best_build" "$best_yardstick" "$(ratio "$best_build" "$best_yardstick")" "$target" \
		$((peak / 1024))
	awk -v a="$best_build" -v b="$best_yardstick" -v t="$target" -v p="$peak" \
		'BEGIN { exit !(a / b <= t && p <= 200 * 1024) }' || over=1
done
[ $over = 0 ] || { echo "over target" >&2; exit 1; }
