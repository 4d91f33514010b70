"""What the build asks of a Python interpreter, one answer a line: the interpreter itself, not a
launcher that runs it (pyenv's shims); its implementation and version; what tells it apart from
another path to the same one; the directory of its headers, where its Python.h is there, else an
empty line; and whether it has pytest, which the module's tests need.

Any Python may run it, an old one behind a launcher included, so it is written for all of them."""

import os
import sys
import sysconfig


def has_pytest():
    try:
        import pytest  # noqa: F401
    except Exception:  # a pytest that fails to import, in any way, runs no tests
        return False
    return True


include = sysconfig.get_path("include") or ""
headers = include if os.path.isfile(os.path.join(include, "Python.h")) else ""
implementation = getattr(sys, "implementation", None)
sys.stdout.write("\n".join([
    sys.executable,
    implementation.name if implementation is not None else "",
    "%d.%d.%d" % tuple(sys.version_info[:3]),
    os.path.realpath(sys.executable) + " " + sys.prefix,
    headers,
    "pytest" if has_pytest() else "",
]) + "\n")
