#!/bin/sh
# Builds the program of a git revision with the release preset, in a copy of that revision's tree
# under DIRECTORY, and prints the path of the program: the older build that same_output.sh holds
# a new one to. The copy is taken by git archive, which reads the repository's objects alone, so
# that the working tree, its index and its branch stay as they are for whoever works in them. A
# copy is named by its commit, so that a tag moved or a branch that has moved on gets a copy of
# its own, and one already built is only brought up to date, which costs nothing.
#
# usage: build_revision.sh REVISION DIRECTORY
set -eu
if [ $# != 2 ]; then
	echo "usage: build_revision.sh REVISION DIRECTORY" >&2
	exit 2
fi
revision=$1 directory=$2
repository=$(cd "$(dirname "$0")/.." && pwd)
if ! commit=$(git -C "$repository" rev-parse --verify --quiet "$revision^{commit}"); then
	echo "build_revision.sh: $revision: no such revision in $repository" >&2
	exit 2
fi
mkdir -p "$directory"
source=$(cd "$directory" && pwd)/hanja-$commit
if [ ! -f "$source/CMakePresets.json" ]; then
	# Into a directory of another name first, so that a copy cut short by an interrupt is never
	# taken for a whole one.
	rm -rf "$source.partial"
	mkdir "$source.partial"
	git -C "$repository" archive --format=tar "$commit" | tar -x -C "$source.partial"
	if [ ! -f "$source.partial/CMakePresets.json" ]; then
		echo "build_revision.sh: $revision has no CMakePresets.json, hence no release preset" >&2
		rm -rf "$source.partial"
		exit 2
	fi
	mv "$source.partial" "$source"
fi
# What the build says goes to standard error: standard output is the program's path alone, for
# the caller to take.
(cd "$source" && cmake --preset release && cmake --build build/release) >&2
program=$source/build/release/console/hanja
if [ ! -x "$program" ]; then
	echo "build_revision.sh: $revision built no $program" >&2
	exit 1
fi
echo "$program"
