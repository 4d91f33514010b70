// The page: the library, compiled to WebAssembly and inlined above as base64, converts the text
// as it is typed, opened from a file or given after the # of the page's address. Everything
// happens here; the page's policy lets it make no request at all.
'use strict';

// The options of hanja.h.
const UTF8 = 1;
const ANNOTATE = 2;
const AS_LISTED = 4;
const HANGUL_FIRST = 8;
const RUBY = 16;
const MARK_GUESSES = 32;

// The styles, one entry each: its label and its option bits, as the program's options are.
// Each choice shows the library's own conversion of the sample, whose 李 tells the styles as
// listed apart and whose 行列 is a guess.
const styles = [
    {label: 'Hangul', options: 0}, // hanja -t
    {label: 'Hangul as listed, no initial-sound rule', options: AS_LISTED}, // hanja -tn
    {label: '漢字(한글)', options: ANNOTATE}, // hanja -a
    {label: '漢字(한글) as listed', options: ANNOTATE | AS_LISTED}, // hanja -an
    {label: '한글(漢字)', options: HANGUL_FIRST}, // hanja -A
    {label: '한글(漢字) as listed', options: HANGUL_FIRST | AS_LISTED}, // hanja -An
    {label: 'Hangul, a guess as 한글(漢字)', options: MARK_GUESSES}, // hanja -m
    {label: 'Hangul, a guess as 한글(漢字), as listed', options: MARK_GUESSES | AS_LISTED}, // -mn
    {label: 'HTML ruby', options: RUBY}, // hanja --ruby
    {label: 'HTML ruby as listed', options: RUBY | AS_LISTED}, // hanja --ruby -n
];
const sample = '李舜臣 行列';

const $ = (id) => document.getElementById(id);

// The library over an instance of its module: the page's own, and each worker's, which is made of
// this function's source, so that both convert alike.
function converter(exports) {
    if (exports._initialize)
        exports._initialize();
    // The module allocates nothing, so its memory never grows and this view of it stays good.
    const memory = new Uint8Array(exports.memory.buffer);
    const encoder = new TextEncoder();
    const utf8 = new TextDecoder();
    const piece = exports.piece();
    const pieceSize = exports.piece_size();
    const out = exports.out();
    return {
        exports,
        // A string that the library gives: UTF-8 up to its zero byte, or null for a null pointer.
        string(at) {
            return at === 0 ? null : utf8.decode(memory.subarray(at, memory.indexOf(0, at)));
        },
        // Begins a text read by the words of the lines: gives 0, or the number of the line that is
        // not a word and its reading, or -1 where the lines do not fit; then it reads by none.
        begin(options, lines) {
            const room = memory.subarray(exports.lines(), exports.lines() + exports.lines_size());
            const {read, written} = encoder.encodeInto(lines, room);
            if (read < lines.length) {
                exports.begin(options, 0);
                return -1;
            }
            return exports.begin(options, written);
        },
        // The bytes converted, a piece at a time, as text in UTF-8 (the library's EUC-KR decoded
        // as such), and whether EUC-KR looked like UTF-8; with detect, no text, as soon as it does.
        convert(bytes, options, lines, detect) {
            this.begin(options, lines);
            const decoder = new TextDecoder(options & 1 /* HANJA_TEXT_UTF8 */ ? 'utf-8' : 'euc-kr');
            const parts = [];
            for (let at = 0; at < bytes.length; at += pieceSize) {
                const size = Math.min(pieceSize, bytes.length - at);
                memory.set(bytes.subarray(at, at + size), piece);
                const written = exports.convert(size);
                if (detect && exports.looks_like_utf8())
                    return {text: null, looksLikeUtf8: true};
                parts.push(decoder.decode(memory.subarray(out, out + written), {stream: true}));
            }
            const looksLikeUtf8 = exports.looks_like_utf8() !== 0;
            parts.push(decoder.decode(memory.subarray(out, out + exports.end())));
            return {text: parts.join(''), looksLikeUtf8};
        },
    };
}

const module = (() => {
    const binary = atob($('module').textContent.trim());
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++)
        bytes[i] = binary.charCodeAt(i);
    return new WebAssembly.Module(bytes);
})();
// Compiled and made at once rather than by a promise: the text of the address is then converted
// before the page has loaded, for whoever reads the page as it stands then.
const library = converter(new WebAssembly.Instance(module, {}).exports);
const encoder = new TextEncoder();

// A text of up to a megabyte is converted here and at once, in a few milliseconds; a larger one
// by workers, side by side, while the page goes on. Each worker has an instance of its own of the
// module, and the converter's code.
const large = 1 << 20;
const workerAddress = URL.createObjectURL(new Blob([`'use strict';
const converter = ${converter};
let library;
onmessage = ({data}) => {
    if (data.module) {
        library = converter(new WebAssembly.Instance(data.module, {}).exports);
        return;
    }
    postMessage(library.convert(data.bytes, data.options, data.lines, data.detect));
};`], {type: 'text/javascript'}));
const workers = [];
let workersBusy = false;

// The workers for a text: those still at work on a text no longer wanted are ended, and their
// work with them.
function workersFor(count) {
    if (workersBusy) {
        for (const worker of workers)
            worker.terminate();
        workers.length = 0;
    }
    while (workers.length < count) {
        const worker = new Worker(workerAddress);
        worker.postMessage({module});
        workers.push(worker);
    }
    return workers.slice(0, count);
}

function ask(worker, question, transfer) {
    return new Promise((resolve, reject) => {
        worker.onmessage = ({data}) => resolve(data);
        worker.onerror = (event) => reject(new Error(event.message));
        worker.postMessage(question, transfer);
    });
}

// Where a large text is cut for the workers: after line ends, across which nothing is read (a
// line end ends a run of Hanja, and a word starts after it as at the start of a text), into
// parts about as large, as many as there are workers.
function cuts(bytes, count) {
    const ends = [0];
    for (let part = 1; part < count; part++) {
        const end = bytes.indexOf(10, Math.floor(bytes.length * part / count)) + 1;
        if (end === 0)
            break;
        if (end > ends.at(-1) && end < bytes.length)
            ends.push(end);
    }
    ends.push(bytes.length);
    return ends;
}

// The bytes converted: the text's parts, the options they were read by, and whether EUC-KR
// looked like UTF-8. With detect, EUC-KR that looks like UTF-8 anywhere is converted as UTF-8.
function convertHere(bytes, options, lines, detect) {
    let result = library.convert(bytes, options, lines, detect);
    if (result.text === null) {
        options |= UTF8;
        result = library.convert(bytes, options, lines, false);
    }
    return {parts: [result.text], options, looksLikeUtf8: result.looksLikeUtf8};
}

async function convertByWorkers(bytes, options, lines, detect) {
    const count = Math.min(Math.max(navigator.hardwareConcurrency || 2, 2), 8);
    const ends = cuts(bytes, Math.min(count, Math.ceil(bytes.length / large)));
    const team = workersFor(ends.length - 1);
    workersBusy = true;
    const results = await Promise.all(team.map((worker, index) => {
        const part = bytes.slice(ends[index], ends[index + 1]);
        return ask(worker, {bytes: part, options, lines, detect}, [part.buffer]);
    }));
    workersBusy = false;
    if (results.some((result) => result.text === null))
        return convertByWorkers(bytes, options | UTF8, lines, false);
    return {parts: results.map((result) => result.text), options,
            looksLikeUtf8: results.some((result) => result.looksLikeUtf8)};
}

// The user's words, as the library reads them: a tab between a word and its reading, where the
// text box more easily takes a space.
function dictionaryLines() {
    return $('dictionary').value.split('\n')
        .map((line) => line.includes('\t') ? line : line.replace(/^(\S+) +/, '$1\t'))
        .join('\n');
}

// What is wrong with the user's words, if anything is.
function wordsError(options, lines) {
    const line = library.begin(options, lines);
    if (line < 0)
        return `Your words are more than ${library.exports.lines_size()} bytes: the text is read ` +
            'without them.';
    if (line > 0)
        return `Line ${line}: ${library.string(library.exports.why())}; the text is read without ` +
            'your words.';
    return '';
}

// What is converted: the text typed, or a file opened, which stands until something is typed.
let file = null;
let converted = [];
let generation = 0;

function element(name, ...children) {
    const made = document.createElement(name);
    made.append(...children);
    return made;
}

// Ruby as the library writes it, and nothing else: the run, then its reading between parentheses
// that a browser showing ruby leaves out. The rest of the text is the user's, the tags of their
// own HTML too, which the program leaves as they are: it is shown as text, as typed, and never
// read as HTML, so that no text, not even one a link gives, makes elements or runs a script here.
const rubyMarkup = /<ruby>([^<]*)<rp>\(<\/rp><rt>([^<]*)<\/rt><rp>\)<\/rp><\/ruby>/g;

// What shows a converted text: the text itself, or in ruby style text and the library's ruby.
function nodesOf(text, options) {
    if (!(options & RUBY))
        return [text];
    const nodes = [];
    let at = 0;
    for (const match of text.matchAll(rubyMarkup)) {
        const ruby = element('ruby', match[1], element('rp', '('), element('rt', match[2]),
                             element('rp', ')'));
        nodes.push(text.slice(at, match.index), ruby);
        at = match.index + match[0].length;
    }
    nodes.push(text.slice(at));
    return nodes;
}

// A long text is shown in blocks of lines, which the browser lays out only as they come into view:
// laid out whole, a text of megabytes holds the page for seconds. A line longer than a block is
// cut between characters, and in ruby style outside the library's ruby, after it where one ruby
// is longer than a block. The parts of a text end at line ends, where no ruby is cut.
const block = 1 << 14;
function blockEnd(text, at, options) {
    const end = Math.min(at + block, text.length);
    if (end === text.length)
        return end;
    const line = text.lastIndexOf('\n', end - 1);
    if (line >= at)
        return line + 1;
    if (options & RUBY) {
        const open = text.lastIndexOf('<ruby>', end - 1);
        const closing = '<\/ruby>'; // the page's script may not hold "<" then "/"
        const close = text.indexOf(closing, open) + closing.length;
        if (open >= at && close > end)
            return open > at ? open : close;
    }
    const code = text.charCodeAt(end - 1);
    return code >= 0xD800 && code < 0xDC00 ? end - 1 : end;
}

function showText(parts, options) {
    if (parts.length === 1 && parts[0].length <= block) {
        $('out').replaceChildren(...nodesOf(parts[0], options));
        return;
    }
    const blocks = document.createDocumentFragment();
    for (const text of parts) {
        for (let at = 0; at < text.length;) {
            const end = blockEnd(text, at, options);
            blocks.append(element('div', ...nodesOf(text.slice(at, end), options)));
            at = end;
        }
    }
    $('out').replaceChildren(blocks);
}

// The conversions' times are user timing entries, for whoever measures the page: when the first
// was shown, and how long each file took from its bytes to its text.
let shown = false;
function show({parts, options, looksLikeUtf8}, start) {
    const end = performance.now();
    converted = parts;
    showText(parts, options);
    $('progress').hidden = true;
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

// As the file shows: UTF-8 where it starts as well-formed UTF-8 beyond ASCII, which EUC-KR
// seldom is; else EUC-KR, unless the library finds that it looks like UTF-8 further on. Hanja in
// UTF-8 are often well-formed EUC-KR, of other characters, and go by the library's sign unseen.
function startsAsUtf8(bytes) {
    const start = bytes.subarray(0, large);
    try {
        new TextDecoder('utf-8', {fatal: true}).decode(start, {stream: true});
    } catch {
        return false;
    }
    return start.findIndex((byte) => byte >= 0x80) >= 0;
}

function selectedStyle() {
    return Number(document.querySelector('input[name="style"]:checked').value);
}

function update() {
    const mine = ++generation;
    const start = performance.now();
    $('out').setAttribute('aria-busy', 'true');
    let options = selectedStyle() | UTF8;
    let detect = false;
    let bytes;
    if (file !== null) {
        const encoding = $('encoding').value;
        bytes = file.bytes;
        detect = encoding === 'detect' && !startsAsUtf8(bytes);
        if (encoding === 'euc-kr' || detect)
            options &= ~UTF8;
    } else {
        bytes = encoder.encode($('text').value);
    }
    const lines = dictionaryLines();
    $('dictionary-error').textContent = wordsError(options, lines);
    lookUp();
    if (bytes.length <= large) {
        show(convertHere(bytes, options, lines, detect), start);
        return;
    }
    $('progress').hidden = false;
    convertByWorkers(bytes, options, lines, detect).then((result) => {
        if (mine === generation)
            show(result, start);
    }, (error) => {
        if (mine !== generation)
            return;
        $('progress').hidden = true;
        $('out').setAttribute('aria-busy', 'false');
        $('status').textContent = `The text could not be converted: ${error.message}`;
    });
}

// A character typed alone: a syllable's Hanja, or a Hanja's readings, as hanja -u and -ru
// answer, or with wide as -ux and -rux.
function lookUp() {
    const characters = [...$('text').value.trim()];
    const at = characters.length === 1 && file === null ? characters[0].codePointAt(0) : 0;
    const wide = $('wide').checked;
    const lookups = library.exports;
    let answer = null;
    let kind = '';
    if (at >= 0xAC00 && at <= 0xD7A3) {
        answer = library.string((wide ? lookups.lookup_hanja_wide_utf8
                                      : lookups.lookup_hanja_utf8)(at));
        kind = answer === '' ? 'is the reading of no Hanja' : 'is the reading of';
    } else if (at !== 0) {
        answer = library.string((wide ? lookups.lookup_readings_wide_utf8
                                      : lookups.lookup_readings_utf8)(at));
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
    example.append(...nodesOf(library.convert(encoder.encode(sample), style.options | UTF8, '',
                                              false).text, style.options));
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
$('copy').addEventListener('click', () => copy(converted.join(''), 'The converted text'));
$('link').addEventListener('click', () => {
    const address = location.href.split('#')[0] + '#' + encodeURIComponent($('text').value);
    history.replaceState(null, '', address);
    copy(address, 'The link');
});
// Saved as the program writes it, ruby as HTML too, but as text: opened as a page, the HTML of a
// text that a link gave could run its scripts.
$('save').addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(converted, {type: 'text/plain;charset=utf-8'}));
    link.download = file === null ? 'hanja.txt' : file.name.replace(/(\.[^.]*)?$/, '.hangul$1');
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
});

fromAddress();
update();
