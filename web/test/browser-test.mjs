// The browser build in headless Chromium, driven through its DevTools protocol: touches walk and
// jump in sandbox-walk, a screenshot shows the game, a stored save outlives a reload and a closed
// tab, byte for byte the desktop's record, and the page asks to turn a portrait phone. The page
// around the game: one touch from the start card to the title (answering the sign-in), the
// full-screen button and the sound following the page, the manifest and its icons, the offline
// copy (a reload without a network plays; a new build replaces the old), the loading card of a
// file that did not arrive and its retry, saving without IndexedDB or with writes that fail, the
// leaving card, the card of an unknown scene at a small phone's size, the buttons inside an
// emulated notch's safe area, a replay's summary, a replay played live on the canvas, the frame
// through WebGL against the 2D canvas, and the float arithmetic's table.
//   node browser-test.mjs URL --chromium PATH --modules DIR --record FILE --desktop-text FILE
//        --desktop-show FILE --out DIR --site DIR --stamp FILE --float-table FILE --icons yes|no
// The figures (load to first frame, frame time at 1280x720) are printed as "figure:" lines, for
// the scenes in $GLOAM_WEB_FIGURE_SCENES.
import fs from "fs";
import path from "path";
import { chromiumFrom, readOptions, servedAt } from "./page-runs.mjs";

const options = readOptions();
const chromium = chromiumFrom(options);
const { base } = servedAt(options);

let passed = 0;
let failed = 0;
function check(what, ok, detail) {
    if (ok) {
        ++passed;
        console.log(`ok: ${what}`);
    } else {
        ++failed;
        console.log(`FAILED: ${what}${detail === undefined ? "" : ": " + detail}`);
    }
}

const out = options.out;
fs.mkdirSync(out, { recursive: true });

const browser = await chromium.launch({
    executablePath: options.chromium,
    args: ["--no-sandbox"],
});
const phoneSize = { width: 844, height: 390 };
const phone = (extra) => browser.newContext({ viewport: phoneSize, hasTouch: true, isMobile: true, deviceScaleFactor: 2, ...extra });
const shownCard = (page) => page.evaluate(() => { const c = document.querySelector(".card.shown"); return c ? c.id : null; });
const firstFrame = (page) => page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 60000 });
/// Touches the start card (its first answer when it asks something) and waits for the game to run.
async function touchStart(page, answer = 0) {
    await firstFrame(page);
    const buttons = page.locator("#answers button");
    const target = (await buttons.count()) > answer ? await buttons.nth(answer).boundingBox()
        : { x: phoneSize.width / 2 - 5, y: phoneSize.height / 2 - 5, width: 10, height: 10 };
    await page.touchscreen.tap(target.x + target.width / 2, target.y + target.height / 2);
    await page.waitForFunction(() => gloam.playing() && gloam.stats().frames > 5, null, { timeout: 10000 });
}

async function openPage(context, query) {
    const page = await context.newPage();
    page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
    page.on("console", (m) => {
        if (m.type() === "error" || m.type() === "warning") console.log(`page ${m.type()}: ${m.text()}`);
    });
    const loadStart = Date.now();
    await page.goto(base + query);
    await page.waitForFunction(() => window.gloam && gloam.ready() && gloam.stats().frames > 0, null, { timeout: 60000 });
    return { page, loadMs: Date.now() - loadStart };
}

const summary = (page) => page.evaluate(() => gloam.summary());

/// Runs fn while watching the player every animation frame; returns the highest y seen.
async function highestWhile(page, fn) {
    await page.evaluate(() => {
        window.__watch = { maxY: -1e9, states: {} };
        const look = () => {
            const p = gloam.summary().player;
            if (p) {
                window.__watch.maxY = Math.max(window.__watch.maxY, p.y);
                window.__watch.states[p.state] = true;
            }
            window.__watch.frame = requestAnimationFrame(look);
        };
        look();
    });
    await fn();
    return page.evaluate(() => {
        cancelAnimationFrame(window.__watch.frame);
        return window.__watch;
    });
}

/// Whether a PNG shows more than a flat colour: decoded by the page itself.
async function pictureHasDetail(page, file) {
    const data = fs.readFileSync(file).toString("base64");
    return page.evaluate(async (b64) => {
        const image = new Image();
        image.src = "data:image/png;base64," + b64;
        await image.decode();
        const c = document.createElement("canvas");
        c.width = image.width;
        c.height = image.height;
        const g = c.getContext("2d");
        g.drawImage(image, 0, 0);
        const px = g.getImageData(0, 0, c.width, c.height).data;
        const colours = new Set();
        let lit = 0;
        for (let i = 0; i < px.length; i += 4 * 7) {
            colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
            if (px[i] + px[i + 1] + px[i + 2] > 120) ++lit;
        }
        return { colours: colours.size, litShare: lit / (px.length / 28) };
    }, data);
}

try {
    // --- Touch: walk and jump in sandbox-walk at 1280x720.
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
    let { page, loadMs } = await openPage(context, "?scene=sandbox-walk");
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });

    await page.screenshot({ path: path.join(out, "start-card.png") });
    check("the start card asks for a touch", await page.evaluate(() =>
        document.getElementById("start").classList.contains("shown") &&
        /touch to start/i.test(document.getElementById("status").textContent)));
    const heldFrames = (await page.evaluate(() => gloam.stats())).frames;
    await page.waitForTimeout(300);
    check("the game holds until the first touch", (await page.evaluate(() => gloam.stats())).frames === heldFrames);

    await touch("touchStart", [{ x: 640, y: 360, id: 0 }]);
    await touch("touchEnd", []);
    await page.waitForFunction(() => gloam.playing() && gloam.stats().frames > 5);
    check("the touch on the card starts the game", !(await page.evaluate(() =>
        document.getElementById("start").classList.contains("shown"))));

    const before = (await summary(page)).player;
    check("sandbox-walk has a player", before !== undefined, JSON.stringify(await summary(page)));
    // One finger on the left of the screen, right of the left zone: walk right.
    await touch("touchStart", [{ x: 384, y: 360, id: 1 }]);
    await page.waitForTimeout(1500);
    const walking = (await summary(page)).player;
    check("a held finger walks the player right", walking.x > before.x + 1, `x ${before.x} -> ${walking.x}`);
    const audio = await page.evaluate(() => gloam.audio());
    check("after the touch the sound runs and the steps are heard", audio.state === "running" && audio.started > 0,
        JSON.stringify(audio));

    // A second finger on the jump button while the first still walks.
    const jumpAt = { x: Math.round(0.7773 * 1280), y: Math.round((1 - 0.1236) * 720) };
    const seen = await highestWhile(page, async () => {
        await touch("touchStart", [{ x: 384, y: 360, id: 1 }, { ...jumpAt, id: 2 }]);
        await page.waitForTimeout(120);
        await touch("touchMove", [{ x: 384, y: 360, id: 1 }]); // the jump finger lifts
        await page.waitForTimeout(1200);
    });
    check("the jump button makes the player jump", seen.maxY > before.y + 0.3 && seen.states.Jump,
        JSON.stringify(seen));
    await touch("touchEnd", []);
    await page.waitForTimeout(800);
    const after = await summary(page);
    check("the player lands again, alive", after.player.grounded && after.player.deaths === 0, JSON.stringify(after));

    // The page going hidden (another tab, the home screen) holds the game; visible again, it goes on.
    const hide = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, "hidden", { value: h, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await hide(true);
    await page.waitForTimeout(100);
    const hiddenAt = (await page.evaluate(() => gloam.stats())).frames;
    await page.waitForTimeout(400);
    check("a hidden page holds the game", (await page.evaluate(() => gloam.stats())).frames === hiddenAt);
    await hide(false);
    await page.waitForFunction((n) => gloam.stats().frames > n + 5, hiddenAt, { timeout: 5000 });
    check("the page visible again runs the game on", true);

    const shot = path.join(out, "sandbox-walk.png");
    await page.screenshot({ path: shot });
    const detail = await pictureHasDetail(page, shot);
    check("the screenshot is not blank", detail.colours > 50 && detail.litShare > 0.05, JSON.stringify(detail));

    // --- Saves: stored through the game's prefs, kept in IndexedDB across a reload and a closed tab.
    const record = fs.readFileSync(options.record, "utf8");
    const desktopText = fs.readFileSync(options["desktop-text"], "utf8");
    const desktopShow = JSON.parse(fs.readFileSync(options["desktop-show"], "utf8"));
    const flushesBefore = (await page.evaluate(() => gloam.prefs())).flushes;
    check("the page stores a record", (await page.evaluate((r) => gloam.saveWrite(r), record)) === "");
    await page.waitForFunction((n) => gloam.prefs().flushes > n && !gloam.prefs().busy, flushesBefore, { timeout: 10000 });
    check("the stored text is byte for byte the desktop's", (await page.evaluate(() => gloam.storedText())) === desktopText);

    await page.reload();
    await page.waitForFunction(() => window.gloam && gloam.ready() && gloam.stats().frames > 0, null, { timeout: 60000 });
    const shown = await page.evaluate(() => gloam.saveShow());
    check("after a reload the save is still there and reads as the desktop reads it",
        !shown.startsWith("error") && JSON.stringify(JSON.parse(shown)) === JSON.stringify(desktopShow), shown);
    await page.close();

    ({ page } = await openPage(context, "?scene=sandbox-walk"));
    check("a new tab after the old one closed reads the same stored text",
        (await page.evaluate(() => gloam.storedText())) === desktopText);
    await page.close();

    await context.close();

    // --- A phone's screen, landscape and portrait.
    for (const [w, h, name] of [[844, 390, "phone-landscape"], [390, 844, "phone-portrait"]]) {
        const phone = await browser.newContext({ viewport: { width: w, height: h }, hasTouch: true, isMobile: true,
            deviceScaleFactor: 2 });
        const { page: p } = await openPage(phone, "?scene=sandbox-walk");
        if (w > h) {
            await p.touchscreen.tap(w / 2, h / 2);
            await p.waitForFunction(() => gloam.stats().frames > 10);
            await p.waitForTimeout(2500); // the stage fades in
        }
        await p.screenshot({ path: path.join(out, name + ".png") });
        const turnShown = await p.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
        check(`${name}: the turn-the-phone card ${w > h ? "stays away" : "shows"}`, turnShown === h > w);
        if (w > h) {
            const s = await p.evaluate(() => gloam.stats());
            // Sharper than the CSS pixels, the screen's shape, within the per-frame budget.
            check(`${name}: the frame follows the screen (${s.width}x${s.height})`,
                s.width > w && Math.abs(s.width / s.height - w / h) < 0.01 && s.width * s.height <= 1280 * 720,
                JSON.stringify(s));
        }
        await phone.close();
    }

    // --- One touch from the page to the title: the start card asks the game's sign-in itself.
    {
        const ctx = await phone();
        const page = await ctx.newPage();
        await page.goto(base);
        await firstFrame(page);
        const asks = await page.evaluate(() => ({
            text: document.getElementById("start").innerText,
            card: JSON.parse(UTF8ToString(Module._gloam_web_card())),
        }));
        check("the start card asks the game's sign-in question, with its answers",
            /Sign in as player\?/.test(asks.text) && /Not now/.test(asks.text) && asks.card && asks.card.name === "SignInCard",
            JSON.stringify(asks));
        await page.screenshot({ path: path.join(out, "start-asks.png") });
        await touchStart(page, 0);
        await page.waitForTimeout(1500);
        const after = await page.evaluate(() => ({
            card: UTF8ToString(Module._gloam_web_card()), scene: gloam.summary().last_scene,
            signedIn: (gloam.summary().progress || {}).signed_in, shownCard: document.querySelector(".card.shown"),
            full: !!document.fullscreenElement,
        }));
        check("one touch on its answer reaches the title, signed in, with no card left over",
            after.card === "null" && after.scene === "Main" && after.signedIn === true && after.shownCard === null,
            JSON.stringify(after));
        await page.screenshot({ path: path.join(out, "title.png") });
        check("the touch asked for the full screen", after.full);
        check("the game runs once started", (await page.evaluate(() => gloam.stats().held)) === false);
        // Turning the phone holds the game, and its sound with it.
        await page.setViewportSize({ width: phoneSize.height, height: phoneSize.width });
        await page.waitForFunction(() => gloam.stats().held && gloam.audio().state !== "running", null, { timeout: 5000 })
            .catch(() => {});
        const portrait = await page.evaluate(() => ({ held: gloam.stats().held, audio: gloam.audio().state }));
        check("in portrait the game holds and so does its sound", portrait.held && portrait.audio === "suspended",
            JSON.stringify(portrait));
        await page.setViewportSize(phoneSize);
        await page.waitForFunction(() => !gloam.stats().held && gloam.audio().state === "running", null, { timeout: 5000 })
            .catch(() => {});
        const landscape = await page.evaluate(() => ({ held: gloam.stats().held, audio: gloam.audio().state }));
        check("turned back, the game and its sound go on", !landscape.held && landscape.audio === "running",
            JSON.stringify(landscape));

        // Leaving from the title: the back gesture, then LEAVE.
        await page.evaluate(() => history.back());
        await page.waitForTimeout(1200);
        await page.touchscreen.tap(0.397 * phoneSize.width, 0.541 * phoneSize.height);
        await page.waitForFunction(() => document.getElementById("bye").classList.contains("shown"), null, { timeout: 5000 })
            .catch(() => {});
        const bye = await page.evaluate(() => document.querySelector(".card.shown") && document.querySelector(".card.shown").innerText);
        check("leaving shows \"See you soon\" with a way back in", /See you soon/.test(bye || "") && /Play again/.test(bye || ""), bye);
        await page.screenshot({ path: path.join(out, "see-you-soon.png") });
        await page.click("#again");
        await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 60000 });
        check("\"Play again\" starts the game again", (await shownCard(page)) === "start");
        await ctx.close();
    }

    // --- The settings' FULL SCREEN button follows the page, whoever made it full screen.
    {
        const ctx = await browser.newContext({ viewport: { width: 1280, height: 720 } });
        const page = await ctx.newPage();
        await page.goto(base + "?scene=Main");
        await firstFrame(page);
        await page.click("#answers button >> nth=1");
        await page.waitForFunction(() => gloam.playing());
        const before = await page.evaluate(() => Module.ccall("gloam_web_fullscreen", "number", [], []));
        await page.evaluate(() => document.addEventListener("click", () => document.documentElement.requestFullscreen(), { once: true }));
        await page.mouse.click(20, 700);
        await page.waitForFunction(() => !!document.fullscreenElement, null, { timeout: 5000 }).catch(() => {});
        const during = await page.evaluate(() => Module.ccall("gloam_web_fullscreen", "number", [], []));
        await page.evaluate(() => document.exitFullscreen());
        await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 }).catch(() => {});
        const after = await page.evaluate(() => Module.ccall("gloam_web_fullscreen", "number", [], []));
        const state = { before, during, after };
        check("the game's full-screen state is the page's", state.before === 0 && state.during === 1 && state.after === 0,
            JSON.stringify(state));
        await ctx.close();
    }

    // --- The manifest and its icons.
    {
        const ctx = await browser.newContext();
        const page = await ctx.newPage();
        await page.goto(base + "?scene=sandbox-walk");
        const manifest = await page.evaluate(async () => {
            const link = document.querySelector('link[rel="manifest"]');
            const m = await (await fetch(link.href)).json();
            const icons = [];
            for (const icon of m.icons || []) {
                const img = new Image();
                img.src = new URL(icon.src, link.href).href;
                const ok = await img.decode().then(() => true, () => false);
                icons.push({ src: icon.src, sizes: icon.sizes, ok, w: img.naturalWidth, h: img.naturalHeight });
            }
            return { m, icons };
        });
        const m = manifest.m;
        check("the manifest names the game, full screen, landscape, with its colours",
            m.name === "gloam" && m.display === "fullscreen" && m.orientation === "landscape" && /^#/.test(m.theme_color) &&
            /^#/.test(m.background_color) && m.start_url, JSON.stringify(m));
        const sizes = manifest.icons.map((i) => i.w);
        if (options.icons === "yes")
            check("every icon of the manifest loads at its size, 192 and 512 among them",
                manifest.icons.length > 0 && manifest.icons.every((i) => i.ok && `${i.w}x${i.h}` === i.sizes) &&
                sizes.includes(192) && sizes.includes(512), JSON.stringify(manifest.icons));
        else
            console.log("skipped: the manifest's icons (the desktop game has no --icon to draw them yet)");
        await ctx.close();
    }

    // --- The offline copy: a second visit starts without the network, and a new build replaces
    // the old one cleanly (its files only, the old cache gone).
    {
        const ctx = await phone();
        const page = await ctx.newPage();
        await page.goto(base + "?scene=sandbox-walk");
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
        const firstVersion = await page.evaluate(() => gloam.version());
        await ctx.setOffline(true);
        await page.reload();
        await touchStart(page);
        const offline = await page.evaluate(() => ({ frames: gloam.stats().frames, online: navigator.onLine }));
        check("with no network a reload starts the game from the offline copy", offline.frames > 5 && !offline.online,
            JSON.stringify(offline));
        await ctx.setOffline(false);
        // The server now has another build.
        const { execFileSync } = await import("child_process");
        execFileSync("python3", [options.stamp, options.site, "--version", "second-build"]);
        await page.reload();
        await page.waitForFunction(() => window.gloam && gloam.version() === "second-build", null, { timeout: 30000 })
            .catch(() => {});
        const update = await page.evaluate(async () => ({ version: gloam.version(), caches: await caches.keys() }));
        check("a new build takes over before the game starts, and the old copy is gone",
            update.version === "second-build" && update.caches.length === 1 && update.caches[0] === "gloam-second-build",
            `was ${firstVersion}: ${JSON.stringify(update)}`);
        execFileSync("python3", [options.stamp, options.site]);
        await ctx.close();
    }

    // --- A file that does not arrive: a card naming it, and "Try again" once it can.
    {
        const ctx = await phone({ serviceWorkers: "block" });
        let block = true;
        await ctx.route("**/gloam.wasm", (route) => (block ? route.abort("connectionrefused") : route.continue()));
        const page = await ctx.newPage();
        await page.goto(base + "?scene=sandbox-walk");
        await page.waitForFunction(() => document.getElementById("failed").classList.contains("shown"), null, { timeout: 20000 })
            .catch(() => {});
        const text = await page.evaluate(() => document.getElementById("failed").innerText);
        check("a blocked gloam.wasm shows a card naming it, with a retry", /gloam\.wasm/.test(text) && /Try again/.test(text), text);
        await page.screenshot({ path: path.join(out, "did-not-arrive.png") });
        block = false;
        await page.click("#retry");
        await touchStart(page);
        check("\"Try again\" then loads and plays the game", (await page.evaluate(() => gloam.stats().frames)) > 5);
        const bar = await page.evaluate(() => document.getElementById("bar-fill").style.width);
        check("the loading bar went to its end", bar === "100%", bar);
        await ctx.close();
    }

    // --- No IndexedDB (refused, or not there): a card says nothing is kept, and the game plays.
    for (const [what, script] of [
        ["refused", () => { IDBFactory.prototype.open = () => { throw new DOMException("The user denied permission to access the database.", "SecurityError"); }; }],
        ["missing", () => { Object.defineProperty(window, "indexedDB", { value: undefined, configurable: true }); }],
    ]) {
        const ctx = await phone({ serviceWorkers: "block" });
        await ctx.addInitScript(script);
        const page = await ctx.newPage();
        const consoleErrors = [];
        page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
        await page.goto(base + "?scene=sandbox-walk");
        await firstFrame(page);
        const note = await page.evaluate(() => !document.getElementById("note").hidden && document.getElementById("note").textContent);
        check(`IndexedDB ${what}: the start card says progress is not kept`, /not let the game keep saves/.test(note || ""), note);
        await touchStart(page);
        const stored = await page.evaluate((r) => gloam.saveWrite(r), fs.readFileSync(options.record, "utf8"));
        check(`IndexedDB ${what}: the game plays, and saves for as long as the page lives`,
            stored === "" && (await page.evaluate(() => gloam.stats().frames)) > 5 && !(await page.evaluate(() => gloam.saveShow())).startsWith("error"));
        check(`IndexedDB ${what}: the console names the reason`,
            consoleErrors.some((e) => what === "refused" ? /SecurityError/.test(e) : /no IndexedDB/.test(e)), consoleErrors.join(" | "));
        if (what === "refused") await page.screenshot({ path: path.join(out, "no-saving.png") });
        await ctx.close();
    }

    // --- A write that fails (the storage full): the player is told once, and it is tried again.
    {
        const ctx = await phone({ serviceWorkers: "block" });
        await ctx.addInitScript(() => {
            window.__full = false;
            const put = IDBObjectStore.prototype.put;
            IDBObjectStore.prototype.put = function () {
                if (window.__full) throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
                return put.apply(this, arguments);
            };
        });
        const page = await ctx.newPage();
        const consoleErrors = [];
        page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
        await page.goto(base + "?scene=sandbox-walk");
        await touchStart(page);
        await page.evaluate(() => {
            window.__told = 0;
            const told = Module.onSaveFailed;
            Module.onSaveFailed = function () { ++window.__told; told.apply(this, arguments); };
            window.__full = true;
        });
        const record = fs.readFileSync(options.record, "utf8");
        await page.evaluate((r) => gloam.saveWrite(r), record);
        await page.waitForFunction(() => gloam.prefs().failures > 0 && !gloam.prefs().busy, null, { timeout: 10000 }).catch(() => {});
        await page.evaluate((r) => gloam.saveWrite(r.replace("41", "42")), record);
        await page.waitForFunction(() => gloam.prefs().failures > 1, null, { timeout: 10000 }).catch(() => {});
        const failing = await page.evaluate(() => ({ told: window.__told, toast: document.getElementById("toast").classList.contains("shown"),
            text: document.getElementById("toast").textContent, prefs: gloam.prefs() }));
        await page.screenshot({ path: path.join(out, "could-not-save.png") });
        check("a failed save tells the player once, on screen", failing.told === 1 && failing.toast && /could not be saved/.test(failing.text),
            JSON.stringify(failing));
        check("the console names the storage's own error", consoleErrors.some((e) => /QuotaExceededError/.test(e)) &&
            !consoleErrors.some((e) => /object HTML/.test(e)), consoleErrors.join(" | "));
        const flushes = failing.prefs.flushes;
        await page.evaluate(() => { window.__full = false; });
        await page.waitForFunction((n) => gloam.prefs().flushes > n && !gloam.prefs().failing, flushes, { timeout: 20000 }).catch(() => {});
        const healed = await page.evaluate(() => gloam.prefs());
        check("the save is tried again and goes through once the storage has room", !healed.failing && healed.flushes > flushes,
            JSON.stringify(healed));
        await ctx.close();
    }

    // --- An unknown scene: a card for a player, that fits and scrolls on a small phone.
    {
        const ctx = await browser.newContext({ viewport: { width: 740, height: 360 }, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
        const page = await ctx.newPage();
        await page.goto(base + "?scene=no-such-scene");
        await page.waitForFunction(() => document.getElementById("noscene").classList.contains("shown"), null, { timeout: 60000 })
            .catch(() => {});
        await page.screenshot({ path: path.join(out, "no-such-scene.png") });
        const card = await page.evaluate(() => {
            const c = document.getElementById("noscene");
            const links = [...c.querySelectorAll("a")].map((a) => a.textContent);
            const wide = [...c.querySelectorAll("*")].some((e) => e.getBoundingClientRect().right > innerWidth + 1);
            return { text: c.innerText, links, scrolls: c.scrollHeight > c.clientHeight, wide, overflow: getComputedStyle(c).overflowY,
                usage: /--headless|usage/i.test(c.innerText) };
        });
        check("an unknown scene shows a card naming it, with the title and the stages to open",
            /no-such-scene/.test(card.text) && card.links.includes("1-1") && card.links.includes("4-6") && /title/i.test(card.text) &&
            !card.usage, JSON.stringify(card.links));
        check("at 740x360 the card fits across and scrolls down", !card.wide && card.scrolls && card.overflow === "auto",
            JSON.stringify(card));
        await page.evaluate(() => { document.getElementById("noscene").scrollTop = 1e6; });
        const last = await page.evaluate(() => {
            const links = document.querySelectorAll("#noscene a");
            const r = links[links.length - 1].getBoundingClientRect();
            return r.bottom <= innerHeight && r.top >= 0;
        });
        check("scrolled down, the last scene is in view", last);
        await page.locator("#noscene a", { hasText: /^1-2$/ }).click();
        await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 60000 });
        check("a scene on the card opens", new URL(page.url()).searchParams.get("scene") === "1-2" && (await shownCard(page)) === "start");
        await ctx.close();
    }

    // --- A notch: with emulated safe-area insets the game's buttons move out of the bands.
    {
        const places = {};
        for (const insets of [null, { left: 47, right: 47, top: 0, bottom: 21 }]) {
            const ctx = await phone({ serviceWorkers: "block" });
            const page = await ctx.newPage();
            const cdp = await ctx.newCDPSession(page);
            if (insets) await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
            for (const [scene, names] of [["Main", ["SettingButton", "Main_backbutton"]], ["1-1", ["PauseButton", "JumpButton", "ActionButton"]]]) {
                await page.goto(base + "?scene=" + scene + "&x=" + Math.random());
                await touchStart(page, 1);
                await page.waitForTimeout(scene === "1-1" ? 2800 : 800);
                const key = insets ? "notch" : "plain";
                places[key] = places[key] || {};
                for (const n of names) places[key][n] = await page.evaluate((name) => gloam.widget(name), n);
                places[key].safe = await page.evaluate(() => gloam.stats().safe);
                await page.screenshot({ path: path.join(out, `${scene}-${key}.png`) });
            }
            await ctx.close();
        }
        const p = places.plain, n = places.notch;
        const moved = (name, dx, dy) => p[name] && n[name] && Math.abs(n[name].x - p[name].x - dx) < 2 && Math.abs(n[name].y - p[name].y - dy) < 2;
        check("without a notch the page reports no safe-area bands", p.safe.every((v) => v === 0), JSON.stringify(p.safe));
        check("the insets reach the game's screen", n.safe[0] > 0 && n.safe[2] > 0 && n.safe[3] > 0, JSON.stringify(n.safe));
        check("the title's settings and exit buttons move out of the side bands",
            moved("SettingButton", -47, 0) && moved("Main_backbutton", 47, 0), JSON.stringify({ p, n }));
        check("the stage's pause, jump and act buttons move out of the side and bottom bands",
            moved("PauseButton", -47, 0) && moved("JumpButton", -47, -21) && moved("ActionButton", -47, -21), JSON.stringify({ p, n }));
    }

    // --- A replay played by the page, and the float arithmetic's table in the page.
    {
        const ctx = await browser.newContext();
        const page = await ctx.newPage();
        await page.goto(base + "?replay=" + encodeURIComponent("e2e/1-1.replay.json"));
        await page.waitForFunction(() => window.gloam && gloam.replayResult(), null, { timeout: 120000 });
        const result = await page.evaluate(() => ({ r: gloam.replayResult(), card: document.getElementById("replay").innerText }));
        const line = result.r.out.trim().split("\n").pop();
        let summary = {};
        try { summary = JSON.parse(line); } catch (e) { /* reported below */ }
        check("?replay= plays a stage's solution and shows its summary", result.r.status === 0 && summary.stage_cleared === true &&
            /stage_cleared/.test(result.card), result.card);
        const rows = JSON.parse(fs.readFileSync(options["float-table"], "utf8"));
        const got = await page.evaluate((rs) => rs.map((r) => gloam.floatMath(r.f, r.args[0], r.args[1])), rows);
        const nan = (b) => (b & 0x7f800000) === 0x7f800000 && (b & 0x7fffff) !== 0;
        const wrong = rows.filter((r, i) => !(got[i] === parseInt(r.bits, 16) || (nan(got[i]) && nan(parseInt(r.bits, 16)))));
        check(`the float arithmetic's table gives the desktop's bits in the page (${rows.length} rows)`, wrong.length === 0,
            JSON.stringify(wrong.slice(0, 5)));
        await ctx.close();
    }

    // --- A replay played live: in real time on the canvas, at its own frame rate, to the same end.
    {
        const ctx = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true, deviceScaleFactor: 3 });
        const page = await ctx.newPage();
        const name = "e2e/1-2.replay.json";
        await page.goto(base + "?replay=" + encodeURIComponent(name));
        await page.waitForFunction(() => window.gloam && gloam.replayResult(), null, { timeout: 120000 });
        const all = JSON.parse((await page.evaluate(() => gloam.replayResult())).out.trim().split("\n").pop());
        await page.goto(base + "?live=1&replay=" + encodeURIComponent(name));
        await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined && gloam.stats().frames > 20, null,
            { timeout: 60000 });
        const shown = await page.evaluate(() => ({ card: document.querySelector(".card.shown") ? document.querySelector(".card.shown").id : null,
            stats: gloam.stats() }));
        check("a live replay plays on the canvas with no card over it", shown.card === null && shown.stats.held === false, JSON.stringify(shown));
        await page.waitForFunction(() => gloam.replayResult(), null, { timeout: 180000 });
        const done = await page.evaluate(() => ({ r: gloam.replayResult(), log: gloam.frameLog() }));
        let live = {};
        try { live = JSON.parse(done.r.out.trim().split("\n").pop()); } catch (e) { /* reported below */ }
        const gaps = done.log.began.slice(1).map((t, i) => t - done.log.began[i]).sort((a, b) => a - b);
        const medianGap = gaps[gaps.length >> 1];
        check("a live replay ends where the replay played all at once ends", JSON.stringify(live) === JSON.stringify(all),
            JSON.stringify({ live, all }));
        check("a live replay logs every frame, 20 ms apart", done.log.began.length === all.frames && done.log.cost.length === all.frames &&
            done.log.present.length === all.frames && Math.abs(medianGap - 20) < 2, JSON.stringify({ frames: done.log.began.length, medianGap }));
        await ctx.close();
    }

    // --- The frame through WebGL shows the pixels the 2D canvas shows.
    {
        const ctx = await browser.newContext({ viewport: { width: 640, height: 360 } });
        const shots = {};
        for (const present of ["2d", "webgl"]) {
            const { page } = await openPage(ctx, "?scene=1-1&present=" + present);
            await page.waitForFunction(() => window.Module && Module.firstFrameMs !== undefined, null, { timeout: 60000 });
            await page.evaluate(() => { document.querySelectorAll(".card").forEach((c) => c.classList.remove("shown")); });
            shots[present] = { file: path.join(out, `present-${present}.png`), path: (await page.evaluate(() => gloam.stats())).present };
            await page.locator("#canvas").screenshot({ path: shots[present].file });
            await page.close();
        }
        const page = await ctx.newPage();
        const differ = await page.evaluate(async ([a, b]) => {
            const pixels = async (b64) => {
                const image = new Image();
                image.src = "data:image/png;base64," + b64;
                await image.decode();
                const c = document.createElement("canvas");
                c.width = image.width;
                c.height = image.height;
                const g = c.getContext("2d");
                g.drawImage(image, 0, 0);
                return g.getImageData(0, 0, c.width, c.height).data;
            };
            const [pa, pb] = [await pixels(a), await pixels(b)];
            if (pa.length !== pb.length) return -1;
            let n = 0;
            for (let i = 0; i < pa.length; i += 4)
                if (pa[i] !== pb[i] || pa[i + 1] !== pb[i + 1] || pa[i + 2] !== pb[i + 2]) ++n;
            return n;
        }, [fs.readFileSync(shots["2d"].file).toString("base64"), fs.readFileSync(shots.webgl.file).toString("base64")]);
        check("the frame shown through WebGL has every pixel of the 2D canvas's", shots["2d"].path === "2d" &&
            shots.webgl.path === "webgl" && differ === 0, JSON.stringify({ shots, differ }));
        await ctx.close();
    }

    // --- Figures: load to first frame, and the frame time of the heaviest scenes at 1280x720.
    const bench = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    for (const scene of (process.env.GLOAM_WEB_FIGURE_SCENES || "1-1 sandbox-walk sandbox-machines sandbox-systems").split(" ")) {
        const heavy = await openPage(bench, "?scene=" + scene);
        const first = await heavy.page.evaluate(() => gloam.stats());
        await heavy.page.mouse.click(640, 360);
        await heavy.page.waitForTimeout(5000);
        const steady = await heavy.page.evaluate(() => gloam.stats());
        console.log(`figure: ${scene}: first frame ${Math.round(first.first_frame_ms)} ms after the page started; ` +
            `frames ${steady.frame_ms_mean.toFixed(2)} ms mean, ${steady.frame_ms_max.toFixed(1)} ms worst over ` +
            `${steady.samples} at ${steady.width}x${steady.height}, ${steady.scene_worst_frame_ms.toFixed(1)} ms worst ` +
            `since the scene began (frame ${steady.scene_worst_frame})`);
        check(`${scene}: frames run`, steady.samples > 100, JSON.stringify(steady));
        check(`${scene}: the scene's worst frame is kept beyond the last frames`,
            steady.scene === scene && steady.scene_worst_frame_ms >= steady.frame_ms_max, JSON.stringify(steady));
        await heavy.page.close();
    }
    await bench.close();
} catch (e) {
    check("the browser run", false, e.stack || String(e));
} finally {
    await browser.close();
}
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
