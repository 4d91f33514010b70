"""The cost of the Python module: hanja.read on the 64 MB text of text_cost.sh with one word in
twenty of Hanja, against hanja -tu on it through a pipe and against str.translate with a dict of
the same readings, and on the text as dense as text_cost.sh's densest, 60 words in a hundred,
against hanja -tu on that; Reader.feed on the first text a line at a time; and the time of
importing the module beside that of starting Python alone. Each the best of five, but the
imports, the mean of a hundred runs of each, in turn.

usage: PYTHONPATH=MODULE_DIRECTORY python3 python_cost.py TOOL SAMPLE_TEXT
"""

import subprocess
import sys
import tempfile
import time

import hanja

tool, sample_text = sys.argv[1], sys.argv[2]
SIZE = 1 << 26
over = False


def best_of(runs, work):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        work()
        took = time.perf_counter() - start
        best = took if best is None or took < best else best
    return best


def report(what, ratio, target, better="lower"):
    global over
    met = ratio <= target if better == "lower" else ratio >= target
    over |= not met
    print("%s: %.2fx (target %s%gx)" % (what, ratio, "at most " if better == "lower" else "at least ", target))


def sample(work, hanja_in_a_hundred):
    """The sample text in UTF-8, in a file and as a str."""
    euc_kr = subprocess.run([sample_text, str(SIZE), str(hanja_in_a_hundred)], capture_output=True,
                            check=True).stdout
    # The last character may be cut short; the text is cut to the same size as text_cost.sh's.
    utf8 = euc_kr.decode("euc_kr", "ignore").encode()[:SIZE]
    path = "%s/%d.utf8" % (work, hanja_in_a_hundred)
    with open(path, "wb") as f:
        f.write(utf8)
    return path, utf8.decode("utf-8", "ignore")


def read_against_the_tool(path, text):
    """hanja -tu through a pipe and hanja.read on the text, one run of each in turn, so that a
    machine that speeds up or slows down meanwhile weighs on both alike."""
    def pipe():
        subprocess.run("%s -tu < %s | cat > /dev/null" % (tool, path), shell=True, check=True)

    tool_s = read_s = float("inf")
    for _ in range(5):
        tool_s = min(tool_s, best_of(1, pipe))
        read_s = min(read_s, best_of(1, lambda: hanja.read(text)))
    return tool_s, read_s


with tempfile.TemporaryDirectory() as work:
    path, text = sample(work, 5)
    tool_s, read_s = read_against_the_tool(path, text)
    print("hanja -tu through a pipe: %.0f ms; hanja.read: %.0f ms" % (1000 * tool_s, 1000 * read_s))
    report("hanja.read against hanja -tu", read_s / tool_s, 1.5)
    dense_path, dense = sample(work, 60)
    dense_tool_s, dense_read_s = read_against_the_tool(dense_path, dense)
    del dense  # 55 MB that nothing after needs
    print("the dense text: hanja -tu through a pipe: %.0f ms; hanja.read: %.0f ms" %
          (1000 * dense_tool_s, 1000 * dense_read_s))
    report("hanja.read against hanja -tu, the dense text", dense_read_s / dense_tool_s, 1.2)

    readings = {}
    for lead in range(0xCA, 0xFE):
        for trail in range(0xA1, 0xFF):
            ideograph = bytes([lead, trail]).decode("euc_kr")
            readings[ord(ideograph)] = hanja.read(ideograph, as_listed=True)
    translate_s = best_of(3, lambda: text.translate(readings))
    print("str.translate: %.0f ms" % (1000 * translate_s))
    report("str.translate against hanja.read", translate_s / read_s, 20, better="higher")

    lines = text.splitlines(keepends=True)

    def feed():
        reader = hanja.Reader()
        for line in lines:
            reader.feed(line)
        reader.finish()

    feed_s = best_of(5, feed)
    print("Reader.feed, %d lines: %.0f ms" % (len(lines), 1000 * feed_s))
    report("Reader.feed a line at a time against hanja -tu", feed_s / tool_s, 3)

    def starts(code):
        return subprocess.run([sys.executable, "-c", code], check=True)

    pass_s = import_s = 0.0
    for _ in range(100):
        pass_s += best_of(1, lambda: starts("pass"))
        import_s += best_of(1, lambda: starts("import hanja"))
    print("python3 -c pass: %.1f ms; python3 -c 'import hanja': %.1f ms: %.3fx" %
          (10 * pass_s, 10 * import_s, import_s / pass_s))

if over:
    print("over target", file=sys.stderr)
    sys.exit(1)
