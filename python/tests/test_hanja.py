"""The module hanja: the same answers as the program gives, as the character set and Unicode have
them, for str, in pieces, from threads; and its errors."""

import os
import subprocess
import threading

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
    names.write_text("# names\n金九\t김구\n", encoding="utf-8")
    text = "金九 金浦"
    assert hanja.read(text) == "금구 금포"
    for dictionary in ({"金九": "김구"}, str(names), names):
        assert hanja.read(text, dictionary=dictionary) == "김구 금포"
        reader = hanja.Reader(dictionary=dictionary)
        assert reader.feed("金") + reader.feed("九") + reader.finish() == "김구"
    assert hanja.read(text, dictionary={}) == "금구 금포"


def test_a_bad_dictionary_is_said(tmp_path):
    bad = tmp_path / "bad.txt"
    bad.write_text("金九\t김구\n金\t김구\n", encoding="utf-8")
    with pytest.raises(ValueError, match=r"bad.txt:2: the reading is not one syllable"):
        hanja.read("金", dictionary=bad)
    with pytest.raises(ValueError, match=r"entry '金': the reading is not one syllable"):
        hanja.read("金", dictionary={"金九": "김구", "金": "김구"})
    with pytest.raises(ValueError, match="no tab or line end"):
        hanja.Reader(dictionary={"金\t九": "김구"})
    with pytest.raises(TypeError, match="maps str to str"):
        hanja.read("金", dictionary={"金": 1})
    with pytest.raises(TypeError, match="a path or a mapping"):
        hanja.read("金", dictionary=1)
    with pytest.raises(FileNotFoundError) as missing:
        hanja.read("金", dictionary=tmp_path / "missing.txt")
    assert missing.value.filename == tmp_path / "missing.txt"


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


def test_threads_read_side_by_side():
    text = TEXT * 5000
    expected = hanja.read(text)
    results = [None] * 4

    def read(i):
        results[i] = hanja.read(text)

    threads = [threading.Thread(target=read, args=(i,)) for i in range(4)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert results == [expected] * 4


def test_version_is_the_programs():
    assert program("--version") == "hanja " + hanja.__version__ + "\n"
