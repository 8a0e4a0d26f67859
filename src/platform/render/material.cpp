/*
 * Keeps named materials for the whole process, turns their properties into a tint and sprite style
 * for drawing, and reads them from scene JSON. The library makes a material the first time its
 * name is asked for and hands out the same object from then on. Loading a scene field goes through
 * that library, so values written there reach every holder of the material. Drawing then calls
 * apply, which reads the properties afresh, and missing ones fall back to neutral values.
 */
#include "platform/render/material.h"

#include <algorithm>
#include <array>

namespace gloam {

namespace {

struct ShaderName {
    std::string_view name;
    MaterialShader shader;
};
// Used in both directions, by materialShaderFromName and materialShaderName, so a new shader needs
// a row here as well as a case in Material::apply.
constexpr std::array<ShaderName, 4> kShaders{{{"sprite", MaterialShader::Sprite},
                                              {"dissolve", MaterialShader::Dissolve},
                                              {"additive", MaterialShader::Additive},
                                              {"tv-noise", MaterialShader::TvNoise}}};

// The game's own materials; any other name draws as a plain sprite.
constexpr std::array<ShaderName, 5> kKnownMaterials{{{"player-dissolve", MaterialShader::Dissolve},
                                                     {"dissolve", MaterialShader::Dissolve},
                                                     {"tv-noise", MaterialShader::TvNoise},
                                                     {"light-cone", MaterialShader::Additive},
                                                     {"additive", MaterialShader::Additive}}};

// Noise moved by the direction properties: a new grain pattern for each value pair.
std::uint32_t directionSeed(float x, float y)
{
    // The float goes through a signed integer because converting a negative float straight to
    // unsigned is undefined. Fractions are dropped, so 0.5 becomes 488, and values that land on
    // the same whole number share a pattern.
    auto q = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 977.0f)); };
    // Different multipliers keep x and y from being interchangeable. The pair (0, 0) gives 0,
    // which leaves a seed unchanged when mixed in.
    return q(x) * 0x9e3779b1u ^ q(y) * 0x85ebca77u;
}

} // namespace

// On an unknown name out is left untouched.
bool materialShaderFromName(std::string_view name, MaterialShader& out)
{
    for (const ShaderName& s : kShaders)
        if (s.name == name) {
            out = s.shader;
            return true;
        }
    return false;
}

std::string_view materialShaderName(MaterialShader shader)
{
    for (const ShaderName& s : kShaders)
        if (s.shader == shader)
            return s.name;
    return "sprite";
}

// Replaces the value in place when the name is there, so each property has one entry and the
// linear searches can stop at the first match.
void Material::setFloat(std::string_view property, float value)
{
    for (FloatProperty& p : floats_)
        if (p.name == property) {
            p.value = value;
            return;
        }
    floats_.push_back({std::string(property), value});
}

float Material::getFloat(std::string_view property, float fallback) const
{
    for (const FloatProperty& p : floats_)
        if (p.name == property)
            return p.value;
    return fallback;
}

// Tells a property set to 0 from one never set, which getFloat with its default fallback cannot.
bool Material::hasFloat(std::string_view property) const
{
    return std::any_of(floats_.begin(), floats_.end(), [&](const FloatProperty& p) { return p.name == property; });
}

void Material::setColor(std::string_view property, Color value)
{
    for (ColorProperty& p : colors_)
        if (p.name == property) {
            p.value = value;
            return;
        }
    colors_.push_back({std::string(property), value});
}

Color Material::getColor(std::string_view property, Color fallback) const
{
    for (const ColorProperty& p : colors_)
        if (p.name == property)
            return p.value;
    return fallback;
}

// The name and shader stay, so the next apply works from the fallbacks: white, alpha 1, and 0 for
// the rest.
void Material::clearProperties()
{
    floats_.clear();
    colors_.clear();
}

// Changes the caller's tint and style in place, and touches only the style fields its shader
// needs.
void Material::apply(Color& tint, SpriteStyle& style) const
{
    Color c = getColor("_Color");
    // The alphas multiply: a tint of 0.8 with "_Color" alpha 0.5 and "_Alpha" 0.5 ends at 0.2.
    tint = {tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a * getFloat("_Alpha", 1.0f)};
    switch (shader_) {
    case MaterialShader::Sprite:
        break;
    case MaterialShader::Dissolve:
        style.cut = getFloat("_Cut");
        // Set even while "_Cut" is 0, so that FramePainter prepares every step of the dissolve and
        // not just the present one.
        style.dissolves = true;
        break;
    case MaterialShader::Additive:
        style.blend = BlendMode::Additive;
        break;
    case MaterialShader::TvNoise:
        style.grain = 1;
        // Mixed into the drawable's own seed instead of replacing it, so two drawables sharing the
        // material can still show different grain.
        style.seed ^= directionSeed(getFloat("_DirX"), getFloat("_DirY"));
        break;
    }
}

MaterialLibrary& MaterialLibrary::global()
{
    // Built on the first call and kept until the process ends.
    static MaterialLibrary library;
    return library;
}

Material* MaterialLibrary::find(std::string_view name)
{
    for (const auto& m : materials_)
        if (m->name() == name)
            return m.get();
    return nullptr;
}

// Never fails, so a misspelt name quietly makes a new plain sprite material.
Material& MaterialLibrary::get(std::string_view name)
{
    if (Material* m = find(name))
        return *m;
    MaterialShader shader = MaterialShader::Sprite;
    for (const ShaderName& known : kKnownMaterials)
        if (known.name == name)
            shader = known.shader;
    // Each material is allocated on its own, so pointers and references handed out earlier stay
    // valid when the vector grows. Nothing removes an entry.
    materials_.push_back(std::make_unique<Material>(std::string(name), shader));
    return *materials_.back();
}

// A material that exists already keeps its property values; only its shader changes.
Material& MaterialLibrary::define(std::string_view name, MaterialShader shader)
{
    Material& m = get(name);
    m.setShader(shader);
    return m;
}

// Accepts null, a name or an object. out is assigned only on success, so after an error the field
// keeps what it held.
bool FieldTraits<Material*>::read(const nlohmann::ordered_json& j, Material*& out, LoadContext& ctx)
{
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        if (j.get_ref<const std::string&>().empty())
            return ctx.error("a material name must not be empty");
        out = &MaterialLibrary::global().get(j.get<std::string>());
        return true;
    }
    if (!j.is_object())
        return ctx.error("expected a material name or {\"name\", \"shader\", \"floats\", \"colors\"}, got " +
                         describeJson(j));
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return ctx.error("a material needs a \"name\" string");
    // Keys are checked before the library is touched, so a misspelt key makes no material.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "shader" && it.key() != "floats" && it.key() != "colors")
            return ctx.error("unknown material key \"" + it.key() + "\"");
    MaterialShader shader = MaterialShader::Sprite;
    if (auto s = j.find("shader"); s != j.end()) {
        if (!s->is_string() || !materialShaderFromName(s->get<std::string>(), shader))
            return ctx.error("unknown shader " + describeJson(*s) +
                             " (known: \"sprite\", \"dissolve\", \"additive\", \"tv-noise\")");
    } else if (Material* existing = MaterialLibrary::global().find(name->get<std::string>())) {
        // Without a "shader" key an existing material keeps the one it has; otherwise define below
        // would turn it into a plain sprite.
        shader = existing->shader();
    }
    // From here values are written into the shared material itself. Properties the object does not
    // list keep what was set before.
    Material& m = MaterialLibrary::global().define(name->get<std::string>(), shader);
    if (auto floats = j.find("floats"); floats != j.end()) {
        if (!floats->is_object())
            return ctx.error("\"floats\" must map property names to numbers");
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            if (!it.value().is_number())
                return ctx.error("\"" + it.key() + "\" must be a number, got " + describeJson(it.value()));
            double v = it.value().get<double>();
            // Checked as a double, before the value is narrowed to float.
            if (!Range().contains(v))
                return ctx.error("\"" + it.key() + "\" must be a number in " + Range().text() + ", got " +
                                 describeJson(it.value()));
            m.setFloat(it.key(), static_cast<float>(v));
        }
    }
    if (auto colors = j.find("colors"); colors != j.end()) {
        if (!colors->is_object())
            return ctx.error("\"colors\" must map property names to [r, g, b, a]");
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            Color c;
            // A bad colour ends the load of this field with the colour reader's own result.
            if (!FieldTraits<Color>::read(it.value(), c, ctx))
                return false;
            m.setColor(it.key(), c);
        }
    }
    out = &m;
    return true;
}

} // namespace gloam
