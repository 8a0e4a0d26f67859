// The browser build in headless Chromium, driven through its DevTools protocol: touches walk and
// jump in sandbox-walk, a screenshot shows the game, a stored save outlives a reload and a closed
// tab, byte for byte the desktop's record, and the page asks to turn a portrait phone.
//   node browser-test.mjs URL --chromium PATH --modules DIR --record FILE --desktop-text FILE
//        --desktop-show FILE --out DIR
// The figures (load to first frame, frame time at 1280x720) are printed as "figure:" lines, for
// the scenes in $GLOAM_WEB_FIGURE_SCENES.
import { createRequire } from "module";
import fs from "fs";
import path from "path";

const options = {};
for (let i = 2; i < process.argv.length; ++i) {
    const a = process.argv[i];
    if (a.startsWith("--")) options[a.slice(2)] = process.argv[++i];
    else options.url = a;
}
const require = createRequire(path.join(path.resolve(options.modules), "/"));
const { chromium } = require("playwright-core");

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

const base = options.url.replace(/\/?$/, "/");
const out = options.out;
fs.mkdirSync(out, { recursive: true });

const browser = await chromium.launch({
    executablePath: options.chromium,
    args: ["--no-sandbox"],
});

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

    const unknown = await context.newPage();
    await unknown.goto(base + "?scene=no-such-scene");
    await unknown.waitForFunction(() => document.getElementById("error").classList.contains("shown"), null, { timeout: 60000 });
    const errorText = await unknown.evaluate(() => document.getElementById("error-text").textContent);
    check("an unknown scene in the URL shows an error card naming it", /no-such-scene/.test(errorText), errorText);
    await unknown.close();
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
