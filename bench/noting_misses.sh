#!/bin/sh
# Runs one benchmark and goes on past a figure over its target, noting the benchmark's name (its
# script's, where an environment is set before it) in a file, so that every benchmark of a run
# gives its figures; with --check, fails where the file names any, saying which.
#
# usage: noting_misses.sh MISSES BENCHMARK [ARGUMENT...]
#        noting_misses.sh --check MISSES
set -u
if [ "$1" = --check ]; then
	[ -s "$2" ] || exit 0
	printf 'over target: %s\n' "$(tr '\n' ' ' <"$2")" >&2
	rm -f "$2"
	exit 1
fi
misses=$1
shift
name=$1
for argument; do
	case $argument in *.sh | *.py) name=$argument && break ;; esac
done
"$@" || basename "$name" >>"$misses"
