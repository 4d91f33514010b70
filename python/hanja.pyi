"""Korean text: each Hanja written as its Hangul reading, and the Hanja of KS X 1001 by their
readings and back, from the hanja library."""

import os
from typing import List, Literal, Mapping, Optional, Tuple, Union

__version__: str

# A source of words: a path to a file of at most 32 MiB of lines of a word in Hanja, a tab and its
# reading, or a mapping of words in Hanja to their readings, one Hangul syllable for each Hanja.
DictionarySource = Union[str, bytes, os.PathLike, Mapping[str, str]]

# A dictionary: a source, or a list or tuple of them read in order, as the program's repeated -d;
# where two words as long match at the same place, the one given first wins.
Dictionary = Union[DictionarySource, List[DictionarySource], Tuple[DictionarySource, ...]]

# How a run of Hanja is written: its reading (-t), the run with its reading after it (-a, as
# annotate=True), the reading with the run after it (-A), HTML ruby (--ruby), or the reading, with
# the run after it where the reading is a guess (-m).
Style = Literal["hangul", "annotated", "hangul_first", "ruby", "guesses_marked"]

def read(
    text: str,
    *,
    style: Style = "hangul",
    annotate: bool = False,
    as_listed: bool = False,
    dictionary: Optional[Dictionary] = None,
) -> str:
    """The text with each Hanja written as its Hangul reading, as hanja -tu writes it, in the
    style (-a, -A, --ruby or -m), -n as listed, and -d for each source of the dictionary, in
    order."""

class Reader:
    """Reads a text that comes in pieces: the same text, however it is cut, reads as read()
    reads it whole. An __init__ that fails leaves the Reader as it was."""

    def __init__(
        self,
        *,
        style: Style = "hangul",
        annotate: bool = False,
        as_listed: bool = False,
        dictionary: Optional[Dictionary] = None,
    ) -> None: ...
    def feed(self, text: str) -> str:
        """The next piece of the text: what of the text so far is decided."""
    def finish(self) -> str:
        """Ends the text: what was held back. The Reader then begins a text again."""

def hanja_of(syllable: str, *, wide: bool = False) -> str:
    """The Hanja read as the Hangul syllable, as hanja -u answers (-ux with wide)."""

def readings_of(ideograph: str, *, wide: bool = False) -> str:
    """The readings of the ideograph, as hanja -ru answers (-rux with wide)."""
