#pragma once
// Materials: named float and colour properties ("_Cut", "_Color", "_Alpha", "_DirX", "_DirY")
// read by the renderers that draw with them. A material is shared by name for the whole process,
// as an asset would be: every renderer (and every component) holding "player-dissolve" sees a
// change made through any of them, also across scene loads.
//
// Scene field forms: "player-dissolve" (the library's material of that name, made on first use),
// or {"name": "tv-noise-2", "shader": "tv-noise", "floats": {"_Alpha": 1}, "colors": {"_Color": [1, 1, 1, 1]}}
// which also sets starting values. Shaders: "sprite" (tint by "_Color", alpha by "_Alpha"),
// "dissolve" (also "_Cut" eats the picture, 0 whole to 0.3 gone), "additive" (adds light onto
// what lies below), "tv-noise" (tint and alpha, plus grain moved by "_DirX"/"_DirY").
#include "platform/core/math.h"
#include "platform/data/field_traits.h"
#include "platform/render/draw.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

enum class MaterialShader : std::uint8_t { Sprite, Dissolve, Additive, TvNoise };

/// "sprite", "dissolve", ...; false for an unknown name.
bool materialShaderFromName(std::string_view name, MaterialShader& out);
std::string_view materialShaderName(MaterialShader shader);

class Material {
public:
    Material(std::string name, MaterialShader shader) : name_(std::move(name)), shader_(shader) {}

    const std::string& name() const { return name_; }
    MaterialShader shader() const { return shader_; }
    void setShader(MaterialShader shader) { shader_ = shader; }

    void setFloat(std::string_view property, float value);
    /// The value set last, or fallback when never set.
    float getFloat(std::string_view property, float fallback = 0) const;
    bool hasFloat(std::string_view property) const;
    void setColor(std::string_view property, Color value);
    Color getColor(std::string_view property, Color fallback = Color::white()) const;

    /// Forgets every value set (tests, and a fresh start of the whole game).
    void clearProperties();

    /// What a renderer with this material and its own tint hands the drawing: the tint times
    /// "_Color" and "_Alpha", and the style that the shader asks for.
    void apply(Color& tint, SpriteStyle& style) const;

private:
    struct FloatProperty {
        std::string name;
        float value;
    };
    struct ColorProperty {
        std::string name;
        Color value;
    };

    std::string name_;
    MaterialShader shader_;
    std::vector<FloatProperty> floats_;
    std::vector<ColorProperty> colors_;
};

class MaterialLibrary {
public:
    /// The process-wide library.
    static MaterialLibrary& global();

    /// The material of that name, made on first use with the shader the game gives that name
    /// ("player-dissolve": dissolve, "tv-noise": tv-noise, "light-cone": additive, else sprite).
    Material& get(std::string_view name);
    Material* find(std::string_view name);
    /// Makes (or re-shades) the named material.
    Material& define(std::string_view name, MaterialShader shader);

private:
    std::vector<std::unique_ptr<Material>> materials_;
};

template <>
struct FieldTraits<Material*> {
    static bool read(const nlohmann::ordered_json& j, Material*& out, LoadContext& ctx);
};

} // namespace gloam
