// The three browser engines behind one small interface, each driven as a person would
// use it: key events on the focused element, clicks, the window's size, screenshots.
// Chromium and Firefox are Debian's, driven by puppeteer-core (Firefox over WebDriver
// BiDi); WebKit is WebKitGTK's MiniBrowser, driven over W3C WebDriver by WebKitWebDriver,
// on a display (Xvfb in CI). Nothing is downloaded.
import { execFile, spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';
import { Builder, By, Key } from 'selenium-webdriver';
import { Origin, Pointer } from 'selenium-webdriver/lib/input.js';

export const engines = ['chromium', 'firefox', 'webkit'];

const chromiumPath = '/usr/bin/chromium';
const firefoxPath = '/usr/bin/firefox-esr';
const webKitDriverPath = '/usr/bin/WebKitWebDriver';
const miniBrowserPath = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// WebKitGTK's print operation, in a small program of the tests' own (Debian's Python, which
// has the GTK bindings).
const webKitPrinter = ['/usr/bin/python3', join(dirname(fileURLToPath(import.meta.url)), 'webkit_print.py')];

// Records what the page reports as an error. WebKitWebDriver gives no console events, so
// there the page's own console.error and error event are hooked after each navigation.
const errorHook = `
  window.__pageErrors = [];
  const original = console.error.bind(console);
  console.error = (...words) => { window.__pageErrors.push(words.join(' ')); original(...words); };
  window.addEventListener('error', (event) => window.__pageErrors.push(String(event.message)));
  window.addEventListener('unhandledrejection', (event) => window.__pageErrors.push(String(event.reason)));`;

// The page shows its first prompt at once and compiles its program meanwhile: after a
// navigation, the page is taken as ready once the program is (it keeps what is typed before,
// which the tests of that try on purpose). Another page is ready when it has loaded.
const pageReady = "return document.readyState === 'complete' && document.documentElement.dataset.state !== 'loading'";
async function untilReady(run) {
  for (let attempt = 0; !(await run(pageReady)); attempt++) {
    if (attempt === 400) throw new Error('the page did not get ready in 20 s');
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A tab's interface, each of whose calls first brings the tab to the front where another tab
// of the browser was there (`toFront`), as a person clicks on a tab before using it.
function inFront(methods, toFront) {
  return Object.fromEntries(
    Object.entries(methods).map(([name, method]) => [
      name,
      typeof method === 'function'
        ? async (...args) => {
            await toFront();
            return method(...args);
          }
        : method,
    ]),
  );
}

async function freePort() {
  return new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Chromium's switches for a machine with no network but loopback: none of its own
// background traffic.
export const chromiumSwitches = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

// Firefox's accessibility tree of `page`, as it gives it to a screen reader: the role and the
// name of each node, in document order. Its accessibility service, which starts at the first
// call, is read in the browser's own process, where the launch lets a test run its script
// (--remote-allow-system-access). Read until it stays the same: the service builds the tree,
// and brings it up to date after a change, a moment later. (The BiDi connection and the
// tab's context id, its main frame's `_id`, are puppeteer's own, pinned with it.)
async function firefoxAccessibilityTree(browser, page) {
  const { connection } = browser;
  const { result: tree } = await connection.send('browsingContext.getTree', { 'moz:scope': 'chrome' });
  const expression = `(async () => {
    const service = Cc['@mozilla.org/accessibilityService;1'].getService(Ci.nsIAccessibilityService);
    const { NavigableManager } = ChromeUtils.importESModule('chrome://remote/content/shared/NavigableManager.sys.mjs');
    const tab = NavigableManager.getBrowsingContextById(${JSON.stringify(page.mainFrame()._id)}).embedderElement;
    const read = () => {
      const nodes = [];
      const walk = (node) => {
        nodes.push({ role: service.getStringRole(node.role), name: node.name ?? '' });
        for (let child = node.firstChild; child; child = child.nextSibling) walk(child);
      };
      const document = service.getAccessibleFor(tab)?.firstChild;
      if (document) walk(document);
      return JSON.stringify(nodes);
    };
    let last = '';
    let same = 0;
    for (let reads = 0; same < 3 && reads < 100; reads++) {
      await new Promise((done) => setTimeout(done, 100));
      const now = read();
      same = now === last && now !== '[]' ? same + 1 : 0;
      last = now;
    }
    if (same < 3) throw new Error('the accessibility tree still changed after 10 s');
    return last;
  })()`;
  const { result } = await connection.send('script.evaluate', {
    expression,
    target: { context: tree.contexts[0].context },
    awaitPromise: true,
  });
  if (result.type !== 'success') throw new Error(`no accessibility tree: ${JSON.stringify(result)}`);
  return JSON.parse(result.result.value);
}

async function launchPuppeteer(engine) {
  const profile = mkdtempSync(join(tmpdir(), `retta-${engine}-`));
  const browser =
    engine === 'chromium'
      ? await puppeteer.launch({
          executablePath: chromiumPath,
          headless: true,
          userDataDir: profile,
          args: [...chromiumSwitches, '--allow-file-access-from-files'],
        })
      : await puppeteer.launch({
          browser: 'firefox',
          executablePath: firefoxPath,
          headless: true,
          userDataDir: profile,
          // For the accessibility tree (firefoxAccessibilityTree).
          args: ['--remote-allow-system-access'],
          extraPrefsFirefox: {
            'network.captive-portal-service.enabled': false,
            'network.connectivity-service.enabled': false,
            'browser.safebrowsing.update.enabled': false,
            'app.update.enabled': false,
            'datareporting.policy.dataSubmissionEnabled': false,
          },
        });
  let front = null; // the tab in front
  // The interface of one tab, `page`; `close` closes the browser, or the tab alone.
  const tabOf = (page, close) => {
    const errors = [];
    const requests = [];
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(String(error.message ?? error)));
    page.on('request', (request) => requests.push(request.url()));
    // One DevTools session for the page, so that what one call begins (a touch) the next goes on with.
    let session = null;
    return inFront(
      {
        engine,
        // `refuseStorage`: the page's localStorage throws from before its first script, as where
        // the browser has it turned off.
        async open(url, { refuseStorage = false } = {}) {
          if (refuseStorage) {
            await page.evaluateOnNewDocument(
              "Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('refused', 'SecurityError'); } })",
            );
          }
          await page.goto(url);
          await untilReady((code) => page.evaluate(`(() => { ${code} })()`));
        },
        // Starts loading `url` and returns at once, while the page may still be arriving.
        async openWithoutWaiting(url) {
          page.goto(url, { timeout: 0 }).catch(() => {});
        },
        // `touch`: a touch screen, as a phone's (Chromium's emulation, which reloads the page when
        // it changes; Firefox takes touches all the same).
        async viewport(width, height, { touch = false } = {}) {
          await page.setViewport({ width, height, hasTouch: touch });
          await untilReady((code) => page.evaluate(`(() => { ${code} })()`));
        },
        async type(text) {
          await page.keyboard.type(text);
        },
        async press(key) {
          await page.keyboard.press(key);
        },
        async chord(key, modifier = 'Control') {
          await page.keyboard.down(modifier);
          await page.keyboard.press(key);
          await page.keyboard.up(modifier);
        },
        async click(selector) {
          await page.click(selector);
        },
        // A finger's tap at [x, y] of the window, in CSS pixels: no scrolling first, as a finger cannot.
        async tap([x, y]) {
          await page.touchscreen.tap(x, y);
        },
        // Presses the mouse at `from` and releases it at `to`, both [x, y] from the element's
        // top left corner, moving in between.
        async drag(selector, from, to) {
          const box = await (await page.$(selector)).boundingBox();
          await page.mouse.move(box.x + from[0], box.y + from[1]);
          await page.mouse.down();
          await page.mouse.move(box.x + to[0], box.y + to[1], { steps: 8 });
          await page.mouse.up();
        },
        // Turns the wheel over the element, at `at` ([x, y] from its top left corner).
        async wheel(selector, deltaY, at) {
          const box = await (await page.$(selector)).boundingBox();
          await page.mouse.move(box.x + at[0], box.y + at[1]);
          await page.mouse.wheel({ deltaY });
        },
        async reload() {
          await page.reload();
          await untilReady((code) => page.evaluate(`(() => { ${code} })()`));
        },
        // Chromium alone: the DevTools protocol, downloads and being offline.
        async protocol(method, parameters = {}) {
          session ??= await page.createCDPSession();
          return session.send(method, parameters);
        },
        // The page printed to a PDF file of A4 pages.
        async pdf(path) {
          await page.pdf({ path, format: 'A4' });
        },
        // The accessibility tree, as the browser gives it to a screen reader: the role and the
        // name of each node, in document order; each engine has its own names of roles.
        async accessibilityTree() {
          if (engine === 'firefox') return firefoxAccessibilityTree(browser, page);
          session ??= await page.createCDPSession();
          const { nodes } = await session.send('Accessibility.getFullAXTree');
          return nodes
            .filter((node) => !node.ignored)
            .map((node) => ({ role: node.role?.value ?? '', name: node.name?.value ?? '' }));
        },
        async downloadTo(folder) {
          const session = await browser.target().createCDPSession();
          await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
        },
        async offline(offline) {
          await page.setOfflineMode(offline);
        },
        // Opens `url` as a browser with WebAssembly or JavaScript turned off would.
        async openWithout(url, { webAssembly = true, javaScript = true }) {
          if (!webAssembly) await page.evaluateOnNewDocument('delete globalThis.WebAssembly');
          if (!javaScript) await page.setJavaScriptEnabled(false);
          await page.goto(url);
        },
        async run(code) {
          return page.evaluate(`(async () => { ${code} })()`);
        },
        async screenshot(path) {
          await page.screenshot({ path });
        },
        async errors() {
          return errors.slice();
        },
        // Every address the page asked for, the page itself included.
        async requests() {
          return requests.slice();
        },
        // Another tab of the same browser on `url`, the page ready (`options` as open's).
        async openTab(url, options) {
          const opened = await browser.newPage();
          const tab = tabOf(opened, () => opened.close());
          await tab.open(url, options);
          return tab;
        },
        close,
      },
      async () => {
        if (front === page) return;
        await page.bringToFront();
        front = page;
      },
    );
  };
  return tabOf(await browser.newPage(), async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  });
}

// `waitForLoad: false`: navigations return at once, so that a test can act on a page that is
// still arriving (WebDriver otherwise waits for every navigation to load).
async function launchWebKit({ waitForLoad = true } = {}) {
  const port = await freePort();
  const driverProcess = spawn(webKitDriverPath, [`--port=${port}`], { stdio: 'ignore' });
  const session = new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] },
    ...(waitForLoad ? {} : { pageLoadStrategy: 'none' }),
  });
  let driver;
  for (let attempt = 0; ; attempt++) {
    try {
      driver = await session.build();
      break;
    } catch (error) {
      if (attempt === 50) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  const keys = {
    Enter: Key.ENTER,
    Escape: Key.ESCAPE,
    Delete: Key.DELETE,
    Backspace: Key.BACK_SPACE,
    Tab: Key.TAB,
    F11: Key.F11,
    F5: Key.F5,
    ArrowLeft: Key.ARROW_LEFT,
    ArrowRight: Key.ARROW_RIGHT,
    ArrowUp: Key.ARROW_UP,
    ArrowDown: Key.ARROW_DOWN,
  };
  // WebDriver acts on one window at a time, the one it was last switched to.
  let current = await driver.getWindowHandle();
  const switchTo = (handle) => async () => {
    if (current === handle) return;
    await driver.switchTo().window(handle);
    current = handle;
  };
  const methods = {
    engine: 'webkit',
    async open(url, { refuseStorage = false } = {}) {
      if (refuseStorage) throw new Error('WebKitWebDriver cannot run a script before the page');
      await driver.get(url);
      await driver.executeScript(errorHook);
      await untilReady((code) => driver.executeScript(code));
    },
    async openWithoutWaiting(url) {
      if (waitForLoad) throw new Error('a WebKit launched to wait for every load');
      await driver.get(url);
    },
    async viewport(width, height) {
      // The window's size makes the page's: add what the window takes around the page.
      await driver.manage().window().setRect({ width, height });
      const inner = await driver.executeScript('return [innerWidth, innerHeight]');
      await driver
        .manage()
        .window()
        .setRect({ width: 2 * width - inner[0], height: 2 * height - inner[1] });
    },
    async type(text) {
      await driver.actions().sendKeys(text).perform();
    },
    async press(key) {
      await driver
        .actions()
        .sendKeys(keys[key] ?? key)
        .perform();
    },
    async chord(key, modifier = 'Control') {
      const held = { Control: Key.CONTROL, Alt: Key.ALT, Shift: Key.SHIFT, Meta: Key.META }[modifier];
      await driver
        .actions()
        .keyDown(held)
        .sendKeys(keys[key] ?? key)
        .keyUp(held)
        .perform();
    },
    // Like a person, WebDriver can only reach what is in view: scroll to it first.
    async click(selector) {
      const element = await driver.findElement({ css: selector });
      await driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', element);
      await driver.actions().move({ origin: element }).click().perform();
    },
    async tap([x, y]) {
      const finger = new Pointer('finger', Pointer.Type.TOUCH);
      const at = { origin: Origin.VIEWPORT, x: Math.round(x), y: Math.round(y) };
      await driver.actions().insert(finger, finger.move(at), finger.press(), finger.release()).perform();
    },
    // WebDriver measures offsets from the element's centre.
    async drag(selector, from, to) {
      const element = await driver.findElement({ css: selector });
      await driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', element);
      const { width, height } = await element.getRect();
      const at = ([x, y]) => ({ origin: element, x: Math.round(x - width / 2), y: Math.round(y - height / 2) });
      await driver
        .actions()
        .move(at(from))
        .press()
        .move({ ...at(to), duration: 200 })
        .release()
        .perform();
    },
    async openWithout() {
      throw new Error('WebKitWebDriver cannot run a script before the page');
    },
    async wheel(selector, deltaY, at) {
      const element = await driver.findElement({ css: selector });
      await driver.executeScript('arguments[0].scrollIntoView({ block: "center" })', element);
      const { width, height } = await element.getRect();
      await driver
        .actions()
        .scroll(Math.round(at[0] - width / 2), Math.round(at[1] - height / 2), 0, deltaY, element)
        .perform();
    },
    async reload() {
      await driver.navigate().refresh();
      await driver.executeScript(errorHook);
      await untilReady((code) => driver.executeScript(code));
    },
    async run(code) {
      return driver.executeScript(`return (async () => { ${code} })()`);
    },
    // The page printed to a PDF file of A4 pages. WebKitWebDriver has no command to print,
    // so the page is opened again at its address, whose link replays what was typed, in a
    // window of WebKitGTK's own, and printed there by the engine's print operation once it is
    // in the state it is in here.
    async pdf(path) {
      const [address, state] = await driver.executeScript(
        'return [location.href, document.documentElement.dataset.state]',
      );
      const ready = `document.documentElement.dataset.state === ${JSON.stringify(state)}`;
      await promisify(execFile)(webKitPrinter[0], [webKitPrinter[1], address, path, ready]);
    },
    // The role and the accessible name of each element that `selector` finds, as the
    // browser's accessibility tree gives them (an element left out of the tree has no role).
    async accessibleRoles(selector) {
      const found = await driver.findElements(By.css(selector));
      return Promise.all(
        found.map(async (element) => ({ role: await element.getAriaRole(), name: await element.getAccessibleName() })),
      );
    },
    async screenshot(path) {
      writeFileSync(path, Buffer.from(await driver.takeScreenshot(), 'base64'));
    },
    async errors() {
      return driver.executeScript('return window.__pageErrors || []');
    },
    // The resources the page loaded after itself: WebDriver shows no requests.
    async requests() {
      const [page, ...resources] = await driver.executeScript(
        "return [location.href, ...performance.getEntriesByType('resource').map((entry) => entry.name)]",
      );
      return [page, ...resources];
    },
    async close() {
      await driver.quit();
      driverProcess.kill();
    },
  };
  return inFront(
    {
      ...methods,
      // A window of its own rather than a tab: switching to a tab of MiniBrowser's does not
      // bring it to the front, and in a tab behind, hidden, a wait for the page's timers
      // did not end.
      async openTab(url, options) {
        await driver.switchTo().newWindow('window');
        const handle = await driver.getWindowHandle();
        current = handle;
        const tab = inFront(
          {
            ...methods,
            async close() {
              await driver.close();
              current = null;
            },
          },
          switchTo(handle),
        );
        await tab.open(url, options);
        return tab;
      },
    },
    switchTo(current),
  );
}

// `options`: { waitForLoad } (see launchWebKit; puppeteer's browsers serve both ways).
export async function launch(engine, options = {}) {
  return engine === 'webkit' ? launchWebKit(options) : launchPuppeteer(engine);
}

// A browser of `engine` with a window of 1280 by 800 on `address`, the page ready.
export async function openBrowser(engine, address) {
  const browser = await launch(engine);
  await browser.viewport(1280, 800);
  await browser.open(address);
  await browser.run('return true');
  return browser;
}
