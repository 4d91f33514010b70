#!/usr/bin/env python3
"""Derives unihan_readings.txt, the Korean readings of the ideographs that KS X 1001 lacks, from
Unihan's kHangul field as Debian's unicode-data installs it.

usage: derive_unihan.py [UNIHAN_READINGS] > unihan_readings.txt

UNIHAN_READINGS is Unihan_Readings.txt, or the bzip2 file of it that unicode-data installs (the
default). The Hanja of KS X 1001 are those of readings.txt, as converters and as Unicode's source
data map their codes, and the unified ideographs that compatibility.txt gives those of them that
are compatibility ideographs; an ideograph that is one of them keeps the readings of KS X 1001 and
has no line here.
"""

import bz2
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT = "/usr/share/unicode/Unihan_Readings.txt.bz2"

HEADER = """\
# The Korean readings of the CJK ideographs that KS X 1001 lacks, as Unihan's kHangul field gives
# them: derived by derive_unihan.py from Unihan_Readings.txt of Unicode {version} ({date}), as
# Debian's package unicode-data {package} installs it. Copyright (c) Unicode, Inc.; the Unicode
# data files may be used, copied, modified and distributed under the Unicode, Inc. License
# Agreement - Data Files and Software (https://www.unicode.org/copyright.html), as this file,
# which is derived from them, may be.
#
# A line for each ideograph, in code point order: its code point, the ideograph, and its readings
# in Unihan's order, each a Hangul syllable with the marks of the sources that give it:
#   1  KS X 1002, the second set of Hanja of the Korean standards;
#   E  the basic Hanja for educational use (교육용 기초 한자);
#   N  the Hanja for personal names (인명용 한자): a name may be registered with the ideograph
#      read so;
#   X  none of those: another source.
# (0 marks a reading of KS X 1001, whose Hanja are not here.) In text an ideograph reads as the
# reading marked 1 where exactly one is, else as the first.
"""


def ks_x_1001_hanja():
    """Every character that stands for a Hanja of KS X 1001, and the unified form of each."""
    found = set()
    with open(os.path.join(HERE, "readings.txt"), encoding="utf-8") as lines:
        for line in lines:
            run = re.match(r"^[0-9A-F]{2} \S \d+ (\S+)$", line.rstrip("\n"))
            if run:
                found.update(ord(c) for c in run.group(1))
            elsewhere = re.match(r"^[0-9A-F]{4} U\+([0-9A-F]{4,5})$", line.rstrip("\n"))
            if elsewhere:
                found.add(int(elsewhere.group(1), 16))
    unified = {}
    with open(os.path.join(HERE, "compatibility.txt"), encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            compatibility, unified_form = line.split()
            unified[int(compatibility, 16)] = int(unified_form, 16)
    return found | {unified[c] for c in found if c in unified}


def package_version():
    status = "/var/lib/dpkg/status"
    if not os.path.exists(status):
        return "(unknown)"
    with open(status, encoding="utf-8") as lines:
        package = None
        for line in lines:
            if line.startswith("Package: "):
                package = line.split()[1]
            elif line.startswith("Version: ") and package == "unicode-data":
                return line.split()[1]
    return "(unknown)"


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT
    opener = bz2.open if path.endswith(".bz2") else open
    version = date = None
    rows = []
    with opener(path, "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("# Unicode version: "):
                version = line.split(":", 1)[1].strip()
            elif line.startswith("# Date: "):
                date = line.split(":", 1)[1].strip().split()[0]
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[1] == "kHangul":
                rows.append((int(fields[0][2:], 16), fields[2]))
    known = ks_x_1001_hanja()
    out = sys.stdout
    out.write(HEADER.format(version=version, date=date, package=package_version()))
    for code_point, readings in sorted(rows):
        if code_point not in known:
            out.write("U+%04X %s %s\n" % (code_point, chr(code_point), readings))


main()
