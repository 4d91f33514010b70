"""The page in Debian's chromium, headless, against the program: what the page shows is what the
program writes for the same text and options, whatever the text, the style, the encoding or the
way in (the address, the text box, a file), ruby shown as ruby and nothing of the text's own HTML
read as HTML. Each case is a test of its own.

usage: page_test.py CASE PAGE PROGRAM [CHROMIUM]
"""

import concurrent.futures
import html
import html.parser
import os
import random
import re
import socket
import subprocess
import sys
import tempfile
import threading
import urllib.parse
from pathlib import Path

import browser

HERE = Path(__file__).resolve().parent
HEADER = HERE.parent.parent / "hanja" / "include" / "hanja" / "hanja.h"

# What the test does in the page, as a person would: type, choose, and wait until the page shows
# that it is done, by what it shows rather than by a time. What it shows is written as the browser
# writes what is under out as HTML, the page's blocks of lines left out: text escaped, and each
# element as its tags and attributes, so that ruby shown as ruby and a tag of the text's shown as
# text are told apart. as_shown writes the program's output the same way.
TOOLS = """
window.test = {
    until(predicate) {
        return new Promise((resolve) => {
            const observer = new MutationObserver(() => check());
            const check = () => {
                if (predicate()) {
                    observer.disconnect();
                    resolve();
                }
            };
            observer.observe(document.documentElement,
                             {subtree: true, childList: true, characterData: true, attributes: true});
            check();
        });
    },
    done() {
        const out = document.getElementById('out');
        return this.until(() => out.getAttribute('aria-busy') === 'false');
    },
    async shown() {
        await this.done();
        const out = document.getElementById('out');
        const blocks = [...out.childNodes];
        if (blocks.length && blocks.every((b) => b.localName === 'div' && !b.hasAttributes()))
            return blocks.map((block) => block.innerHTML).join('');
        return out.innerHTML;
    },
    async type(text) {
        const box = document.getElementById('text');
        box.value = text;
        box.dispatchEvent(new Event('input', {bubbles: true}));
        return this.shown();
    },
    words(lines) {
        const box = document.getElementById('dictionary');
        box.value = lines;
        box.dispatchEvent(new Event('input'));
    },
    styles() {
        return [...document.querySelectorAll('input[name="style"]')]
            .map((choice) => ({options: Number(choice.value), label: choice.labels[0].textContent}));
    },
    async style(options) {
        document.querySelector(`input[name="style"][value="${options}"]`).click();
        return this.shown();
    },
    encoding(value) {
        const select = document.getElementById('encoding');
        select.value = value;
        select.dispatchEvent(new Event('change', {bubbles: true}));
    },
    async opened(name) {
        const status = document.getElementById('status');
        await this.until(() => status.textContent.startsWith(name + ':'));
        return {out: await this.shown(), status: status.textContent};
    },
};
"""


def fail(message):
    print(message)
    sys.exit(1)


def options_of_header():
    """The option bits of hanja.h, by name."""
    found = dict(re.findall(r"#define HANJA_TEXT_(\w+) (\d+)U", HEADER.read_text()))
    return {name: int(value) for name, value in found.items()}


STYLE_FLAGS = {"ANNOTATE": "-a", "HANGUL_FIRST": "-A", "MARK_GUESSES": "-m", "RUBY": "--ruby"}


def flags_of(options):
    """The program's flags for the options of a style, apart by spaces: its style (-t, -a, -A, -m
    or --ruby), then -n, -u or -nu."""
    bits = options_of_header()
    for name, bit in bits.items():
        if options & bit and name not in {"UTF8", "AS_LISTED", *STYLE_FLAGS}:
            fail(f"the page has a style of HANJA_TEXT_{name}, whose option of the program this "
                 "test does not know: add it to flags_of")
    styles = [flag for name, flag in STYLE_FLAGS.items() if options & bits[name]]
    if len(styles) > 1:
        fail(f"the page has a style of the options {options}, of the styles {styles}: the library "
             "writes one, the program takes one")
    letters = "n" * bool(options & bits["AS_LISTED"]) + "u" * bool(options & bits["UTF8"])
    return (styles or ["-t"])[0] + (f" -{letters}" if letters else "")


# Ruby as hanja.h says that the library writes it.
RUBY = re.compile(r"<ruby>([^<]*)<rp>\(</rp><rt>([^<]*)</rt><rp>\)</rp></ruby>")


def escaped(text):
    """Text as a browser writes it in HTML."""
    return html.escape(text, quote=False).replace("\xa0", "&nbsp;")


def as_shown(flags, output):
    """The program's output as the page must show it, written as test.shown() writes what it
    shows: as text, and in ruby style the program's ruby as elements; whatever else looks like HTML
    is the text's own, left by the program as it was, and shown as text."""
    if "--ruby" not in flags:
        return escaped(output)
    written = []
    at = 0
    for ruby in RUBY.finditer(output):
        written.append(escaped(output[at:ruby.start()]))
        written.append(f"<ruby>{escaped(ruby[1])}<rp>(</rp><rt>{escaped(ruby[2])}</rt><rp>)</rp>"
                       "</ruby>")
        at = ruby.end()
    written.append(escaped(output[at:]))
    return "".join(written)


class Program:
    def __init__(self, path):
        self.path = path

    def run(self, flags, *more, data=b""):
        """The program's output, its errors and its status, run with the flags, apart by spaces,
        and more arguments, as they are."""
        done = subprocess.run([self.path, *flags.split(), *more], input=data, capture_output=True,
                              check=False)
        return done.stdout, done.stderr.decode(), done.returncode

    def text(self, flags, text, *more):
        """What the program writes for the text in UTF-8."""
        out, error, status = self.run(flags, *more, data=text.encode())
        if status != 0:
            fail(f"hanja {flags} failed ({status}): {error}")
        return out.decode()

    def shown(self, flags, text, *more):
        """What the page must show for the text in UTF-8, written as test.shown() writes it."""
        return as_shown(flags, self.text(flags, text, *more))


def table():
    """The table's texts, and runs of Hanja longer than one is read at once (32) and annotated at
    once (256)."""
    texts = []
    for line in (HERE / "texts.txt").read_text(encoding="utf-8").splitlines():
        if not line.startswith("#"):
            texts.append(line.replace("\\n", "\n").replace("\\t", "\t"))
    hanja = "大韓民國國際勞動機構羅列不動産音樂李歷史老人"
    texts.append((hanja * 3)[:40] + "의")
    texts.append("李" + hanja * 20)
    texts.append("")
    return texts


def large_text(size, seed):
    """A text of a few megabytes, larger than the pieces that the page converts, of words of
    Hanja of every length beside Hangul, ASCII and line ends, so that the places where the pieces
    are cut fall inside characters and inside runs."""
    rng = random.Random(seed)
    hanja = "大韓民國際勞動機構羅列不産音樂李歷史老人女子園率直便所比法律確旋金九浦十月困難樂郞𠃗"
    words = ["의", "은", "한국어", "and", "42", "가", "을", "\n"]
    lengths = (1, 2, 2, 2, 3, 3, 4, 4, 5) * 4 + (33,)
    parts = []
    length = 0
    while length < size:
        if rng.random() < 0.4:
            word = "".join(rng.choice(hanja) for _ in range(rng.choice(lengths)))
        else:
            word = rng.choice(words)
        parts.append(word)
        parts.append(rng.choice(" \n" if word != "\n" else " "))
        length += len(word) * 3
    return "".join(parts)


def euc_kr_text(size, seed):
    """Korean text of a few megabytes in EUC-KR, as bench/sample_text writes it: syllables and
    Hanja of KS X 1001 in words, and lines."""
    rng = random.Random(seed)
    text = bytearray()
    while len(text) < size:
        for _ in range(rng.randint(1, 4)):
            first = 0xCA if rng.random() < 0.4 else 0xB0
            leads = 52 if first == 0xCA else 25
            text += bytes((first + rng.randrange(leads), 0xA1 + rng.randrange(94)))
        text += b"\n" if rng.random() < 0.1 else b" "
    return bytes(text)


def open_page(chromium, page_file, *extra, fragment=""):
    instance = browser.Browser(chromium, *extra)
    page = instance.open_page()
    page.go(Path(page_file).resolve().as_uri() + fragment)
    page.run(f"() => {{ {TOOLS} }}")
    if page.troubles():
        instance.close()
        fail("the page reported: " + "; ".join(page.troubles()))
    return instance, page


def compare(failures, what, expected, shown):
    if shown != expected:
        failures.append(f"{what}:\n  program: {expected!r}\n  page:    {shown!r}")


def finish(failures, page=None):
    troubles = page.troubles() if page else []
    if troubles:
        failures.append("the page reported: " + "; ".join(troubles))
    if failures:
        fail("\n".join(failures))
    print("passed")


def case_address(chromium, page_file, program):
    """The text after the # of the address, as chromium's --dump-dom shows the page once loaded:
    the text encoded, and as it stands."""
    fragments = [(urllib.parse.quote(text, safe=""), text) for text in table()]
    fragments += [("大韓民國", "大韓民國"), ("100%", "100%"), ("%E6%A8%82%", "%E6%A8%82%")]

    def dumped(fragment):
        with tempfile.TemporaryDirectory(prefix="hanja-web-") as profile:
            done = subprocess.run(
                [chromium, *browser.flags(profile), "--dump-dom",
                 Path(page_file).resolve().as_uri() + "#" + fragment],
                capture_output=True, check=False, timeout=browser.PATIENCE)
        return done.stdout.decode(), done.returncode, done.stderr.decode(errors="replace")

    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        pages = list(pool.map(dumped, (fragment for fragment, _ in fragments)))
    failures = []
    for (fragment, text), (dom, status, said) in zip(fragments, pages):
        out = OutOfPage()
        out.feed(dom)
        if not out.found:
            said = "\n".join(line for line in said.splitlines() if "dbus" not in line)
            failures.append(f"#{fragment}: no element whose id is out in the page (status "
                            f"{status}):\n{dom[:2000]}\nchromium said:\n{said[-3000:]}")
            continue
        compare(failures, f"#{fragment}", program.text("-tu", text), "".join(out.text))
    finish(failures)


class OutOfPage(html.parser.HTMLParser):
    """The text content of the element whose id is out."""

    def __init__(self):
        super().__init__()
        self.depth = 0
        self.found = False
        self.text = []

    def handle_starttag(self, tag, attrs):
        if self.depth:
            self.depth += 1
        elif ("id", "out") in attrs:
            self.depth = 1
            self.found = True

    def handle_endtag(self, tag):
        if self.depth:
            self.depth -= 1

    def handle_data(self, data):
        if self.depth:
            self.text.append(data)


# HTML meant to run a script, beside Hanja: a script, handlers that run without a click, and ruby
# of the text's own, with a handler and with an image in its reading.
HOSTILE = ("<script>window.ran = 'script'</script>大韓<img src=x onerror=\"window.ran = 'img'\">"
           "民國<svg onload=\"window.ran = 'svg'\">李</svg>"
           "<ruby onclick=\"window.ran = 'ruby'\">漢字</ruby>"
           "<ruby>x<rp>(</rp><rt><img src=x onerror=\"window.ran = 'rt'\"></rt><rp>)</rp></ruby>")

# What is under out that is not the library's ruby, and what the text's scripts set, once a handler
# of the test's own has run: its image, made as a page that read the text as HTML would make the
# text's, is refused after any of the text's would have been, and its handler runs after theirs.
PROBE = """async () => {
    const strangers = [...document.getElementById('out').querySelectorAll('*')]
        .filter((e) => !['ruby', 'rt', 'rp'].includes(e.localName) || e.attributes.length > 0)
        .map((e) => e.outerHTML);
    await new Promise((resolve) => {
        window.probed = resolve;
        document.createElement('div').innerHTML = '<img src="probe.png" onerror="probed()">';
    });
    return {strangers, ran: window.ran ?? null};
}"""


def case_hostile(chromium, page_file, program):
    """A text after the # of HTML meant to run a script, in ruby style: the page shows it as the
    program writes it, under out nothing but text and the elements ruby, rt and rp without
    attributes, and nothing of the text's has run by the time that the test's own handler has.
    The page's policy lets inline scripts run, the page's own, and so handlers too: only the way
    the page shows a text keeps the text's from running."""
    instance, page = open_page(chromium, page_file,
                               fragment="#" + urllib.parse.quote(HOSTILE, safe=""))
    bits = options_of_header()
    failures = []
    with instance:
        for options in (bits["RUBY"], bits["RUBY"] | bits["AS_LISTED"]):
            flags = flags_of(options | bits["UTF8"])
            compare(failures, f"{flags} of the text", program.shown(flags, HOSTILE),
                    page.run("(options) => test.style(options)", options))
            found = page.run(PROBE)
            if found["strangers"] or found["ran"] is not None:
                failures.append(f"{flags}: {found}")
        # The test's image is refused, as the policy refuses every image.
        failures += [f"the page reported: {trouble}" for trouble in page.troubles()
                     if "probe.png" not in trouble]
        finish(failures)


def case_styles(chromium, page_file, program):
    """Every text of the table in every style that the page has, typed into its box."""
    instance, page = open_page(chromium, page_file)
    failures = []
    with instance:
        styles = page.run("() => test.styles()")
        if len(styles) < 3:
            failures.append(f"the page has only these styles: {styles}")
        for style in styles:
            flags = flags_of(style["options"] | options_of_header()["UTF8"])
            page.run("(options) => test.style(options)", style["options"])
            for text in table():
                compare(failures, f"{style['label']} ({flags}) of {text!r}",
                        program.shown(flags, text), page.run("(text) => test.type(text)", text))
        finish(failures, page)


def case_large(chromium, page_file, program):
    """Texts of megabytes, converted in pieces by workers: one typed, then as files in UTF-8 in
    every style, and one of a single line, which no worker shares; and a text typed while a large
    one is converted wins over it, whichever ends first. (The files spare the text box, which
    takes the browser seconds to lay out again for every change of a text so large.)"""
    work = Path(tempfile.mkdtemp(prefix="hanja-web-large-"))
    text = large_text(3 << 20, 1)
    line = large_text(3 << 19, 5).replace("\n", " ")
    failures = []
    instance, page = open_page(chromium, page_file)
    with instance:
        compare(failures, f"{len(text)} characters typed", program.shown("-tu", text),
                page.run("(text) => test.type(text)", text))
        last = page.run("""(large, small) => {
            const box = document.getElementById('text');
            box.value = large;
            box.dispatchEvent(new Event('input', {bubbles: true}));
            return test.type(small);
        }""", text, "大韓民國")
        compare(failures, "a text typed over a large one", program.shown("-tu", "大韓民國"), last)
        page.run("(value) => test.encoding(value)", "utf-8")
        for style in page.run("() => test.styles()"):
            flags = flags_of(style["options"] | options_of_header()["UTF8"])
            page.run("(options) => test.style(options)", style["options"])
            for name, content in (("lines", text), ("line", line)):
                path = work / f"{name}-{style['options']}.txt"
                path.write_text(content, encoding="utf-8")
                compare(failures, f"{len(content)} characters of {name} in {style['label']} "
                        f"({flags})", program.shown(flags, content), open_file(page, path)["out"])
        finish(failures, page)


def choose_file(page, path):
    """The file chosen in the page's file box, as a person would choose it."""
    element = page.call("Runtime.evaluate", expression="document.getElementById('file')")
    page.call("DOM.setFileInputFiles", files=[str(path)], objectId=element["result"]["objectId"])


def open_file(page, path):
    choose_file(page, path)
    return page.run("(name) => test.opened(name)", path.name)


def case_files(chromium, page_file, program):
    """Files opened from disk: EUC-KR as EUC-KR and as the file shows, in every style, its output
    shown in UTF-8 and saved as such, as the program writes it (ruby as its HTML); UTF-8 as UTF-8
    and as the file shows; and UTF-8 read as EUC-KR said to look like UTF-8, as the program says
    it."""
    work = Path(tempfile.mkdtemp(prefix="hanja-web-files-"))
    encodable = []
    for text in table():
        try:
            encodable.append(text.encode("euc_kr"))
        except UnicodeEncodeError:
            pass
    euc_kr = b"\n".join(encodable) + b"\n" + euc_kr_text(5 << 19, 2)
    utf8 = ("\n".join(table()) + large_text(3 << 19, 3)).encode()
    failures = []
    instance, page = open_page(chromium, page_file)
    with instance:
        downloads = work / "downloads"
        instance.call("Browser.setDownloadBehavior", behavior="allow",
                      downloadPath=str(downloads), eventsEnabled=True)
        for style in page.run("() => test.styles()"):
            flags = flags_of(style["options"])
            expected = program.run(flags, data=euc_kr)[0].decode("cp949")
            page.run("(options) => test.style(options)", style["options"])
            for encoding in ("euc-kr", "detect"):
                page.run("(value) => test.encoding(value)", encoding)
                path = work / f"{encoding}-{style['options']}.txt"
                path.write_bytes(euc_kr)
                shown = open_file(page, path)
                what = f"an EUC-KR file read as {encoding}, {style['label']} ({flags})"
                compare(failures, what, as_shown(flags, expected), shown["out"])
                if "EUC-KR" not in shown["status"] or "UTF-8" in shown["status"]:
                    failures.append(f"{path.name}: the status is {shown['status']!r}")
            since = len(instance.events)
            page.run("() => document.getElementById('save').click()")
            instance.wait_for(lambda e: e["method"] == "Browser.downloadProgress"
                              and e["params"]["state"] in ("completed", "canceled"), since)
            saved = downloads / path.name.replace(".txt", ".hangul.txt")
            compare(failures, f"{what}, saved", expected.encode(),
                    saved.read_bytes() if saved.exists() else list(downloads.iterdir()))

        page.run("(options) => test.style(options)", 0)
        # The second is EUC-KR too, of other characters, as Hanja in UTF-8 may be: read as
        # EUC-KR, it gives no sign of UTF-8.
        hanja_alone = "大韓民國\n".encode() * 3
        if program.run("-t", data=hanja_alone)[1]:
            failures.append("the program finds that 大韓民國 in UTF-8 looks like UTF-8")
        for name, text in (("utf-8", utf8), ("hanja-alone", hanja_alone)):
            expected = program.shown("-tu", text.decode())
            for encoding in ("utf-8", "detect"):
                page.run("(value) => test.encoding(value)", encoding)
                path = work / f"{name}-{encoding}.txt"
                path.write_bytes(text)
                shown = open_file(page, path)
                compare(failures, f"{name} in UTF-8 read as {encoding}", expected, shown["out"])
                if "UTF-8" not in shown["status"] or "looks like" in shown["status"]:
                    failures.append(f"{path.name}: the status is {shown['status']!r}")
        page.run("(value) => test.encoding(value)", "euc-kr")
        path = work / "utf-8-as-euc-kr.txt"
        path.write_bytes(utf8)
        said = program.run("-t", str(path))[1]
        shown = open_file(page, path)
        if "looks like UTF-8" not in said or "looks like UTF-8" not in shown["status"]:
            failures.append(f"UTF-8 read as EUC-KR: the program says {said!r}, the page "
                            f"{shown['status']!r}")
        finish(failures, page)


def case_lookups(chromium, page_file, program):
    """One character typed alone: a syllable's Hanja as hanja -u answers, a Hanja's readings as
    hanja -ru does, and with wide as -ux and -rux; nothing where the program takes no such
    question or the text is more than one character."""
    characters = ["가", "갇", "똠", "민", "樂", "郞", "郎", "一", "慜", "\uF914", "\U0002F800",
                  "\U000200D7", "丗", "a", "😀", "ㄱ", " 가\n", "가나", "大韓"]
    failures = []
    instance, page = open_page(chromium, page_file)
    with instance:
        for wide in (False, True):
            page.run("(wide) => { const box = document.getElementById('wide');"
                     " if (box.checked !== wide) box.click(); }", wide)
            for text in characters:
                page.run("(text) => test.type(text)", text)
                shown = page.run("""() => document.getElementById('lookup').hidden ? null
                                    : document.getElementById('answer').textContent""")
                alone = text.strip()
                flags = "-u" if "가" <= alone <= "힣" else "-ru"
                if wide:
                    flags += "x"
                answer, _, status = program.run(flags, "--", alone)
                expected = answer.decode().removesuffix("\n") if status == 0 else None
                compare(failures, f"{text!r} ({flags})", expected, shown)
        finish(failures, page)


def case_dictionary(chromium, page_file, program):
    """The user's words, as hanja -d reads them from a file, in every style; a space for the tab;
    and a line that is no word, named as the program names it, the text read without them."""
    work = Path(tempfile.mkdtemp(prefix="hanja-web-words-"))
    words = "# names\n金九\t김구\n金浦 김포\n\n行列\t항렬\n女子\t녀자\n"
    text = "金九와 金浦에서 行列 女子 大韓民國 金大中"
    good = work / "words.txt"
    good.write_text(words.replace("金浦 ", "金浦\t"), encoding="utf-8")
    bad = work / "bad.txt"
    bad.write_text("金九\t김구\n大韓\t대\n", encoding="utf-8")
    failures = []
    instance, page = open_page(chromium, page_file)
    with instance:
        page.run("(text) => test.type(text)", text)
        for style in page.run("() => test.styles()"):
            flags = flags_of(style["options"] | options_of_header()["UTF8"])
            page.run("(lines) => test.words(lines)", words)
            compare(failures, f"words in {style['label']} ({flags})",
                    program.shown(flags, text, "-d", str(good)),
                    page.run("(options) => test.style(options)", style["options"]))
        page.run("(options) => test.style(options)", 0)
        page.run("(lines) => test.words(lines)", bad.read_text(encoding="utf-8"))
        said = program.run("-tu", "-d", str(bad), data=text.encode())[1]
        why = re.search(r":(\d+): (.*)", said)
        error = page.run("() => document.getElementById('dictionary-error').textContent")
        if not why or not error.startswith(f"Line {why[1]}: {why[2]}"):
            failures.append(f"the program says {said!r}, the page {error!r}")
        compare(failures, "the text beside words that are wrong", program.shown("-tu", text),
                page.run("() => test.shown()"))
        finish(failures, page)


class CountingProxy:
    """A proxy on the loopback that answers nothing and counts who came: with the browser told to
    use it, any request for any address comes here, the page's or the browser's own."""

    def __init__(self):
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen()
        self.port = self.server.getsockname()[1]
        self.requests = []
        self.came = threading.Event()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.server.accept()
            except OSError:
                return
            with connection:
                line = connection.recv(4096).split(b"\r\n")[0].decode(errors="replace")
                self.requests.append(line)
                if "hanja.invalid" in line:
                    self.came.set()

    def close(self):
        self.server.close()


def case_requests(chromium, page_file, program):
    """Opened from file://, the page converts what is typed, looks up, reads words and a file
    large enough for its workers, copies, saves and links, and makes no request: the browser's
    network events of the page and of every worker it starts, each watched from its start, name
    nothing but the page's file and its own workers' scripts, made in memory (blob:). Requests
    that a script of the page's would make are refused by its policy, and reach no proxy that the
    browser is told to send every request through; a page without the policy that makes one shows
    that both the events and the proxy see it. The proxy cannot tell the page's requests from the
    browser's own, which even these flags leave (its clock, its updates): it is asked about the
    address that the test's scripts ask for alone."""
    proxy = CountingProxy()
    work = Path(tempfile.mkdtemp(prefix="hanja-web-requests-"))
    fragment = "#" + urllib.parse.quote("大韓民國")
    instance, page = open_page(chromium, page_file, f"--proxy-server=127.0.0.1:{proxy.port}",
                               "--proxy-bypass-list=<-loopback>", fragment=fragment)
    failures = []
    started = []

    def watch(event):
        # A worker waits for this before it runs: its network is watched from its first request.
        if event["method"] == "Target.attachedToTarget" and event.get("sessionId") == page.session:
            child = event["params"]["sessionId"]
            started.append(event["params"]["targetInfo"]["type"])
            instance.call("Network.enable", child)
            instance.call("Runtime.runIfWaitingForDebugger", child)

    with instance:
        instance.hooks.append(watch)
        page.call("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=True,
                  flatten=True)
        where = page.run("() => [location.protocol, document.getElementById('out').textContent]")
        compare(failures, "the page from file://", ["file:", program.text("-tu", "大韓民國")], where)
        page.call("DOM.focus", objectId=page.call(
            "Runtime.evaluate", expression="document.getElementById('text')")["result"]["objectId"])
        page.call("Input.insertText", text="李")
        compare(failures, "李 typed", program.shown("-tu", "大韓民國李"),
                page.run("() => test.shown()"))
        page.run("() => test.type('樂')")
        page.run("() => document.getElementById('wide').click()")
        page.run("(options) => test.style(options)", 2)
        page.run("(lines) => test.words(lines)", "金九\t김구")
        page.run("() => document.getElementById('copy').click()")
        path = work / "text.txt"
        path.write_text(large_text(3 << 20, 4), encoding="utf-8")
        open_file(page, path)
        page.run("() => document.getElementById('save').click()")
        page.run("() => document.getElementById('link').click()")
        requests = [e["params"]["request"]["url"] for e in instance.events
                    if e["method"] == "Network.requestWillBeSent"]
        elsewhere = [url for url in requests if not url.startswith(("file:", "blob:"))]
        if elsewhere:
            failures.append(f"the page's requests: {elsewhere}")
        if "worker" not in started:
            failures.append(f"the large file was converted by no worker: {started}")
        failures += [f"the page reported: {trouble}" for trouble in page.troubles()]

        # What a script of the page's would do, refused.
        attempt = "http://hanja.invalid/from-the-page"
        refused = page.run("""async (address) => {
            const refusals = [];
            let all;
            const done = new Promise((resolve) => { all = resolve; });
            document.addEventListener('securitypolicyviolation', (event) => {
                refusals.push(event.effectiveDirective);
                if (refusals.length === 3)
                    all();
            });
            const image = new Image();
            image.src = address + '.png';
            try { await fetch(address); } catch { /* refused */ }
            try { new WebSocket(address.replace('http', 'ws')); } catch { /* refused */ }
            await done;
            return refusals.sort();
        }""", attempt)
        compare(failures, "the page's policy", ["connect-src", "connect-src", "img-src"], refused)

        # The control: a request made, seen by both.
        control = "http://hanja.invalid/control.png"
        since = len(instance.events)
        page.go("data:text/html," + urllib.parse.quote(f'<img src="{control}">'))
        page.wait_for("Network.requestWillBeSent", since, lambda p: p["request"]["url"] == control)
        if not proxy.came.wait(browser.PATIENCE):
            failures.append("the control's request went past the proxy")
        seen = [line for line in proxy.requests if "hanja.invalid" in line]
        if len(seen) != 1 or control not in seen[0]:
            failures.append(f"the proxy saw these of the test's address: {seen}")
    proxy.close()
    finish(failures)


def case_usable(chromium, page_file, program):
    """Every control has a label, and the page fits a phone's width without scrolling sideways,
    a long text and the lookups shown."""
    del program
    failures = []
    instance, page = open_page(chromium, page_file)
    with instance:
        unlabelled = page.run("""() => [...document.querySelectorAll('input, select, textarea, button')]
            .filter((control) => control.labels.length === 0
                    && !control.getAttribute('aria-label')
                    && !(control.tagName === 'BUTTON' && control.textContent.trim()))
            .map((control) => control.outerHTML)""")
        if unlabelled:
            failures.append(f"controls without a label: {unlabelled}")
        for width in (320, 360, 1280):
            page.call("Emulation.setDeviceMetricsOverride", width=width, height=800,
                      deviceScaleFactor=1, mobile=width < 1000)
            for text in ("樂", "大韓民國" * 200, "x" * 500):
                page.run("(text) => test.type(text)", text)
                wide = page.run("() => [document.documentElement.scrollWidth, innerWidth]")
                if wide[0] > wide[1]:
                    failures.append(f"at {width} px, {text[:8]!r}...: {wide[0]} px wide")
        finish(failures, page)


CASES = {name[len("case_"):]: case for name, case in globals().items()
         if name.startswith("case_")}


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in CASES:
        fail(f"usage: page_test.py {'|'.join(CASES)} PAGE PROGRAM [CHROMIUM]")
    chromium = browser.find_chromium(sys.argv[4] if len(sys.argv) == 5 else None)
    if not os.path.exists(sys.argv[2]):
        fail(f"no page at {sys.argv[2]}: build it first")
    CASES[sys.argv[1]](chromium, sys.argv[2], Program(sys.argv[3]))


if __name__ == "__main__":
    main()
