#pragma once
// What every film's driver does: the back key skips the film and the film's last frame hands on
// to the scene's list; the television's noise, where the film has one, moves anew every frame;
// and the pictures a film widens for screens wider than 1280 UI units follow a window resize.
#include "platform/core/action_list.h"
#include "platform/core/component.h"
#include "platform/data/schema.h"
#include "platform/render/material.h"

#include <string>
#include <vector>

namespace gloam {

class GameObject;

class CMovieChapter : public Component {
public:
    ActionList onFinish;
    Material* tvMaterial = nullptr;

    void update() final;
    /// The film's last frame (an animation event); also the back key, which skips the film.
    void onAnimationFinish() { onFinish.run(); }

protected:
    /// Widens the object's width to the screen, now and after each change of the window's size.
    void widenToScreen(GameObject* object);
    /// What the television follows each frame after its noise moved.
    virtual void followTv(Material& /*tv*/) {}

private:
    void widen();

    struct Widened {
        GameObject* object;
        float authoredX;
    };
    std::vector<Widened> widened_;
    int screenSizeVersion_ = 0;
};

/// The fields and the operation every film's driver has, for its registration.
template <class T>
Schema<T> movieChapterSchema(std::string name)
{
    return Schema<T>(std::move(name))
        .field("onFinish", static_cast<ActionList T::*>(&T::onFinish))
        .field("tvMaterial", static_cast<Material* T::*>(&T::tvMaterial))
        .template op<&T::onAnimationFinish>("onAnimationFinish");
}

} // namespace gloam
