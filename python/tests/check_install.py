"""The installed module: cmake --install puts it, with its type stub, in a scratch root
(DESTDIR), where the interpreter it is built for looks for modules under the prefix, and the
interpreter imports it from there, looking in that root's copy of those directories alone.

Arguments: cmake, the build directory, the install prefix, HANJA_PYTHON_INSTALL_DIR, whether that is
as derived (yes) or set by a packager (no), and the scratch root. Exits 77, skipped, where it cannot
show it: the directory is a packager's, or the interpreter looks for modules in no directory under
the prefix."""

import glob
import os
import shutil
import subprocess
import sys

cmake, build, prefix, directory, derived, scratch = sys.argv[1:7]
prefix = os.path.abspath(prefix)
installed = os.path.join(prefix, directory)  # as it is where directory is absolute


def under_prefix(path):
    return os.path.commonpath([os.path.abspath(path), prefix]) == prefix


def skip(reason):
    print(reason)
    sys.exit(77)


if derived != "yes":
    skip(f"HANJA_PYTHON_INSTALL_DIR is set ({directory}): where it is is the packager's to know")

# Where the interpreter looks, as it starts without the environment's PYTHONPATH: sys.path, and
# the site directories that it takes once they exist.
looked_for = subprocess.run(
    [sys.executable, "-E", "-c",
     "import site, sys\n"
     "user = [site.getusersitepackages()] if site.ENABLE_USER_SITE else []\n"
     "print('\\n'.join(sys.path + site.getsitepackages() + user))"],
    capture_output=True, text=True, check=True).stdout.split("\n")
looked = [path for path in dict.fromkeys(looked_for) if path and under_prefix(path)]
if not looked:
    skip(f"{sys.executable} looks for modules in no directory under {prefix}: the module, "
         f"installed in {installed}, is found there only by PYTHONPATH")

shutil.rmtree(scratch, ignore_errors=True)
subprocess.run([cmake, "--install", build, "--component", "python"],
               env=dict(os.environ, DESTDIR=scratch), check=True, stdout=subprocess.DEVNULL)


def in_scratch(path):
    return os.path.join(scratch, os.path.relpath(path, "/"))


modules = glob.glob(os.path.join(in_scratch(installed), "hanja.*.so"))
if not modules or not os.path.isfile(os.path.join(in_scratch(installed), "hanja.pyi")):
    sys.exit(f"the module and its stub are not installed in {in_scratch(installed)}")

# The interpreter looks in the scratch root's copy of the directories it looks in under the
# prefix, and in nothing of the build's; it runs where the scratch root is, which holds no module
# of its own at its top.
environment = {name: value for name, value in os.environ.items()
               if not name.startswith("PYTHON")}
environment["PYTHONPATH"] = os.pathsep.join(in_scratch(path) for path in looked)
environment["PYTHONDONTWRITEBYTECODE"] = "1"
imported = subprocess.run(
    [sys.executable, "-c",
     "import hanja, sys\n"
     "sys.stdout.write(hanja.__file__ + '\\n' + hanja.read('\\u5927\\u97d3\\u6c11\\u570b'))"],
    env=environment, cwd=scratch, capture_output=True, text=True)
if imported.returncode != 0:
    sys.exit(f"{sys.executable} does not import the module installed in {in_scratch(installed)}, "
             f"looking in {environment['PYTHONPATH']}:\n{imported.stderr}")
where, read = imported.stdout.split("\n", 1)
if os.path.dirname(where) != in_scratch(installed) or read != "대한민국":
    sys.exit(f"the module imported is {where}, which reads 大韓民國 as {read!r}")
print(f"{sys.executable} imports the module installed in {installed}")
