/*
 * Searches an object and everything below it, depth first, for a name; the first match in child
 * order wins, and a null start gives null.
 */
#include "game/helpers.h"

#include "platform/core/game_object.h"

namespace gloam {

GameObject* Etc::getChildGameObject(GameObject* fromGameObject, std::string_view withName)
{
    if (!fromGameObject)
        return nullptr;
    if (fromGameObject->name() == withName)
        return fromGameObject;
    for (GameObject* child : fromGameObject->children())
        if (GameObject* found = getChildGameObject(child, withName))
            return found;
    return nullptr;
}

} // namespace gloam
