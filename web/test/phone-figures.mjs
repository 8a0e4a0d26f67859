// The phone's figures: every stage's solution played live in the page (?replay=&live=1: drawn and
// shown in real time at the replay's 50 frames a second, not all at once) in headless Chromium
// made to look like a phone through its DevTools protocol: 844x390 CSS pixels at a device scale
// of 3, touch, and the processor slowed 4 times. One stage at a time, each in a fresh page, so
// that nothing else competes for the page's thread. Prints a row a stage (frames a second, the
// median and worst frame after the first, frames over 40 ms, the worst gap between two frames,
// the memory's peaks) and the spread per chapter. A measurement: it fails only when a page does
// not play.
//   node phone-figures.mjs URL --chromium PATH --modules DIR --solutions DIR --mounted PATH
//        [--only NAME,NAME] [--rate 4] [--size 844x390] [--scale 3] [--present webgl|2d]
//        [--desktop BINARY] [--json FILE]
// With --desktop each live run's summary is also compared with the desktop's headless one;
// $GLOAM_CHROMIUM_FLAGS adds flags for the browser (--js-flags=--no-liftoff, say).
import fs from "fs";
import os from "os";
import path from "path";
import { chromiumFrom, desktopSummary, readOptions, servedAt } from "./page-runs.mjs";

const options = readOptions();
const chromium = chromiumFrom(options);
const { base, mounted } = servedAt(options);
const rate = Number(options.rate || 4);
const [cssWidth, cssHeight] = (options.size || "844x390").split("x").map(Number);
const scale = Number(options.scale || 3);
const MiB = 1024 * 1024;

const names = (options.only ? options.only.split(",") : fs.readdirSync(options.solutions)
    .filter((f) => /^\d-\d\.replay\.json$/.test(f))
    .map((f) => f.slice(0, -".replay.json".length))).sort();

const median = (values) => {
    if (!values.length) return NaN;
    const sorted = [...values].sort((a, b) => a - b);
    const mid = sorted.length >> 1;
    return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function measure(browser, name) {
    const replay = JSON.parse(fs.readFileSync(path.join(options.solutions, name + ".replay.json"), "utf8"));
    const scene = (replay.made_for && replay.made_for.scene) || name;
    const context = await browser.newContext({ hasTouch: true, isMobile: true });
    const page = await context.newPage();
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send("Emulation.setDeviceMetricsOverride", { width: cssWidth, height: cssHeight, deviceScaleFactor: scale, mobile: true });
        await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
        await cdp.send("Emulation.setCPUThrottlingRate", { rate });
        const query = new URLSearchParams({ replay: mounted + name + ".replay.json", scene, live: "1" });
        if (options.present) query.set("present", options.present);
        await page.goto(base + "?" + query.toString());
        // The memory is looked at twice a second while the stage plays.
        let jsHeapPeak = 0;
        let memoryPeak = 0;
        const seconds = (replay.frames || 3000) / (replay.fps || 50);
        const deadline = Date.now() + (seconds * 4 + 120) * 1000;
        for (;;) {
            const seen = await page.evaluate(() => ({
                done: window.gloam ? gloam.replayResult() : null,
                js: performance.memory ? performance.memory.usedJSHeapSize : 0,
                wasm: window.gloam && window.HEAP8 ? gloam.memoryBytes() : 0,
            }));
            jsHeapPeak = Math.max(jsHeapPeak, seen.js);
            memoryPeak = Math.max(memoryPeak, seen.wasm);
            if (seen.done) break;
            if (Date.now() > deadline) throw new Error(`did not end within ${Math.round(seconds * 4 + 120)} s`);
            await new Promise((r) => setTimeout(r, 500));
        }
        const done = await page.evaluate(() => gloam.replayResult());
        if (done.status !== 0) throw new Error(`the page did not play it (${done.status}): ${done.err}`);
        const log = await page.evaluate(() => gloam.frameLog());
        const stats = await page.evaluate(() => gloam.stats());
        const line = done.out.split("\n").find((l) => l.startsWith("{\"first_scene\""));
        const summary = line ? JSON.parse(line) : null;
        const cost = log.cost.slice(1);
        const gaps = log.began.slice(2).map((t, i) => t - log.began[i + 1]);
        const span = (log.began[log.began.length - 1] - log.began[1]) / 1000;
        return {
            name,
            frames: log.began.length,
            fps: span > 0 ? (log.began.length - 2) / span : 0,
            median: median(cost),
            worst: Math.max(...cost),
            worstFrame: cost.indexOf(Math.max(...cost)) + 1,
            over40: cost.filter((c) => c > 40).length,
            first: log.cost[0],
            gapWorst: Math.max(...gaps),
            gapsOver40: gaps.filter((g) => g > 40).length,
            sceneWorst: stats.scene_worst_frame_ms,
            present: median((log.present || []).slice(1)),
            path: stats.present || "2d",
            pixels: `${stats.width}x${stats.height}`,
            memory: memoryPeak / MiB,
            heapTop: stats.heap_top_peak / MiB,
            jsHeap: jsHeapPeak / MiB,
            summary,
        };
    } finally {
        await context.close();
    }
}

const browser = await chromium.launch({
    executablePath: options.chromium,
    args: ["--no-sandbox", "--enable-precise-memory-info", "--autoplay-policy=no-user-gesture-required", ...(process.env.GLOAM_CHROMIUM_FLAGS ? process.env.GLOAM_CHROMIUM_FLAGS.split(" ") : [])],
});
const rows = [];
let broken = 0;
const f1 = (v) => v.toFixed(1);
console.log(`phone: ${cssWidth}x${cssHeight} CSS px, device scale ${scale}, processor slowed ${rate}x; ` +
    `load ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
console.log("stage  frames     frame   fps  median  worst (frame)  >40ms  worst gap  >40ms   first  memory  heap top  js heap  shown by  same");
try {
    for (const name of names) {
        let r;
        try {
            r = await measure(browser, name);
        } catch (e) {
            ++broken;
            console.log(`${name.padEnd(6)} FAILED: ${e.message}`);
            continue;
        }
        if (options.desktop) {
            const desk = (await desktopSummary(options, { name, scene: r.summary ? r.summary.first_scene : name })).summary;
            const same = desk && r.summary && ["last_scene", "cleared", "lives_left", "frames"].every((k) => JSON.stringify(desk[k]) === JSON.stringify(r.summary[k]));
            r.same = same ? "same" : `differs (desktop ${desk && desk.cleared ? "cleared" : "not cleared"}, page ${r.summary && r.summary.cleared ? "cleared" : "not cleared"})`;
        }
        rows.push(r);
        console.log(`${name.padEnd(6)} ${String(r.frames).padStart(6)}  ${r.pixels.padStart(9)} ${f1(r.fps).padStart(5)} ` +
            `${f1(r.median).padStart(6)}  ${f1(r.worst).padStart(5)} (${String(r.worstFrame).padStart(4)})  ${String(r.over40).padStart(5)}  ` +
            `${f1(r.gapWorst).padStart(9)}  ${String(r.gapsOver40).padStart(5)}  ${f1(r.first).padStart(6)}  ` +
            `${f1(r.memory).padStart(6)}  ${f1(r.heapTop).padStart(8)}  ${f1(r.jsHeap).padStart(7)}  ` +
            `${(r.path + " " + f1(r.present)).padStart(8)}  ${r.same || ""}`);
    }
} finally {
    await browser.close();
}

// The spread of each chapter, as the README's table gives it.
const spread = (list, key, digits = 1) => {
    const values = list.map((r) => r[key]);
    const lo = Math.min(...values).toFixed(digits), hi = Math.max(...values).toFixed(digits);
    return lo === hi ? lo : `${lo}–${hi}`;
};
for (const chapter of [...new Set(rows.map((r) => r.name[0]))]) {
    const list = rows.filter((r) => r.name[0] === chapter);
    console.log(`chapter ${chapter}: ${spread(list, "fps")} fps, median ${spread(list, "median")} ms, worst ${spread(list, "worst")} ms, ` +
        `${spread(list, "over40", 0)} over 40 ms, worst gap ${spread(list, "gapWorst")} ms, shown in ${spread(list, "present")} ms, memory ${spread(list, "memory")} MiB, js heap ${spread(list, "jsHeap")} MiB`);
}
if (rows.length)
    console.log(`all: ${spread(rows, "fps")} fps, median ${spread(rows, "median")} ms, worst ${spread(rows, "worst")} ms, ` +
        `${spread(rows, "over40", 0)} over 40 ms, memory ${spread(rows, "memory")} MiB, heap top ${spread(rows, "heapTop")} MiB`);
if (options.json) fs.writeFileSync(options.json, JSON.stringify(rows, null, 1));
process.exit(broken || !rows.length ? 1 : 0);
