"""The module hanja: the same answers as the program gives, as the character set and Unicode have
them, for str, in pieces, from threads; and its errors."""

import os
import re
import signal
import subprocess
import sys
import threading
import time

import pytest

import hanja

PROGRAM = os.environ["HANJA_PROGRAM"]


def program(*args, text=""):
    """What the program writes, in UTF-8, for the arguments and standard input."""
    return subprocess.run(
        [PROGRAM, *args], input=text.encode(), capture_output=True, check=True
    ).stdout.decode()


# A text of every kind the conversion meets: runs that the rules and the words read, Hanja of
# more than one reading, ideographs beyond KS X 1001 and beyond the Basic Multilingual Plane,
# compatibility ideographs, Hangul, ASCII and a character of four bytes with no reading.
TEXT = (
    "大韓民國의 憲法은 國際勞動機構에 新女性 音樂 不動産 羅列 李 老人\n"
    "孫興慜 泉石膏肓 𠃗 \uF914\uF95C 金九 金大中 한글 ASCII 😀 大統領令\n"
)


# Every Hanja of KS X 1001, in runs of one to five, between characters of every kind that the
# rules look at: syllables with and without a final, ㄴ and the initials ㄷ and ㅈ, ASCII letters,
# digits, spaces and marks. A str of two bytes a character, which the module reads apart from one
# of four bytes.
def every_hanja():
    codes = [bytes([lead, trail]) for lead in range(0xCA, 0xFE) for trail in range(0xA1, 0xFF)]
    return [code.decode("euc_kr") for code in codes]


NEIGHBOURS = ["가", "각", "간", "다", "자", "a", "1", " ", "\n", "(", "·"]


def text_of_every_hanja():
    hanja_list = every_hanja()
    pieces = []
    for i in range(0, len(hanja_list), 3):
        run = "".join(hanja_list[i:i + 1 + i % 5])
        pieces.append(NEIGHBOURS[i % len(NEIGHBOURS)] + run)
    return "".join(pieces) + "不動産 不도 李"


OPTIONS = [({}, "-tu"), ({"annotate": True}, "-au"), ({"as_listed": True}, "-tnu"),
           ({"annotate": True, "as_listed": True}, "-anu")]


@pytest.mark.parametrize("options, flags", OPTIONS)
def test_read_writes_what_the_program_writes(options, flags):
    assert hanja.read(TEXT, **options) == program(flags, text=TEXT)
    bmp_text = text_of_every_hanja()
    assert max(bmp_text) < "\U00010000"
    assert hanja.read(bmp_text, **options) == program(flags, text=bmp_text)
    # Long enough to be read without the GIL, and by its runs, and in many pieces.
    long_text = bmp_text * 12
    assert len(long_text) > 65536
    assert hanja.read(long_text, **options) == program(flags, text=long_text)


def test_read_by_a_dictionary_writes_what_the_program_writes(tmp_path):
    names = tmp_path / "names.txt"
    names.write_text("金九\t김구\n大韓\t대한\n", encoding="utf-8")
    text = text_of_every_hanja() + "金九 大韓民國"
    assert hanja.read(text, dictionary=names) == program("-tu", "-d", str(names), text=text)


@pytest.mark.parametrize(
    "text, written",
    [("大韓民國", "대한민국"), ("國際聯合", "국제연합"), ("孫興慜", "손흥민"), ("", ""),
     ("ascii only", "ascii only"), ("𠃗", "울")],
)
def test_read_as_korean_writes_it(text, written):
    assert hanja.read(text) == written


def test_a_long_text_reads_as_its_lines_do():
    # Longer than the module reads while it holds the GIL, and than a piece it converts at once.
    lines = [TEXT] * 2000
    assert hanja.read("".join(lines)) == hanja.read(TEXT) * 2000


# A long text of two bytes a character is read eight characters at a time, and what its runs
# and the characters beside them write is given to the conversion in pieces of some 16 KiB: runs
# at every place of a block and of a piece's end, beside characters of one, two and three bytes
# of UTF-8 and those at the ends of the blocks of ideographs, and a text's first block and its
# last, whole or not, with an ideograph in it or not.
EDGES = ["\u33ff", "\u3400", "\u4dbf", "\u4e00", "\u9fff", "\ua000", "\uabff", "\uac00",
         "\uf8ff", "\uf900", "\ufa6d", "\ufaff", "\ufb00", "\uffff", "\u07ff", "\u0800", "\u00e9",
         "\u007f", "\u0080", "a", " ", "\n", "가", "각", "\u0000"]


# Runs whose readings depend on the character before them, which starts a word or not, and after
# them, 不 before ㄷ and ㅈ: at every place of two blocks.
CONTEXTS = ["가李", " 李", "가羅列", "a羅列", "不도", "不자", "不가", "가不동", "老人다", "가樂 ",
            "\n率", "가率"]


def text_at_every_edge():
    hanja_list = every_hanja()
    pieces = []
    for i in range(0, len(hanja_list), 2):
        run = "".join(hanja_list[i:i + 1 + i % 7])
        pieces.append(EDGES[i % len(EDGES)] + run + EDGES[(i // 2) % len(EDGES)] * (i % 3))
    pieces += ["가" * shift + context for context in CONTEXTS for shift in range(16)]
    return "".join(pieces) * 5


def reads_as_the_program(text, *flags, **options):
    """Whether read() writes what the program writes with the flags, -tu by default, the first
    difference said briefly where not: pytest's own, of texts this long, would take minutes."""
    read, written = hanja.read(text, **options), program(*(flags or ["-tu"]), text=text)
    at = next((i for i, pair in enumerate(zip(read, written)) if pair[0] != pair[1]),
              min(len(read), len(written)))
    around = slice(max(at - 10, 0), at + 10)
    assert (len(read), read[around]) == (len(written), written[around])


def test_long_texts_read_by_blocks_as_the_programs(tmp_path):
    dense = text_at_every_edge()
    assert len(dense) > 65536
    # Runs between stretches without ideographs, some longer than two blocks, some shorter.
    sparse = "".join(run + "가나 다라마 " * (i % 9) for i, run in enumerate(dense.split(" ")))
    for shift in range(10):
        for text in (dense, sparse):
            # Begins and ends within a block, at its start or its end, in a run or not.
            starts = "大韓" * (shift % 3) + "가" * shift
            reads_as_the_program(starts + text + "國" * (shift % 4) + "a" * (shift % 5))
    reads_as_the_program(dense, "-tnu", as_listed=True)
    # A dictionary's readings are one syllable for each Hanja too.
    names = tmp_path / "names.txt"
    names.write_text("金九\t김구\n羅列\t라렬\n不動\t불동\n", encoding="utf-8")
    reads_as_the_program(dense, "-tu", "-d", str(names), dictionary=names)


def test_long_runs_across_pieces_read_as_the_programs():
    # Runs longer than a piece, which the conversion holds back a part of at the end of each.
    hanja_list = every_hanja()
    words = ["大韓民國", "國際聯合", "不動産", "羅列", "李", "金九"]
    runs = "".join(words) * 800 + "".join(hanja_list) + "".join(reversed(hanja_list))
    for text in (runs, "가" + runs + "다", "é" * 5 + runs + " " + runs):
        reads_as_the_program(text)


def test_a_surrogate_anywhere_in_a_long_text_is_an_error():
    text = text_at_every_edge()
    quiet = "가나다라마바사 " * 10000
    # At every place of two blocks of characters that are looked at alone, and of those given.
    places = [(quiet + text, at) for at in range(12345, 12345 + 17)]
    places += [(text, at) for at in range(20)] + [(text, len(text) // 2), (text + quiet, -3)]
    for long_text, at in places + [(text, len(text) - 1 - at) for at in range(10)]:
        at %= len(long_text)
        for surrogate in "\ud800", "\udfff":
            with pytest.raises(UnicodeEncodeError):
                hanja.read(long_text[:at] + surrogate + long_text[at + 1:])


STYLES = [("hangul", "-tu"), ("annotated", "-au"), ("hangul_first", "-Au"), ("ruby", "--ruby"),
          ("guesses_marked", "-mu")]


# Each style writes what the program's flag writes, as listed too, on the text and on one with a
# guess (行列, 행렬 and 항렬) and tags, which ruby leaves as they are; a Reader, however the text is
# cut into three, a piece of no ideograph among them, as a tag opened in one and closed in the
# next; annotate=True, which came first, is "annotated".
@pytest.mark.parametrize("style, flag", STYLES)
def test_each_style_writes_as_the_programs_flag(style, flag):
    text = '<p title="行列">行列을 羅列</p> 行列式\n' + TEXT
    flags = [flag, "-u"] if flag == "--ruby" else [flag]
    written = program(*flags, text=text)
    assert hanja.read(text, style=style) == written
    assert hanja.read(text, style=style, as_listed=True) == program(*flags, "-n", text=text)
    tagged = text.index("\n") + 1
    for first in range(tagged + 1):
        for second in range(first, tagged + 1):
            reader = hanja.Reader(style=style)
            pieces = (reader.feed(text[:first]) + reader.feed(text[first:second]) +
                      reader.feed(text[second:]) + reader.finish())
            assert pieces == written, (first, second)
    assert hanja.read(text, style="annotated") == hanja.read(text, annotate=True)
    assert hanja.read(text, style="annotated", annotate=True) == hanja.read(text, annotate=True)


@pytest.mark.parametrize(
    "options, why",
    [({"style": "Hangul"}, 'style is one of "hangul", "annotated", "hangul_first", "ruby" and '
      '"guesses_marked", not "Hangul"'),
     ({"style": ""}, "not \"\""),
     ({"style": "ruby", "annotate": True}, 'annotate=True is the style "annotated", not "ruby"')],
)
def test_a_style_it_does_not_know_is_an_error(options, why):
    for call in (lambda: hanja.read("大韓", **options), lambda: hanja.Reader(**options)):
        with pytest.raises(ValueError) as error:
            call()
        assert why in str(error.value)
    with pytest.raises(TypeError):
        hanja.read("大韓", style=1)


def test_reader_writes_the_same_however_the_text_is_cut():
    whole = hanja.read(TEXT)
    for cut in range(len(TEXT) + 1):
        reader = hanja.Reader()
        assert reader.feed(TEXT[:cut]) + reader.feed(TEXT[cut:]) + reader.finish() == whole
    reader = hanja.Reader(annotate=True)
    pieces = "".join(reader.feed(c) for c in TEXT) + reader.finish()
    assert pieces == hanja.read(TEXT, annotate=True)
    # After finish, a text begins again.
    assert reader.feed("國際") + reader.finish() == "國際(국제)"


def test_dictionary_as_a_mapping_or_a_path(tmp_path):
    names = tmp_path / "names.txt"
    # 崔瑩 is a name, 최영, that the tool reads by its Hanja, 최형.
    names.write_text("# names\n崔瑩\t최영\n", encoding="utf-8")
    text = "崔瑩 瑩"
    assert hanja.read(text) == "최형 형"
    for dictionary in ({"崔瑩": "최영"}, str(names), names):
        assert hanja.read(text, dictionary=dictionary) == "최영 형"
        reader = hanja.Reader(dictionary=dictionary)
        assert reader.feed("崔") + reader.feed("瑩") + reader.finish() == "최영"
    assert hanja.read(text, dictionary={}) == "최형 형"


def program_fails(*args, text=""):
    """What the program says on standard error, in UTF-8, where it fails."""
    done = subprocess.run([PROGRAM, *args], input=text.encode(), capture_output=True)
    assert done.returncode != 0
    return done.stderr.decode()


def test_a_bad_dictionary_is_said(tmp_path):
    # The program's own message, less its name: a file's path and line, and why, in its words.
    bad = tmp_path / "bad.txt"
    bad.write_text("金九\t김구\n金\t김구\n", encoding="utf-8")
    said = program_fails("-tu", "-d", str(bad), text="金")
    assert said.startswith(f"hanja: {bad}:2: ")
    with pytest.raises(ValueError) as wrong:
        hanja.read("金", dictionary=bad)
    assert "hanja: " + str(wrong.value) + "\n" == said
    # A mapping's wrong entry by its word, with the same why as its line in a file.
    why = said.split(":2: ", 1)[1].rstrip("\n")
    with pytest.raises(ValueError) as wrong:
        hanja.read("金", dictionary={"金九": "김구", "金": "김구"})
    assert str(wrong.value) == f"dictionary entry '金': {why}"
    with pytest.raises(ValueError, match="no tab or line end"):
        hanja.Reader(dictionary={"金\t九": "김구"})
    with pytest.raises(TypeError, match="maps str to str"):
        hanja.read("金", dictionary={"金": 1})
    with pytest.raises(TypeError, match="a path, a mapping of words to readings, or a list of"):
        hanja.read("金", dictionary=1)
    with pytest.raises(FileNotFoundError) as missing:
        hanja.read("金", dictionary=tmp_path / "missing.txt")
    assert missing.value.filename == tmp_path / "missing.txt"


MOST_DICTIONARY_BYTES = 32 * 1024 * 1024


def run_python(code, *args, timeout=30, environment=None):
    """The interpreter running code in a process of its own, with its memory bounded, so that a
    read that never ends runs out of it soon rather than take the machine's."""

    def bounded():
        import resource
        resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))

    return subprocess.run([sys.executable, "-c", code, *args], capture_output=True, text=True,
                          timeout=timeout, preexec_fn=bounded,
                          env=dict(os.environ, **(environment or {})))


class Items(dict):
    """A mapping whose items() gives what it is made with, as any mapping's may."""

    def __init__(self, items):
        super().__init__()
        self.given = items

    def items(self):
        return self.given


def test_a_mapping_is_read_by_its_items():
    assert hanja.read("崔瑩", dictionary=Items([("崔瑩", "최영")])) == "최영"
    assert hanja.read("崔瑩", dictionary=Items(pair for pair in [("崔瑩", "최영")])) == "최영"
    assert hanja.read("崔瑩", dictionary=Items([])) == "최형"


@pytest.mark.parametrize(
    "entry",
    [["金九", "김구"], ("金九", "김구", "김"), ("金九",), (), "金九", None, ("金九", 1),
     (1, "김구")],
)
@pytest.mark.parametrize("use", ["read", "Reader", "list"])
def test_an_entry_but_a_pair_of_str_is_a_type_error_that_names_it(entry, use):
    mapping = Items([("大韓", "대한"), entry])
    with pytest.raises(TypeError, match=re.escape(f"dictionary entry {entry!r}: ")):
        if use == "read":
            hanja.read("金九", dictionary=mapping)
        elif use == "Reader":
            hanja.Reader(dictionary=mapping)
        else:
            hanja.read("金九", dictionary=[{"金九": "김구"}, mapping])


@pytest.mark.parametrize("word", ["#金九", "#", "# 金九", "#\u3000", "\ufeff金九", "\ufeff#金九"])
def test_a_mapping_has_no_comments_nor_byte_order_marks(word, tmp_path):
    for dictionary in ({word: "김구"}, {"大韓": "대한", word: "김구"}, [{}, {word: "김구"}]):
        with pytest.raises(ValueError, match=re.escape(f"dictionary entry {word!r}: ")):
            hanja.read("金九", dictionary=dictionary)
        with pytest.raises(ValueError, match=re.escape(f"dictionary entry {word!r}: ")):
            hanja.Reader(dictionary=dictionary)
    # In a file, such a line is a comment, or a byte order mark before one, or a word.
    names = tmp_path / "names.txt"
    names.write_text(f"{word}\t김구\n金九\t김구\n", encoding="utf-8")
    assert hanja.read("金九", dictionary=names) == program("-tu", "-d", str(names), text="金九")


@pytest.mark.parametrize(
    "bad", [{"金九": "x"}, {"金九": 1}, {"#金九": "김구"}, 1, [{}, "missing.txt"], "missing.txt",
            "big.txt", [{"金九": "김구"}, "big.txt"]],
)
def test_a_reader_whose_init_fails_reads_as_before_or_by_no_dictionary(bad, tmp_path):
    names = tmp_path / "names.txt"
    names.write_text("崔瑩\t최영\n", encoding="utf-8")
    with open(tmp_path / "big.txt", "wb") as file:
        file.truncate(MOST_DICTIONARY_BYTES + 1)
    text = "崔瑩 大韓民國 " * 3
    as_before = program("-tu", "-d", str(names), text=text)
    by_none = program("-tu", text=text)
    assert as_before != by_none

    def in_tmp(given):
        if isinstance(given, list):
            return [in_tmp(g) for g in given]
        return str(tmp_path / given) if isinstance(given, str) else given

    # Python's debug allocator writes over memory as it is freed, so that words that a failed
    # init freed would be read as nothing of the old dictionary's.
    done = run_python(
        "import sys, hanja\n"
        "reader = hanja.Reader(dictionary={'崔瑩': '최영'})\n"
        "try:\n"
        "    reader.__init__(dictionary=eval(sys.argv[2]))\n"
        "except (ValueError, TypeError, OSError):\n"
        "    pass\n"
        "else:\n"
        "    sys.exit('the init did not fail')\n"
        "sys.stdout.write(reader.feed(sys.argv[1]) + reader.finish())\n",
        text, repr(in_tmp(bad)), environment={"PYTHONMALLOC": "debug"})
    assert done.returncode == 0, done.stderr
    assert done.stdout in (as_before, by_none)


@pytest.mark.parametrize("args", [(True,), (False, True), (False, False, {"金九": "김구"})])
def test_options_are_given_by_keyword_alone(args):
    with pytest.raises(TypeError):
        hanja.Reader(*args)
    with pytest.raises(TypeError):
        hanja.read("金九", *args)


def test_a_dictionary_file_past_32_mib_is_refused(tmp_path):
    big = tmp_path / "big.txt"
    with open(big, "wb") as file:
        file.truncate(MOST_DICTIONARY_BYTES + 1)  # a hole, which takes no room on the disk
    for given in (big, str(big), os.fsencode(big)):
        with pytest.raises(ValueError) as refused:
            hanja.read("金", dictionary=given)
        assert str(refused.value) == f"{big}: a dictionary holds at most 32 MiB"
        with pytest.raises(ValueError) as refused:
            hanja.Reader(dictionary=[{"金九": "김구"}, given])
        assert str(refused.value) == f"{big}: a dictionary holds at most 32 MiB"
    # 32 MiB is read, and its first line, of zero bytes, is no word.
    with open(big, "r+b") as file:
        file.truncate(MOST_DICTIONARY_BYTES)
    with pytest.raises(ValueError, match=re.escape(f"{big}:1: ")):
        hanja.read("金", dictionary=big)


def test_an_endless_dictionary_is_refused_soon():
    done = run_python(
        "import sys, time, hanja\n"
        "start = time.monotonic()\n"
        "try:\n"
        "    hanja.read('金', dictionary=sys.argv[1])\n"
        "except ValueError as refused:\n"
        "    print(refused)\n"
        "print(time.monotonic() - start)\n",
        "/dev/zero")
    assert done.returncode == 0, done.stderr
    said, seconds = done.stdout.splitlines()
    assert said == "/dev/zero: a dictionary holds at most 32 MiB"
    assert float(seconds) < 5


def test_a_dictionary_is_read_while_other_threads_run(tmp_path):
    # A pipe's reader waits in open until a writer comes, which is another thread of the same
    # program: one that waited with the GIL would wait for ever.
    pipe = tmp_path / "pipe"
    os.mkfifo(pipe)
    done = run_python(
        "import sys, threading, time, hanja\n"
        "read = []\n"
        "reader = threading.Thread(\n"
        "    target=lambda: read.append(hanja.read('崔瑩 瑩', dictionary=sys.argv[1])))\n"
        "reader.start()\n"
        "time.sleep(0.5)\n"
        "with open(sys.argv[1], 'w', encoding='utf-8') as pipe:\n"
        "    pipe.write('崔瑩\\t최영\\n')\n"
        "reader.join()\n"
        "print(read[0])\n",
        str(pipe))
    assert done.returncode == 0, done.stderr
    assert done.stdout == "최영 형\n"


def test_ctrl_c_stops_a_dictionary_that_waits(tmp_path):
    pipe = tmp_path / "pipe"
    os.mkfifo(pipe)
    waiting = subprocess.Popen(
        [sys.executable, "-c",
         "import sys, hanja\n"
         "print('reading', flush=True)\n"
         "hanja.read('金', dictionary=sys.argv[1])\n",
         str(pipe)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        assert waiting.stdout.readline() == "reading\n"
        time.sleep(0.3)
        waiting.send_signal(signal.SIGINT)
        _, said = waiting.communicate(timeout=10)
    finally:
        waiting.kill()
    assert waiting.returncode != 0
    assert said.rstrip().endswith("KeyboardInterrupt")


TWO_DICTIONARIES_TEXT = "金九 大韓民國 民國 大韓 金浦"


@pytest.mark.parametrize("sequence", [list, tuple])
@pytest.mark.parametrize("path_of", [str, os.fsencode, lambda path: path])
def test_a_list_of_dictionaries_reads_as_the_programs_d_options(tmp_path, sequence, path_of):
    mapping = {"金九": "김구", "大韓": "태한"}
    as_file = tmp_path / "mapping.txt"
    as_file.write_text("".join(f"{w}\t{r}\n" for w, r in mapping.items()), encoding="utf-8")
    second = tmp_path / "second.txt"
    second.write_text("金九\t검구\n大韓民國\t대한믹국\n民國\t밍국\n", encoding="utf-8")
    text = TWO_DICTIONARIES_TEXT
    mapping_first = program("-tu", "-d", str(as_file), "-d", str(second), text=text)
    file_first = program("-tu", "-d", str(second), "-d", str(as_file), text=text)
    # The first given wins where two words as long match at the same place.
    assert mapping_first.startswith("김구 ") and file_first.startswith("검구 ")
    assert hanja.read(text, dictionary=sequence([mapping, path_of(second)])) == mapping_first
    assert hanja.read(text, dictionary=sequence([path_of(second), mapping])) == file_first
    reader = hanja.Reader(dictionary=sequence([mapping, path_of(second)]))
    assert "".join(reader.feed(c) for c in text) + reader.finish() == mapping_first
    assert hanja.read(text, dictionary=sequence([])) == program("-tu", text=text)


def test_a_bad_dictionary_of_a_list_is_said(tmp_path):
    good = tmp_path / "good.txt"
    good.write_text("金九\t김구\n", encoding="utf-8")
    bad = tmp_path / "bad.txt"
    bad.write_text("# names\n金九\t김구\n金\t김구\n", encoding="utf-8")
    said = program_fails("-tu", "-d", str(good), "-d", str(bad), text="金")
    assert said.startswith(f"hanja: {bad}:3: ")
    with pytest.raises(ValueError) as wrong:
        hanja.read("金", dictionary=[{"大韓": "대한"}, good, bad])
    assert "hanja: " + str(wrong.value) + "\n" == said
    with pytest.raises(ValueError, match=re.escape("dictionary entry '金': ")):
        hanja.read("金", dictionary=[good, {"大韓": "대한", "金": "김구"}])
    with pytest.raises(FileNotFoundError) as missing:
        hanja.read("金", dictionary=[good, tmp_path / "missing.txt"])
    assert missing.value.filename == tmp_path / "missing.txt"


@pytest.mark.parametrize(
    "given, message",
    [(1, "dictionary is a path, a mapping of words to readings, or a list of them, not int"),
     (1.5, "dictionary is a path, a mapping of words to readings, or a list of them, not float"),
     ({"金九"}, "dictionary is a path, a mapping of words to readings, or a list of them, not set"),
     ([1], "dictionary[0] is a path or a mapping of words to readings, not int"),
     ([{}, None], "dictionary[1] is a path or a mapping of words to readings, not NoneType"),
     (({}, ["a.txt"]), "dictionary[1] is a path or a mapping of words to readings, not list")],
)
def test_a_dictionary_of_another_type_is_a_type_error(given, message):
    with pytest.raises(TypeError, match=re.escape(message)):
        hanja.read("金", dictionary=given)
    with pytest.raises(TypeError, match=re.escape(message)):
        hanja.Reader(dictionary=given)


def test_a_large_dictionary_reads_as_the_programs(tmp_path):
    # Larger than the module makes ready while it holds the GIL.
    hanja_list = every_hanja()
    words = {hanja_list[i] + hanja_list[i + 1]: chr(0xAC00 + i) + chr(0xAC00 + 3 * i % 11172)
             for i in range(len(hanja_list) - 1)}
    names = tmp_path / "names.txt"
    names.write_text("".join(f"{w}\t{r}\n" for w, r in words.items()), encoding="utf-8")
    assert names.stat().st_size > 65536
    text = text_of_every_hanja()
    expected = program("-tu", "-d", str(names), text=text)
    assert expected != program("-tu", text=text)
    assert hanja.read(text, dictionary=names) == expected
    assert hanja.read(text, dictionary=words) == expected
    assert hanja.read(text, dictionary=[words, names]) == expected


def test_text_is_a_str():
    with pytest.raises(TypeError, match=r"not bytes: decode it first"):
        hanja.read(TEXT.encode())
    with pytest.raises(TypeError, match=r"not bytearray: decode it first"):
        hanja.Reader().feed(bytearray(b"x"))
    with pytest.raises(TypeError, match="not int"):
        hanja.read(1)
    with pytest.raises(UnicodeEncodeError):
        hanja.read("國\ud800")


def every_syllable():
    return [chr(c) for c in range(0xAC00, 0xD7A4)]


@pytest.mark.parametrize("wide", [False, True])
def test_hanja_of_every_syllable_is_the_programs(wide):
    syllables = every_syllable()
    answers = program("-ux" if wide else "-u", "--", *syllables).split("\n")
    assert [hanja.hanja_of(s, wide=wide) for s in syllables] == answers[:-1]


def test_hanja_of_ga_are_ks_x_1001s_in_its_order():
    # The 29 Hanja of 가 are CAA1 to CABD, in code order.
    codes = bytes(b for trail in range(0xA1, 0xBE) for b in (0xCA, trail))
    assert hanja.hanja_of("가") == codes.decode("euc_kr")
    assert hanja.hanja_of("똠") == ""


@pytest.mark.parametrize("wide", [False, True])
def test_readings_of_every_hanja_are_the_programs(wide):
    ideographs = [chr(c) for c in range(0x4E00, 0xA000)] + [chr(c) for c in range(0xF900, 0xFA6E)]
    answers = program("-rux" if wide else "-ru", "--", *ideographs).split("\n")
    assert [hanja.readings_of(c, wide=wide) for c in ideographs] == answers[:-1]
    assert hanja.readings_of("慜") == ""
    assert hanja.readings_of("慜", wide=True) == "민"


@pytest.mark.parametrize(
    "function, given",
    [(hanja.hanja_of, "ab"), (hanja.hanja_of, ""), (hanja.hanja_of, "a"),
     (hanja.hanja_of, "樂"), (hanja.readings_of, "가"), (hanja.readings_of, "樂樂"),
     (hanja.readings_of, "\uFA6E")],
)
def test_anything_but_one_character_of_the_kind_is_a_value_error(function, given):
    with pytest.raises(ValueError, match=repr(given).replace("\\", "\\\\")):
        function(given)


def test_a_lookup_takes_a_str():
    with pytest.raises(TypeError):
        hanja.hanja_of(0xAC00)
    with pytest.raises(TypeError):
        hanja.readings_of("樂".encode())


def read_in_four_threads(text):
    results = [None] * 4

    def read(i):
        results[i] = hanja.read(text)

    threads = [threading.Thread(target=read, args=(i,)) for i in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return results


def test_threads_read_side_by_side():
    text = TEXT * 5000
    assert read_in_four_threads(text) == [hanja.read(text)] * 4


def test_threads_read_long_texts_by_blocks_side_by_side():
    text = text_at_every_edge() * 4
    assert read_in_four_threads(text) == [program("-tu", text=text)] * 4


def test_version_is_the_programs():
    assert program("--version") == "hanja " + hanja.__version__ + "\n"
