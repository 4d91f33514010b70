#!/usr/bin/env python3
"""Derives words.txt, the Korean words that Hanja can spell, from Debian's hunspell-ko.

usage: derive_words.py [DICTIONARY_DIRECTORY] > words.txt

The dictionary's stems (ko.dic, stored decomposed, here composed to NFC) are kept when they have
two syllables or more, and each of those is one that a Hanja of KS X 1001 reads as Korean spelling
writes it: the first as a word's start writes a reading (readings.txt gives the readings, and the
initial-sound rule applies), every other as a reading is written inside a word, or as 열 or 율.
Each is marked by what its flags, as ko.aff defines them, say it is: a noun, which takes the
copula; a verb or adjective, which takes endings; a word that takes only the particles 도, 만
and 은 or 는, as adverbs do; or one that takes nothing. Stems that only occur inside compounds,
and forbidden ones, are left out. The root of a verb or adjective made with 하다, 되다, 시키다,
스럽다 or 롭다, as 솔직 of 솔직하다, is a word too, marked as such: written in Hanja, it is the Hanja
before the Hangul of the ending.
"""

import os
import re
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))

# The endings after the root of a verb or an adjective whose root is a word of its own.
ROOT_ENDINGS = ("하다", "되다", "시키다", "스럽다", "롭다")


def syllable(initial, vowel, final):
    return chr(0xAC00 + (initial * 21 + vowel) * 28 + final)


def letters(s):
    n = ord(s) - 0xAC00
    return n // 588, n // 28 % 21, n % 28


# The letters the initial-sound rule names, by their places in Unicode's composition.
R, N, NONE = 5, 2, 11
Y_OR_I = {2, 3, 6, 7, 12, 17, 20}  # ㅑ ㅒ ㅕ ㅖ ㅛ ㅠ ㅣ


def at_word_start(s):
    initial, vowel, final = letters(s)
    if initial in (R, N) and vowel in Y_OR_I:
        return syllable(NONE, vowel, final)
    if initial == R:
        return syllable(N, vowel, final)
    return s


def readings():
    """The syllables of KS X 1001 that are readings of Hanja: the runs of readings.txt."""
    found = []
    with open(os.path.join(HERE, "readings.txt"), encoding="utf-8") as lines:
        for line in lines:
            run = re.match(r"^[0-9A-F]{2} (\S) \d+ ", line)
            if run:
                found.append(run.group(1))
    return found


def marks_of(flags, aliases):
    """What ko.aff's flags say a stem is, or None for one that is no word on its own."""
    numbers = set()
    for flag in flags:
        numbers |= aliases[flag - 1] if aliases else {flag}
    only_in_compounds, forbidden, copula, particles_of_adverbs = 1, 15, 630, 540
    if only_in_compounds in numbers or forbidden in numbers:
        return None
    if copula in numbers:
        return "n"
    if any(30 <= n < 530 for n in numbers):
        return "v"
    if numbers == {particles_of_adverbs}:
        return "a"
    if not numbers:
        return "-"
    return None


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hunspell"
    with open(os.path.join(directory, "ko.aff"), encoding="utf-8") as aff:
        affix = aff.read().split("\n")
    version = next(line.split()[2] for line in affix if line.startswith("VERSION "))
    # AF: the flag sets that stems name by number, in order, after the line that counts them.
    aliases = []
    for line in affix[affix.index(next(l for l in affix if l.startswith("AF "))) + 1:]:
        if not line.startswith("AF "):
            break
        aliases.append({int(f) for f in line[3:].split("#")[0].split(",") if f.strip()})

    listed = readings()
    starts = {at_word_start(r) for r in listed}
    inside = set(listed) | {"열", "율"}

    words = {}
    with open(os.path.join(directory, "ko.dic"), encoding="utf-8") as dic:
        next(dic)  # the count of entries
        for line in dic:
            stem, _, flags = line.rstrip("\n").partition("/")
            word = unicodedata.normalize("NFC", stem)
            if len(word) < 2 or word[0] not in starts or any(s not in inside for s in word[1:]):
                continue
            mark = marks_of([int(f) for f in flags.split(",") if f], aliases)
            if mark is not None:
                words.setdefault(word, set()).add(mark)
    for word, marks in list(words.items()):
        if "v" not in marks:
            continue
        for ending in ROOT_ENDINGS:
            root = word[:-len(ending)]
            if word.endswith(ending) and len(root) >= 2:
                words.setdefault(root, set()).add("r")

    package = "hunspell-ko"
    try:
        package += " " + subprocess.run(["dpkg-query", "-W", "-f=${Version}", "hunspell-ko"],
                                        capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        pass
    out = sys.stdout
    out.write(f"""\
# The Korean words that Hanja can spell: derived by derive_words.py from ko.dic and ko.aff of
# Debian's package {package}, the Korean dictionary for hunspell, hunspell-dict-ko {version}
# (https://spellcheck-ko.github.io/). Copyright 2008-2019, spellcheck-ko contributors. The
# dictionary may be used under the terms of the Mozilla Public License 1.1, or of the GNU General
# Public License version 2 or later, or of the GNU Lesser General Public License version 2.1 or
# later; so may this file, which is derived from it.
#
# A word of two syllables or more, each of them one that a Hanja reads as Korean spelling writes
# it, then what the dictionary says it is: n a noun, v a verb or an adjective, r the root of one
# made with 하다, 되다, 시키다, 스럽다 or 롭다, a a word that takes only the particles 도, 만 and 은
# or 는, as adverbs do, - one that takes nothing; marks in that order where it says more than one.
# In the order of the syllables' code points.
""")
    order = "nvra-"
    for word in sorted(words):
        out.write(word + " " + "".join(m for m in order if m in words[word]) + "\n")


if __name__ == "__main__":
    main()
