"""Korean text: each Hanja written as its Hangul reading, and the Hanja of KS X 1001 by their
readings and back, from the hanja library."""

import os
from typing import Mapping, Optional, Union

__version__: str

# A dictionary: a path to a file of lines of a word in Hanja, a tab and its reading, or a mapping
# of words in Hanja to their readings, one Hangul syllable for each Hanja.
Dictionary = Union[str, bytes, os.PathLike, Mapping[str, str]]

def read(
    text: str,
    *,
    annotate: bool = False,
    as_listed: bool = False,
    dictionary: Optional[Dictionary] = None,
) -> str:
    """The text with each Hanja written as its Hangul reading, as hanja -tu writes it."""

class Reader:
    """Reads a text that comes in pieces: the same text, however it is cut, reads as read()
    reads it whole."""

    def __init__(
        self,
        *,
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
