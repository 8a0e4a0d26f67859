#pragma once
// Typed fields of a JSON data file that is not a scene (the game services' files, the stage
// pictures' reading of scene files, a replay's stamp), read by the scene loader's own field
// readers: a wrong type, a number out of its range or a missing key is refused the same way,
// and every problem is located: "FILE: PLACE: FIELD: expected a string, got 5".
#include "platform/data/field_traits.h"
#include "platform/data/load_context.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace gloam {

class DataFields {
public:
    using Json = nlohmann::ordered_json;

    explicit DataFields(std::string file);

    /// Parses the whole text (with the data files' limits); false with the error recorded.
    bool parse(std::string_view text, Json& out);

    /// Reads one value as T, within a range where T takes one; false with the error recorded.
    template <class T, class... Range>
    bool read(const Json& value, std::string_view place, std::string_view field, T& out, Range&&... range)
    {
        at(place, field);
        return FieldTraits<T>::read(value, out, ctx_, std::forward<Range>(range)...);
    }
    /// Reads object[key] when the key is there; true, with `out` left alone, when it is not.
    template <class T, class... Range>
    bool optional(const Json& object, std::string_view place, const char* key, T& out, Range&&... range)
    {
        const auto found = object.find(key);
        return found == object.end() || read(*found, place, key, out, std::forward<Range>(range)...);
    }
    /// Reads object[key]; a missing key is an error.
    template <class T, class... Range>
    bool required(const Json& object, std::string_view place, const char* key, T& out, Range&&... range)
    {
        const auto found = object.find(key);
        if (found == object.end())
            return error(place, key, "missing");
        return read(*found, place, key, out, std::forward<Range>(range)...);
    }

    /// False (recorded) unless the value is an object.
    bool object(const Json& value, std::string_view place, std::string_view field = {});
    /// Records every key of the object other than these.
    bool onlyKeys(const Json& object, std::string_view place, std::initializer_list<std::string_view> known);
    /// Records a problem; always false.
    bool error(std::string_view place, std::string_view field, std::string message);

    bool ok() const { return ctx_.ok(); }
    const std::vector<LoadError>& errors() const { return ctx_.errors(); }
    /// The first problem, "FILE: PLACE: FIELD: message", with how many more follow.
    std::string text() const;

private:
    void at(std::string_view place, std::string_view field);

    LoadContext ctx_;
};

} // namespace gloam
