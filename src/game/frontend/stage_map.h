#pragma once
// The small picture on a stage button: the stage's ground, walls and platforms as dark shapes
// on its chapter's sky, with the door lit and the key marked. It is read once from the stage's
// scene file when the menu opens, with the scene loader's field readers and limits; a stage that
// does not exist yet, or whose file cannot be read so, shows the sky with a lock.
#include "platform/core/math.h"
#include "platform/ui/ui_widget.h"

#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class ComponentRegistry;
class UISprite;

class CStageMap : public UIWidget {
public:
    struct Shape {
        /// Centre and size in stage units.
        Vec2 centre;
        Vec2 size;
        enum Kind { Ground, Piece, Door, Key } kind = Ground;
    };

    /// The stage scene whose picture this is ("1-1").
    std::string strStage;

    /// Reads a stage scene file's text into shapes; false, with `error` naming the file, the
    /// object and the field, when it cannot be read.
    static bool readStage(std::string_view text, const std::string& file, std::vector<Shape>& out, std::string& error);
    const std::vector<Shape>& shapes() const { return shapes_; }
    bool found() const { return found_; }

    void awake() override;
    void update() override;

protected:
    void drawWidget(DrawContext& ctx, Color tint, const UIRect* clip) override;

private:
    friend void registerCStageMap(ComponentRegistry& registry);

    std::vector<Shape> shapes_;
    std::string sky_ = "sky-1";
    /// Stage units to widget units, and the stage point drawn at the widget's centre.
    float scale_ = 1;
    Vec2 middle_;
    bool found_ = false;
    UISprite* button_ = nullptr;
};

void registerCStageMap(ComponentRegistry& registry);

} // namespace gloam
