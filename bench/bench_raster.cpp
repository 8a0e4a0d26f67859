// The rasteriser's triangle paths on their own, on one thread, band by band as a frame is drawn:
// a light's fan of thin wedges (added on) and a frame's film grain (hundreds of specks).
#include "platform/render/raster.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using gloam::raster::Blend;
using gloam::raster::DrawList;
using gloam::raster::Target;
using gloam::raster::Vertex;

constexpr int kWidth = 1280, kHeight = 720, kBandRows = 32;

void drawInBands(std::vector<std::uint32_t>& frame, Target& target, const DrawList& list)
{
    int count = kHeight / kBandRows;
    for (int i = 0; i < count; ++i) {
        target.bind(frame.data(), kWidth, kHeight, kWidth);
        target.clipRows(kHeight * i / count, kHeight * (i + 1) / count);
        list.replay(target);
    }
}

/// A lamp's cone as the light draws it: 48 rays over 100 degrees, each cut at its own reach,
/// four bands outwards fading with distance.
std::vector<Vertex> lightFan(float range)
{
    constexpr int kRays = 48, kBands = 4;
    const float cx = 640, cy = 90;
    std::vector<float> reach(kRays);
    for (int i = 0; i < kRays; ++i)
        reach[static_cast<std::size_t>(i)] = range * (0.55f + 0.45f * std::fabs(std::sin(static_cast<float>(i) * 0.37f)));
    auto at = [&](int ray, float along) {
        float angle = 1.5708f - 0.8727f + 1.7453f * static_cast<float>(ray) / (kRays - 1);
        float dist = reach[static_cast<std::size_t>(ray)] * along;
        float t = dist / range, fade = (1 - t) * (1 - t);
        return Vertex{cx + std::cos(angle) * dist, cy + std::sin(angle) * dist, 1.0f, 0.85f, 0.6f, 0.5f * fade};
    };
    std::vector<Vertex> out;
    Vertex centre{cx, cy, 1.0f, 0.85f, 0.6f, 0.5f};
    for (int s = 0; s + 1 < kRays; ++s)
        for (int b = 0; b < kBands; ++b) {
            float inner = static_cast<float>(b) / kBands, outer = static_cast<float>(b + 1) / kBands;
            Vertex i1 = at(s, outer), j1 = at(s + 1, outer);
            if (b == 0) {
                out.insert(out.end(), {centre, i1, j1});
                continue;
            }
            Vertex i0 = at(s, inner), j0 = at(s + 1, inner);
            out.insert(out.end(), {i0, i1, j1, i0, j1, j0});
        }
    return out;
}

/// Film grain over a 1280x720 frame: 660 specks of one to four pixels, two triangles each.
std::vector<Vertex> grain()
{
    std::vector<Vertex> out;
    std::uint32_t k = 12345;
    auto next = [&] {
        k = k * 1664525u + 1013904223u;
        return static_cast<float>(k >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 660; ++i) {
        float x = next() * kWidth, y = next() * kHeight, h = 0.6f + next() * 1.6f, a = 0.18f + next() * 0.4f;
        float c = next() < 0.35f ? 0.9f : 0.04f;
        Vertex v{0, 0, c, c, c, a};
        auto corner = [&](float dx, float dy) {
            Vertex p = v;
            p.x = x + dx;
            p.y = y + dy;
            return p;
        };
        Vertex p0 = corner(-h, -h), p1 = corner(h, -h), p2 = corner(h, h), p3 = corner(-h, h);
        out.insert(out.end(), {p0, p1, p2, p0, p2, p3});
    }
    return out;
}

void run(benchmark::State& state, const std::vector<Vertex>& vertices, Blend blend)
{
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(kWidth) * kHeight, 0xff202020u);
    Target target;
    DrawList list;
    list.triangles(vertices, nullptr, blend);
    for (auto _ : state) {
        drawInBands(frame, target, list);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(target.stats().pixels) / static_cast<double>(state.iterations()));
}

/// The range in pixels: a sandbox's lamp reaches about 320 at 1280x720.
void BM_LightFan(benchmark::State& state) { run(state, lightFan(static_cast<float>(state.range(0))), Blend::Additive); }
BENCHMARK(BM_LightFan)->Arg(320)->Arg(640)->Unit(benchmark::kMicrosecond);

void BM_FilmGrain(benchmark::State& state) { run(state, grain(), Blend::Alpha); }
BENCHMARK(BM_FilmGrain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
