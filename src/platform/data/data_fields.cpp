/*
 * Checks JSON values and gathers the problems found in one shared LoadContext. A check that fails
 * sets the place and field there first, since the context stamps its current place on each error
 * it records. Errors add up across calls, so a caller can go on after a false and get a summary
 * from text() at the end.
 */
#include "platform/data/data_fields.h"

#include "platform/data/json_text.h"

namespace gloam {

DataFields::DataFields(std::string file) : ctx_(std::move(file), nullptr, nullptr) { }

void DataFields::at(std::string_view place, std::string_view field)
{
    ctx_.setObject(nullptr, std::string(place));
    ctx_.setField(std::string(field));
}

bool DataFields::parse(std::string_view text, Json& out)
{
    std::string error;
    if (parseJsonText(text, out, error))
        return true;
    // A syntax error concerns the whole text, so the place left by an earlier read is cleared.
    at("", "");
    return ctx_.error("not JSON: " + error);
}

bool DataFields::object(const Json& value, std::string_view place, std::string_view field)
{
    if (value.is_object())
        return true;
    return error(place, field, "expected an object, got " + describeJson(value));
}

bool DataFields::onlyKeys(const Json& object, std::string_view place, std::initializer_list<std::string_view> known)
{
    bool ok = true;
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || key == k;
        // error() returns false, and the loop goes on so that later unknown keys are recorded too.
        if (!found)
            ok = error(place, "", "unknown key \"" + key + "\"");
    }
    return ok;
}

bool DataFields::error(std::string_view place, std::string_view field, std::string message)
{
    at(place, field);
    return ctx_.error(std::move(message));
}

std::string DataFields::text() const
{
    if (ctx_.errors().empty())
        return {};
    const LoadError& first = ctx_.errors().front();
    std::string t = first.file;
    // Empty parts are skipped: a parse failure reads "FILE: not JSON: ...".
    for (const std::string* part : {&first.objectPath, &first.field})
        if (!part->empty())
            t += ": " + *part;
    t += ": " + first.message;
    // The early return above keeps size() - 1 from wrapping; three errors give "(and 2 more
    // problems)".
    if (const std::size_t more = ctx_.errors().size() - 1; more > 0)
        t += " (and " + std::to_string(more) + (more == 1 ? " more problem)" : " more problems)");
    return t;
}

} // namespace gloam
