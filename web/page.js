// The page: the library, compiled to WebAssembly and inlined above as base64, converts the text
// as it is typed, opened from a file or given after the # of the page's address. Everything
// happens here; the page's policy lets it make no request at all.
'use strict';

// The options of hanja.h.
const UTF8 = 1;
const ANNOTATE = 2;
const AS_LISTED = 4;

// The styles, one entry each: its label and its option bits, as the program's options are.
// Each choice shows the library's own conversion of the sample.
const styles = [
    {label: 'Hangul', options: 0}, // hanja -t
    {label: '漢字(한글)', options: ANNOTATE}, // hanja -a
    {label: 'Hangul as listed, no initial-sound rule', options: AS_LISTED}, // hanja -tn
    {label: '漢字(한글) as listed', options: ANNOTATE | AS_LISTED}, // hanja -an
];
const sample = '李舜臣';

// A slice of a conversion ends after this many milliseconds, so that a large text leaves the page
// free to draw and to take what is typed in between.
const slice = 15;

const $ = (id) => document.getElementById(id);

const library = (() => {
    const binary = atob($('module').textContent.trim());
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++)
        bytes[i] = binary.charCodeAt(i);
    // Compiled at once rather than by a promise: the text of the address is then converted before
    // the page has loaded, for whoever reads the page as it stands then.
    const exports = new WebAssembly.Instance(new WebAssembly.Module(bytes), {}).exports;
    if (exports._initialize)
        exports._initialize();
    return exports;
})();
// The module allocates nothing, so its memory never grows and this view of it stays good.
const memory = new Uint8Array(library.memory.buffer);
const piece = library.piece();
const pieceSize = library.piece_size();
const out = library.out();
const encoder = new TextEncoder();
const utf8 = new TextDecoder();

// A string that the library gives: UTF-8 up to its zero byte, or null for a null pointer.
function string(at) {
    return at === 0 ? null : utf8.decode(memory.subarray(at, memory.indexOf(0, at)));
}

// The user's words, as the library reads them: a tab between a word and its reading, where the
// text box more easily takes a space.
function dictionaryLines() {
    return $('dictionary').value.split('\n')
        .map((line) => line.includes('\t') ? line : line.replace(/^(\S+) +/, '$1\t'))
        .join('\n');
}

// Begins a text with the user's words, and says what is wrong with them, if anything is.
function begin(options) {
    const room = memory.subarray(library.lines(), library.lines() + library.lines_size());
    const lines = dictionaryLines();
    const {read, written} = encoder.encodeInto(lines, room);
    let error = '';
    if (read < lines.length) {
        error = `Your words are more than ${room.length} bytes: the text is read without them.`;
        library.begin(options, 0);
    } else {
        const line = library.begin(options, written);
        if (line !== 0)
            error = `Line ${line}: ${string(library.why())}; the text is read without your words.`;
    }
    $('dictionary-error').textContent = error;
}

// One text converted at once, for what is small and wanted now.
function convertNow(text, options) {
    library.begin(options, 0);
    const decoder = new TextDecoder();
    const bytes = encoder.encode(text);
    let result = '';
    for (let at = 0; at < bytes.length; at += pieceSize) {
        const size = Math.min(pieceSize, bytes.length - at);
        memory.set(bytes.subarray(at, at + size), piece);
        result += decoder.decode(memory.subarray(out, out + library.convert(size)), {stream: true});
    }
    return result + decoder.decode(memory.subarray(out, out + library.end()));
}

// The conversion under way: a newer one makes an older one stop at its next slice.
let generation = 0;
const channel = new MessageChannel();
let nextSlice = null;
channel.port1.onmessage = () => nextSlice();
function later(work) {
    nextSlice = work;
    channel.port2.postMessage(null);
}

// Converts the bytes, a piece at a time, in slices; then calls done with the text in UTF-8, the
// options it was read by, whether EUC-KR looked like UTF-8, and when the conversion started. With
// detect, EUC-KR that looks like UTF-8 is converted again as UTF-8.
function convert(bytes, options, detect, done, start = performance.now()) {
    const mine = ++generation;
    begin(options);
    const decoder = new TextDecoder(options & UTF8 ? 'utf-8' : 'euc-kr');
    const parts = [];
    let at = 0;
    const take = (written) =>
        parts.push(decoder.decode(memory.subarray(out, out + written), {stream: true}));
    const step = () => {
        if (mine !== generation)
            return;
        const until = performance.now() + slice;
        do {
            const size = Math.min(pieceSize, bytes.length - at);
            memory.set(bytes.subarray(at, at + size), piece);
            take(library.convert(size));
            at += size;
            if (detect && library.looks_like_utf8())
                return convert(bytes, options | UTF8, false, done, start);
        } while (at < bytes.length && performance.now() < until);
        if (at < bytes.length) {
            $('progress').hidden = false;
            $('progress').value = at / bytes.length;
            later(step);
            return;
        }
        take(library.end());
        parts.push(decoder.decode());
        const looksLikeUtf8 = !(options & UTF8) && library.looks_like_utf8() !== 0;
        $('progress').hidden = true;
        done(parts.join(''), options, looksLikeUtf8, start);
    };
    step();
}

// What is converted: the text typed, or a file opened, which stands until something is typed.
let file = null;
let converted = '';

function selectedStyle() {
    return Number(document.querySelector('input[name="style"]:checked').value);
}

// A long text is shown in blocks of lines, which the browser lays out only as they come into view:
// laid out whole, a text of megabytes holds the page for seconds. A line longer than a block is
// cut, between characters.
const block = 1 << 14;
function showText(text) {
    if (text.length <= block) {
        $('out').textContent = text;
        return;
    }
    const blocks = document.createDocumentFragment();
    for (let at = 0; at < text.length;) {
        let end = Math.min(at + block, text.length);
        const line = text.lastIndexOf('\n', end - 1);
        if (end < text.length && line >= at)
            end = line + 1;
        else if (end < text.length && text.charCodeAt(end - 1) >= 0xD800 &&
                 text.charCodeAt(end - 1) < 0xDC00)
            end--;
        const lines = document.createElement('div');
        lines.textContent = text.slice(at, end);
        blocks.append(lines);
        at = end;
    }
    $('out').replaceChildren(blocks);
}

// The conversions' times are user timing entries, for whoever measures the page: when the first
// was shown, and how long each file took from its bytes to its text.
let shown = false;
function show(text, options, looksLikeUtf8, start) {
    const end = performance.now();
    converted = text;
    showText(text);
    $('out').setAttribute('aria-busy', 'false');
    if (!shown)
        performance.mark('hanja:first-conversion');
    shown = true;
    if (file === null) {
        $('status').textContent = '';
        return;
    }
    performance.measure('hanja:file', {start, end, detail: {bytes: file.bytes.length, options}});
    const encoding = options & UTF8 ? 'UTF-8' : 'EUC-KR';
    let status = `${file.name}: ${file.bytes.length.toLocaleString('en')} bytes of ${encoding}, ` +
        `converted in ${Math.round(end - start)} ms.`;
    if (looksLikeUtf8)
        status += ' It looks like UTF-8, not EUC-KR: choose UTF-8 to read it so.';
    $('status').textContent = status;
}

function update() {
    $('out').setAttribute('aria-busy', 'true');
    const style = selectedStyle();
    if (file !== null) {
        const encoding = $('encoding').value;
        convert(file.bytes, style | (encoding === 'utf-8' ? UTF8 : 0), encoding === 'detect', show);
    } else {
        convert(encoder.encode($('text').value), style | UTF8, false, show);
    }
    lookUp();
}

// A character typed alone: a syllable's Hanja, or a Hanja's readings, as hanja -u and -ru
// answer, or with wide as -ux and -rux.
function lookUp() {
    const characters = [...$('text').value.trim()];
    const at = characters.length === 1 && file === null ? characters[0].codePointAt(0) : 0;
    const wide = $('wide').checked;
    let answer = null;
    let kind = '';
    if (at >= 0xAC00 && at <= 0xD7A3) {
        answer = string((wide ? library.lookup_hanja_wide_utf8 : library.lookup_hanja_utf8)(at));
        kind = answer === '' ? 'is the reading of no Hanja' : 'is the reading of';
    } else if (at !== 0) {
        answer = string((wide ? library.lookup_readings_wide_utf8
                              : library.lookup_readings_utf8)(at));
        kind = answer === '' ? 'has no reading here' : 'reads';
    }
    $('lookup').hidden = answer === null;
    $('question').textContent = answer === null ? '' : characters[0];
    $('kind').textContent = kind;
    $('answer').textContent = answer ?? '';
}

// The text after the # of the address, so that a link carries a text and no server sees it.
function fromAddress() {
    const fragment = location.hash.slice(1);
    let text = fragment;
    try {
        text = decodeURIComponent(fragment);
    } catch {
        // A % that starts no escape: the text is as it stands.
    }
    if (text !== '' || file === null) {
        file = null;
        $('text').value = text;
    }
}

for (const [index, style] of styles.entries()) {
    const choice = document.createElement('input');
    choice.type = 'radio';
    choice.name = 'style';
    choice.id = `style-${index}`;
    choice.value = String(style.options);
    choice.checked = index === 0;
    const label = document.createElement('label');
    label.htmlFor = choice.id;
    label.append(style.label, ' ');
    const example = document.createElement('span');
    example.className = 'sample';
    example.lang = 'ko';
    example.textContent = convertNow(sample, style.options | UTF8);
    label.append(example);
    const item = document.createElement('span');
    item.append(choice, label);
    $('styles').append(item);
}

try {
    $('dictionary').value = localStorage.getItem('hanja.words') ?? '';
} catch {
    // No storage for this page: the words last as long as it does.
}

$('text').addEventListener('input', () => {
    file = null;
    update();
});
$('styles').addEventListener('change', update);
$('encoding').addEventListener('change', () => file !== null && update());
$('wide').addEventListener('change', lookUp);
$('dictionary').addEventListener('input', () => {
    try {
        localStorage.setItem('hanja.words', $('dictionary').value);
    } catch {
        // As above.
    }
    update();
});
$('file').addEventListener('change', async () => {
    performance.mark('hanja:file-chosen');
    const chosen = $('file').files[0];
    if (!chosen)
        return;
    $('out').setAttribute('aria-busy', 'true');
    const bytes = new Uint8Array(await chosen.arrayBuffer());
    file = {name: chosen.name, bytes};
    $('text').value = '';
    update();
});
addEventListener('hashchange', () => {
    fromAddress();
    update();
});

async function copy(text, what) {
    try {
        await navigator.clipboard.writeText(text);
        $('status').textContent = `${what} copied.`;
    } catch {
        $('status').textContent = `${what} could not be copied here.`;
    }
}
$('copy').addEventListener('click', () => copy(converted, 'The converted text'));
$('link').addEventListener('click', () => {
    const address = location.href.split('#')[0] + '#' + encodeURIComponent($('text').value);
    history.replaceState(null, '', address);
    copy(address, 'The link');
});
$('save').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([converted], {type: 'text/plain;charset=utf-8'}));
    link.download = file === null ? 'hanja.txt' : file.name.replace(/(\.[^.]*)?$/, '.hangul$1');
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

fromAddress();
update();
