#!/usr/bin/env python3
"""The browser build played in headless Chromium, driven over its DevTools protocol.

Opens the page at a phone's portrait size with touch, waits for the hangar, answers the consent
window and taps Start with touches (the first one lets the sound start), holds the stick with one finger while another holds the gun,
checks on screenshots that the hangar and the battle are drawn, hides the page (which saves),
reloads, and checks that the coins' save and the consent answer came back from the browser's storage. Screenshots go to the artefact folder.

  tests/web/browser_test.py [--site build/web/site] [--artifacts DIR] [--bench N]

With --bench N it instead opens ?bench=N, and prints the page's frame times, the compressed download
size and the time to the hangar. Exit code 0 when every check holds.
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import DevTools  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
WIDTH, HEIGHT = 540, 960


# ---------------------------------------------------------------- pixels

def decode_png(data):
    """RGB(A) rows of an 8-bit, non-interlaced PNG (what Chromium writes)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 0xFF
            elif f == 2:
                line[x] = (line[x] + b) & 0xFF
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        prev = line
    return rows


def region_stats(rows, x0, y0, x1, y1, step=4):
    """Distinct colours (quantised) and mean brightness of a box, sampling every `step` pixels."""
    colours, total, n = set(), 0, 0
    for y in range(int(y0), int(y1), step):
        for x in range(int(x0), int(x1), step):
            r, g, b = rows[y][x]
            colours.add((r >> 4, g >> 4, b >> 4))
            total += r + g + b
            n += 1
    return len(colours), total / max(1, 3 * n)


# ---------------------------------------------------------------- browser

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def find_chromium():
    for name in (os.environ.get("SKYACE_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


class Browser:
    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="skyace-chromium-")
        args = [chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-gpu-sandbox", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--mute-audio",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0", f"--window-size={WIDTH},{HEIGHT}",
                "about:blank"]
        # Chromium's sandbox refuses to start as root; the project's users are not root.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("Chromium did not start")
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = next(p for p in pages if p["type"] == "page")
        self.dt = DevTools(page["webSocketDebuggerUrl"])
        self.dt.call("Page.enable")
        self.dt.call("Runtime.enable")
        self.dt.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                     mobile=True)
        self.dt.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def close(self):
        if getattr(self, "dt", None):
            self.dt.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)

    def wait_for(self, expression, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.dt.evaluate(expression)
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"timed out waiting for {what}")

    def probe(self, name):
        return self.dt.evaluate(f"JSON.parse(Module.ccall('skyace_probe', 'string', ['string'], [{json.dumps(name)}]))")

    def state(self):
        return self.dt.evaluate("JSON.parse(Module.ccall('skyace_state', 'string', [], []))")

    def centre(self, name):
        """The CSS-pixel centre of a named, shown object of the game's UI."""
        p = self.probe(name)
        assert p and p.get("active") and "x" in p, f"{name} is not on screen: {p}"
        box = self.dt.evaluate("(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
                               " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
        left, top, cw, ch, bw, bh = box
        x = p["x"] + p["w"] / 2
        y = p["y"] + p["h"] / 2
        return left + x * cw / bw, top + (bh - y) * ch / bh

    def touch(self, kind, points):
        self.dt.call("Input.dispatchTouchEvent", type=kind,
                     touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                  for i, (x, y) in points])

    def tap(self, name):
        x, y = self.centre(name)
        self.touch("touchStart", [(0, (x, y))])
        time.sleep(0.15)
        self.touch("touchEnd", [])
        time.sleep(0.3)

    def screenshot(self, path):
        data = base64.b64decode(self.dt.call("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return decode_png(data)


def download_size(site):
    """Bytes a web server sends for the page, each file gzip-compressed as a server would."""
    total = 0
    for dirpath, _, names in os.walk(site):
        for name in names:
            with open(os.path.join(dirpath, name), "rb") as f:
                total += len(gzip.compress(f.read(), 6))
    return total


# ---------------------------------------------------------------- the checks

def play(browser, url, artifacts):
    dt = browser.dt
    dt.call("Page.navigate", url=url)
    browser.wait_for("window.Module && Module.skyaceHangarMs", 90, "the hangar")
    hangar_ms = dt.evaluate("Module.skyaceHangarMs")
    print(f"hangar drawn {hangar_ms:.0f} ms after the page started")

    assert browser.probe("Accept")["active"], "a new player is asked for consent first"
    rows = browser.screenshot(os.path.join(artifacts, "web-consent.png"))
    colours, _ = region_stats(rows, 0, 0, WIDTH, HEIGHT)
    assert colours > 12, f"the consent window over the hangar is drawn ({colours} colours)"
    assert browser.dt.evaluate("AL.currentCtx !== null"), "the page opened the browser's audio"
    browser.tap("Accept")
    browser.wait_for("!JSON.parse(Module.ccall('skyace_probe','string',['string'],['Accept'])).active", 10,
                     "the consent window to close after a touch")
    # Browsers hold sound back until the player touches the page; the first touch lets it play.
    browser.wait_for("AL.currentCtx.audioCtx.state === 'running'", 5, "the sound to start with the first touch")

    rows = browser.screenshot(os.path.join(artifacts, "web-hangar.png"))
    colours, _ = region_stats(rows, 0, 0, WIDTH, HEIGHT)
    assert colours > 12, f"the hangar is drawn ({colours} colours)"
    coins = browser.state()["coins"]
    assert coins >= 0, "the hangar shows the player's coins"

    browser.tap("Start")
    browser.wait_for("(() => { const p = JSON.parse(Module.ccall('skyace_probe','string',['string'],['Joystick']));"
                     " return p && p.active; })()", 20, "the battle after Start")
    time.sleep(1.0)
    # One finger on the stick, pushed up-right and held; a second finger holds the gun meanwhile.
    sx, sy = browser.centre("Joystick")
    gx, gy = browser.centre("Gun")
    browser.touch("touchStart", [(0, (sx, sy))])
    for step in range(1, 6):
        browser.touch("touchMove", [(0, (sx + 8 * step, sy - 8 * step))])
        time.sleep(0.05)
    held = (sx + 40, sy - 40)
    browser.touch("touchStart", [(0, held), (1, (gx, gy))])
    frames_before = browser.state()["frames"]
    time.sleep(1.5)
    rows = browser.screenshot(os.path.join(artifacts, "web-battle.png"))
    frames_after = browser.state()["frames"]
    knob = browser.probe("Knob")
    browser.touch("touchEnd", [])
    assert frames_after > frames_before + 10, f"the battle runs ({frames_after - frames_before} frames)"
    colours, brightness = region_stats(rows, 0, HEIGHT * 0.15, WIDTH, HEIGHT * 0.85)
    assert colours > 20, f"the battle's sky, ground and aircraft are drawn ({colours} colours)"
    assert 10 < brightness < 245, f"the battle is neither black nor blank (mean {brightness:.0f})"
    base = browser.probe("Base")
    assert knob and base, "the stick's knob and base exist"
    knob_c = (knob["x"] + knob["w"] / 2, knob["y"] + knob["h"] / 2)
    base_c = (base["x"] + base["w"] / 2, base["y"] + base["h"] / 2)
    assert knob_c[0] > base_c[0] + 2 and knob_c[1] > base_c[1] + 2, \
        f"the held stick is pushed up-right while the second finger fires ({knob_c} vs {base_c})"

    # The player switches away, as on a phone: the hidden page saves, and the browser's storage has it
    # once its copy has finished. (Headless Chromium never hides a page itself, so the page is told.)
    syncs = dt.evaluate("Module.skyaceSyncs")
    set_hidden = ("((hidden) => { for (const [k, v] of [['hidden', hidden], ['visibilityState', hidden ? 'hidden' : 'visible']])"
                  " Object.defineProperty(document, k, {value: v, configurable: true});"
                  " document.dispatchEvent(new Event('visibilitychange')); return true; })")
    dt.evaluate(set_hidden + "(true)")
    browser.wait_for(f"Module.skyaceSyncs > {syncs} && Module.skyaceSyncIdle()", 10, "the hidden page's save to reach IndexedDB")
    dt.evaluate(set_hidden + "(false)")
    coins = browser.state()["coins"]
    dt.events.clear()
    dt.call("Page.reload")
    browser.wait_for("window.Module && Module.skyaceHangarMs", 90, "the hangar after the reload")
    time.sleep(0.5)
    # A new player's first start logs that the coins' save is missing; the second visit reads it.
    log = [" ".join(str(a.get("value", "")) for a in e["params"]["args"]) for e in dt.events
           if e.get("method") == "Runtime.consoleAPICalled"]
    assert any("hangar drawn" in line for line in log), "the page's log is read"
    missing = [line for line in log if "MoneyStorage.save" in line and "[error]" in line]
    assert not missing, f"the coins' save comes back from the browser's storage: {missing}"
    after = browser.state()["coins"]
    assert after == coins, f"the coins survive a reload ({coins} before, {after} after)"
    assert not browser.probe("Accept")["active"], "the consent answer survives a reload"
    browser.screenshot(os.path.join(artifacts, "web-reloaded.png"))
    return hangar_ms


def bench(browser, url, frames):
    browser.dt.call("Page.navigate", url=f"{url}?bench={frames}")
    result = browser.wait_for("window.Module && Module.skyaceBench", 60 + frames / 10, "the benchmark")
    print("bench " + json.dumps(result))
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"))
    parser.add_argument("--artifacts", default=os.environ.get("SKYACE_SCREENSHOT_DIR") or
                        os.path.join(ROOT, "build", "web", "test-artifacts"))
    parser.add_argument("--bench", type=int, default=0)
    args = parser.parse_args()
    chromium = find_chromium()
    if not chromium:
        print("browser test: no chromium on PATH (scripts/setup installs it)")
        return 1
    if not os.path.exists(os.path.join(args.site, "skyace.wasm")):
        print(f"browser test: no web build in {args.site} (scripts/web builds it)")
        return 1
    os.makedirs(args.artifacts, exist_ok=True)
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = Browser(chromium)
    try:
        if args.bench:
            bench(browser, url, args.bench)
            print(f"download {download_size(args.site) / 1e6:.2f} MB compressed")
        else:
            play(browser, url, args.artifacts)
            print(f"browser test passed; screenshots in {args.artifacts}")
    except AssertionError as e:
        print(f"browser test FAILED: {e}")
        try:
            browser.screenshot(os.path.join(args.artifacts, "web-failure.png"))
        except Exception:
            pass
        return 1
    finally:
        browser.close()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
