"""The examples of the README and of the program's manual page, run as they are shown: each line
that starts with "$ " is a command, run by the shell in a folder of the document's own, one
command after another, and the lines after it, up to the next command, are what it writes on
standard output. A command may end with a here-document, "<<'C'", whose lines follow it up to
"C". Where a command asks its question at the prompt, the rest of the prompt's line is what the
user types, which the terminal echoes and the program does not write. A line's spaces at its end
are not compared, for neither document can show them.

usage: examples.py SOURCE_DIR BUILD_DIR [PYTHON]

The built program is first on the PATH as hanja; the build is installed in a scratch prefix, for
pkg-config to find the library; PYTHON, the interpreter the module is built for, is python3.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

PROMPTS = ("KS 완성형 한글 = ", "KS 완성형 한자 = ")


def readme_examples(path):
    """The examples of a Markdown file: its code blocks, indented four spaces, that hold a command."""
    blocks, block = [], []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line.startswith("    ") or (block and line == ""):
            block.append(line[4:])
            continue
        if block:
            blocks.append(block)
        block = []
    if block:
        blocks.append(block)
    return [b for b in blocks if any(line.startswith("$ ") for line in b)]


def unescape(line):
    """A line of a manual page's source, its groff escapes as the characters they stand for."""
    line = re.sub(r"\\\[u([0-9A-F]{4,5})\]", lambda m: chr(int(m.group(1), 16)), line)
    return (line.replace(r"\-", "-").replace(r"\(aq", "'").replace(r"\(dq", '"')
            .replace(r"\e", "\\"))


def manual_examples(path):
    """The examples of a manual page: its .EX blocks that hold a command."""
    blocks, block = [], None
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if line == ".EX":
            block = []
        elif line == ".EE":
            if any(entry.startswith("$ ") for entry in block):
                blocks.append(block)
            block = None
        elif block is not None:
            block.append(unescape(line))
    return blocks


def commands_of(block):
    """The commands of a block: each with its here-document and what it writes."""
    commands, at = [], 0
    while at < len(block):
        line = block[at]
        at += 1
        if not line.startswith("$ "):
            continue
        command = line[2:]
        document = re.search(r"<<'(\w+)'$", command)
        if document:
            while at < len(block) and block[at] != document.group(1):
                command += "\n" + block[at]
                at += 1
            command += "\n" + document.group(1)
            at += 1
        written = []
        while at < len(block) and not block[at].startswith("$ "):
            written.append(block[at])
            at += 1
        while written and written[-1] == "":
            written.pop()
        commands.append((command, written))
    return commands


def run_document(name, blocks, environment):
    """Runs the commands of a document's examples; gives the faults found, and how many ran."""
    faults, ran = [], 0
    folder = tempfile.mkdtemp(prefix="examples_")
    try:
        for block in blocks:
            for command, written in commands_of(block):
                typed = None
                if written and written[0].startswith(PROMPTS) and "<" not in command:
                    prompt = PROMPTS[0] if written[0].startswith(PROMPTS[0]) else PROMPTS[1]
                    typed = written[0][len(prompt):] + "\n"
                    written = [prompt + written[1]] + written[2:]
                result = subprocess.run(["bash", "-c", command], cwd=folder, env=environment,
                                        input=(typed or "").encode(), capture_output=True,
                                        timeout=60)
                ran += 1
                out = result.stdout.decode("utf-8", "replace").rstrip("\n").split("\n")
                if result.stdout == b"":
                    out = []
                out = [line.rstrip(" ") for line in out]
                written = [line.rstrip(" ") for line in written]
                if out != written or result.returncode != 0:
                    faults.append("%s: $ %s\n  shown:   %r\n  written: %r (status %d)%s" % (
                        name, command, written, out, result.returncode,
                        "\n  " + result.stderr.decode("utf-8", "replace") if result.stderr else ""))
    finally:
        shutil.rmtree(folder)
    return faults, ran


def main():
    source, build = sys.argv[1], sys.argv[2]
    python = sys.argv[3] if len(sys.argv) > 3 else ""
    work = tempfile.mkdtemp(prefix="examples_prefix_")
    try:
        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       capture_output=True)
        tools = os.path.join(work, "bin")
        os.mkdir(tools)
        os.symlink(os.path.join(build, "console", "hanja"), os.path.join(tools, "hanja"))
        if python:
            os.symlink(python, os.path.join(tools, "python3"))
        environment = dict(os.environ, LC_ALL="C.UTF-8",
                           PATH=tools + os.pathsep + os.environ.get("PATH", ""),
                           PKG_CONFIG_PATH=os.path.join(prefix, "lib", "pkgconfig"),
                           LD_LIBRARY_PATH=os.path.join(prefix, "lib"),
                           PYTHONPATH=os.path.join(build, "python"))
        documents = [("README.md", readme_examples(os.path.join(source, "README.md"))),
                     ("hanja(1)", manual_examples(os.path.join(source, "console", "hanja.1.in")))]
        faults, ran = [], 0
        for name, blocks in documents:
            if not python:
                blocks = [b for b in blocks if not any("python3" in line for line in b)]
            found, count = run_document(name, blocks, environment)
            faults += found
            ran += count
        for fault in faults:
            print(fault)
        print("%d commands of the examples run, %d not as shown%s" % (
            ran, len(faults), "" if python else "; the Python module is not built, and its"
            " examples are left out"))
        return 1 if faults else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
