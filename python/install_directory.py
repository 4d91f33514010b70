"""Where the module is installed under a prefix, for the interpreter that runs this: the directory
under the prefix, and on a line of its own whether that interpreter looks for modules there.

The interpreter looks for modules added to it in its site directories (site.getsitepackages(),
the system's, then the user's), each on its sys.path once it exists. The module goes to the first
of them that lies under the prefix in the prefix's own lib directory, and else to the first that
lies under the prefix at all: under /usr, Debian's python3 has /usr/lib/python3/dist-packages, its
packages' place, and /usr/local/lib/python3.11/dist-packages, which is /usr/local's; under
/usr/local only the second; a venv's or pyenv's interpreter under its own prefix has its
lib/python3.X/site-packages. Under a prefix that holds none, it goes where Python's scheme for a
prefix puts modules, lib/python3.X/site-packages, which the interpreter finds only through
PYTHONPATH."""

import os
import site
import sys
import sysconfig

prefix = os.path.abspath(sys.argv[1])


def under_prefix(path):
    return os.path.commonpath([os.path.abspath(path), prefix]) == prefix


# An old virtualenv's site module has no getsitepackages.
looked = list(getattr(site, "getsitepackages", lambda: [])())
if site.ENABLE_USER_SITE:
    looked.append(site.getusersitepackages())
mine = [os.path.relpath(path, prefix) for path in looked if under_prefix(path)]
libraries = (getattr(sys, "platlibdir", "lib"), "lib")
own = [path for path in mine if path.split(os.sep)[0] in libraries]
if own or mine:
    sys.stdout.write((own or mine)[0] + "\nlooked\n")
else:
    scheme = sysconfig.get_path("platlib", "posix_prefix", vars={"base": prefix, "platbase": prefix})
    sys.stdout.write(os.path.relpath(scheme, prefix) + "\n\n")
