// What the page's measuring scripts share: their options, the browser library, where the page
// and the solutions are served, and the desktop's summary of a replay to hold the page's against.
import { createRequire } from "module";
import { execFile } from "child_process";
import fs from "fs";
import os from "os";
import path from "path";

/// Every --name value pair of the command line; the one bare argument is the page's URL.
export function readOptions(argv = process.argv) {
    const options = {};
    for (let i = 2; i < argv.length; ++i) {
        const a = argv[i];
        if (a.startsWith("--")) options[a.slice(2)] = argv[++i];
        else options.url = a;
    }
    return options;
}

/// The browser library from the project's own modules folder (--modules).
export function chromiumFrom(options) {
    const require = createRequire(path.join(path.resolve(options.modules), "/"));
    return require("playwright-core").chromium;
}

/// The page's address, ending in "/", and the path the solutions are served under (--mounted, if given).
export function servedAt(options) {
    return {
        base: options.url.replace(/\/?$/, "/"),
        mounted: options.mounted === undefined ? undefined : options.mounted.replace(/^\/?/, "").replace(/\/?$/, "/"),
    };
}

/// The desktop's headless summary of a stored solution (--desktop, --solutions), played for
/// `frames` if given and watching the named objects: { summary } or { error }.
export function desktopSummary(options, { name, scene, frames, watch = [] }) {
    const prefs = fs.mkdtempSync(path.join(os.tmpdir(), "gloam-desktop-"));
    const args = ["--headless", "--scene", scene, "--replay", path.join(options.solutions, name + ".replay.json"),
        "--prefs-dir", prefs];
    if (frames) args.push("--frames", String(frames));
    for (const w of watch) args.push("--watch", w);
    return new Promise((resolve) => {
        execFile(options.desktop, args, { maxBuffer: 1 << 24 }, (error, stdout, stderr) => {
            fs.rmSync(prefs, { recursive: true, force: true });
            const line = stdout.split("\n").find((l) => l.startsWith("{\"first_scene\""));
            resolve(line ? { summary: JSON.parse(line) } : { error: `desktop: ${stderr || error}` });
        });
    });
}
