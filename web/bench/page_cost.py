"""The page's costs, in Debian's chromium, headless: its size and its module's; the time from
opening it to its first conversion; and the time to convert the 64 MB texts of bench/text_cost.sh,
opened as files in UTF-8 as a person would open them, against hanja -tu through a pipe on the same
texts. The page measures itself, with performance.now(), and leaves what it measured as user timing
entries: hanja:first-conversion, a mark from the page's start; hanja:file, a measure from a file's
bytes to its text converted; hanja:file-chosen, a mark when the file was chosen. Each figure is the
best of five.

usage: page_cost.py PAGE MODULE PROGRAM SAMPLE_TEXT [CHROMIUM]
"""

import os
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests"))
import browser  # noqa: E402
import page_test  # noqa: E402

SIZE = 64 << 20
RUNS = 5


def best_of_program(program, text):
    best = None
    for _ in range(RUNS):
        with open(text, "rb") as given:
            start = time.monotonic()
            filter_ = subprocess.Popen([program, "-tu"], stdin=given, stdout=subprocess.PIPE)
            subprocess.run(["cat"], stdin=filter_.stdout, stdout=subprocess.DEVNULL, check=True)
            filter_.stdout.close()
            filter_.wait()
            took = (time.monotonic() - start) * 1000
        best = took if best is None else min(best, took)
    return best


def first_conversion(chromium, page):
    best = None
    for _ in range(RUNS):
        instance, tab = page_test.open_page(chromium, page,
                                            fragment="#" + urllib.parse.quote("大韓民國"))
        with instance:
            took = tab.run("() => performance.getEntriesByName('hanja:first-conversion')[0]"
                           ".startTime")
        best = took if best is None else min(best, took)
    return best


def page_conversions(chromium, page, text):
    """The best of the conversions, and of the whole from choosing the file to the frame after
    its text is shown."""
    instance, tab = page_test.open_page(chromium, page)
    converted = shown = None
    with instance:
        tab.run("(value) => test.encoding(value)", "utf-8")
        for run in range(RUNS):
            named = Path(text).with_name(f"{Path(text).stem}-{run}.txt")
            os.link(text, named)
            page_test.choose_file(tab, named)
            took = tab.run("""async (name) => {
                const status = document.getElementById('status');
                await test.until(() => status.textContent.startsWith(name + ':'));
                await test.done();
                await new Promise((painted) => requestAnimationFrame(() => setTimeout(painted)));
                const chosen = performance.getEntriesByName('hanja:file-chosen').at(-1);
                const file = performance.getEntriesByName('hanja:file').at(-1);
                return [file.duration, performance.now() - chosen.startTime];
            }""", named.name)
            converted = took[0] if converted is None else min(converted, took[0])
            shown = took[1] if shown is None else min(shown, took[1])
    return converted, shown


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit("usage: page_cost.py PAGE MODULE PROGRAM SAMPLE_TEXT [CHROMIUM]")
    page, module, program, sample_text = sys.argv[1:5]
    chromium = browser.find_chromium(sys.argv[5] if len(sys.argv) == 6 else None)
    print(f"the page: {os.path.getsize(page)} bytes, its module {os.path.getsize(module)} bytes")
    print(f"from opening the page to its first conversion: {first_conversion(chromium, page):.0f} ms")
    with tempfile.TemporaryDirectory(prefix="hanja-page-cost-") as work:
        for name, hanja_words in (("few", 5), ("many", 60)):
            text = Path(work) / f"{name}.txt"
            # As text_cost.sh makes them: EUC-KR, converted by iconv and cut to 64 MB.
            subprocess.run(f'"{sample_text}" {SIZE} {hanja_words} | iconv -f EUC-KR -t UTF-8 '
                           f'| head -c {SIZE} >"{text}"', shell=True, check=True)
            pipe = best_of_program(program, text)
            converted, shown = page_conversions(chromium, page, text)
            print(f"{name} ({hanja_words} words of Hanja in a hundred): hanja -tu {pipe:.0f} ms; the page "
                  f"converts it in {converted:.0f} ms ({converted / pipe:.2f}x), and shows it "
                  f"{shown:.0f} ms after the file is chosen ({shown / pipe:.2f}x)")


if __name__ == "__main__":
    main()
