"""Debian's chromium, headless, driven by the DevTools protocol over a pipe: no port, no socket, and
nothing but the standard library. The tests of the page open it in a real browser through this,
and wait on what the page shows or what the browser says, never for a time."""

import fcntl
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77

# A wait longer than this is a failure: a conversion of a few megabytes takes milliseconds, and a
# machine under load may take a thousand times as long before anything is wrong.
PATIENCE = 240


def skip(why):
    print(why)
    sys.exit(SKIP)


def find_chromium(given):
    """The chromium given, or HANJA_CHROMIUM's, or the PATH's; the test is skipped without one."""
    for name in (given, os.environ.get("HANJA_CHROMIUM"), "chromium", "chromium-browser"):
        if name:
            path = shutil.which(name)
            if path:
                return path
    skip("needs chromium (Debian's package chromium), which was not found on the PATH")
    return None


def flags(profile):
    """The flags of every run. Without the ones that stop its own background connections, the
    browser tries to reach its services, which this machine's closed network refuses."""
    chosen = [
        "--headless=new",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        f"--user-data-dir={profile}",
    ]
    if os.geteuid() == 0:
        chosen.append("--no-sandbox")  # the sandbox refuses to run as root
    return chosen


def _above(descriptor, lowest):
    moved = fcntl.fcntl(descriptor, fcntl.F_DUPFD_CLOEXEC, lowest)
    os.close(descriptor)
    return moved


class ProtocolError(Exception):
    pass


class Browser:
    """One chromium, ended when the test leaves its with block."""

    def __init__(self, chromium, *extra):
        self.profile = tempfile.mkdtemp(prefix="hanja-web-")
        # --remote-debugging-pipe reads commands from descriptor 3 and writes on 4. Python's own
        # descriptors are not inherited, so the child gets those two, moved into place, alone.
        # Each end is first moved above both, so that neither move overwrites the other's.
        to_browser, self._writer = os.pipe()
        self._reader, from_browser = os.pipe()
        to_browser, from_browser = (_above(to_browser, 10), _above(from_browser, 10))

        def into_place():
            os.dup2(to_browser, 3)
            os.dup2(from_browser, 4)

        self._process = subprocess.Popen(
            [chromium, *flags(self.profile), *extra, "--remote-debugging-pipe", "about:blank"],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            close_fds=False,
            preexec_fn=into_place,
        )
        os.close(to_browser)
        os.close(from_browser)
        self._next_id = 0
        self._messages = queue.Queue()
        self._results = {}
        self.events = []
        self.hooks = []
        threading.Thread(target=self._read, daemon=True).start()

    def __enter__(self):
        return self

    def __exit__(self, *failure):
        self.close()

    def close(self):
        try:
            self.call("Browser.close")
        except (ProtocolError, OSError):
            pass
        try:
            self._process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._writer)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read(self):
        pending = b""
        with os.fdopen(self._reader, "rb", buffering=0) as reader:
            while True:
                chunk = reader.read(1 << 20)
                if not chunk:
                    self._messages.put(None)
                    return
                pending += chunk
                *messages, pending = pending.split(b"\0")
                for message in messages:
                    self._messages.put(json.loads(message))

    def _take(self, deadline):
        left = deadline - time.monotonic()
        try:
            message = self._messages.get(timeout=max(left, 0))
        except queue.Empty:
            raise ProtocolError("the browser said nothing in time") from None
        if message is None:
            raise ProtocolError("the browser has gone")
        return message

    def _note(self, message):
        """Keeps a message that came: a command's result by its id, an event in order, which the
        hooks are shown as it comes."""
        if "id" in message:
            self._results[message["id"]] = message
            return
        self.events.append(message)
        for hook in self.hooks:
            hook(message)

    def call(self, method, session=None, **params):
        """Sends a command and gives its result; the events that come before it are kept. A hook
        may call commands of its own while this one waits."""
        self._next_id += 1
        mine = self._next_id
        command = {"id": mine, "method": method, "params": params}
        if session:
            command["sessionId"] = session
        os.write(self._writer, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + PATIENCE
        while mine not in self._results:
            self._note(self._take(deadline))
        message = self._results.pop(mine)
        if "error" in message:
            raise ProtocolError(f"{method}: {message['error']}")
        return message["result"]

    def wait_for(self, predicate, since=0):
        """The first event from the since'th on, kept or to come, that satisfies the predicate."""
        deadline = time.monotonic() + PATIENCE
        seen = since
        while True:
            for event in self.events[seen:]:
                if predicate(event):
                    return event
            seen = max(seen, len(self.events))
            self._note(self._take(deadline))

    def open_page(self):
        """A new tab, its session attached, with the domains the tests watch enabled."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Network", "Log", "DOM"):
            self.call(f"{domain}.enable", session)
        page = Page(self, session)
        self.hooks.append(page.dismiss_dialogs)
        return page


class Page:
    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def dismiss_dialogs(self, event):
        """Dismisses a dialog of the page's (an alert) as it opens, which would hold the page and
        the test's calls; troubles() names it."""
        if (event["method"] == "Page.javascriptDialogOpening"
                and event.get("sessionId") == self.session):
            self.call("Page.handleJavaScriptDialog", accept=False)

    def go(self, url):
        """Opens the address and gives once its page has loaded."""
        since = len(self.browser.events)
        self.call("Page.navigate", url=url)
        self.wait_for("Page.loadEventFired", since)

    def wait_for(self, method, since=0, predicate=lambda params: True):
        """The parameters of the first event of the method from this tab, from the since'th event
        on, that satisfy the predicate."""
        event = self.browser.wait_for(
            lambda e: e["method"] == method and e.get("sessionId") == self.session
            and predicate(e.get("params", {})), since)
        return event.get("params", {})

    def run(self, function, *arguments):
        """Calls a JavaScript function of the page's with the arguments, awaits what it gives
        and gives it back."""
        expression = f"({function})(...{json.dumps(arguments)})"
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError(details.get("exception", {}).get("description", str(details)))
        return result["result"].get("value")

    def troubles(self):
        """What went wrong in the page: uncaught exceptions, errors on its console and in the
        browser's log of it (a refused request among them), and dialogs it opened."""
        found = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            params = event.get("params", {})
            if event["method"] == "Runtime.exceptionThrown":
                found.append(params["exceptionDetails"].get("exception", {}).get("description"))
            elif event["method"] == "Runtime.consoleAPICalled" and params["type"] == "error":
                found.append(" ".join(str(a.get("value")) for a in params["args"]))
            elif event["method"] == "Log.entryAdded" and params["entry"]["level"] == "error":
                found.append(params["entry"]["text"])
            elif event["method"] == "Page.javascriptDialogOpening":
                found.append(f"a dialog opened: {params['message']!r}")
        return found
