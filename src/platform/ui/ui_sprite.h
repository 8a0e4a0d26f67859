#pragma once
// A picture of the UI: the named sprite stretched over the widget's rectangle, tinted by its colour.
#include "platform/ui/ui_widget.h"

#include <string>
#include <string_view>

namespace gloam {

class UISprite : public UIWidget {
public:
    const std::string& spriteName() const { return spriteName_; }
    void setSpriteName(std::string_view name) { spriteName_ = name; }

protected:
    void drawWidget(DrawContext& ctx, Color tint, const UIRect* clip) override;

private:
    friend void registerUiComponents(ComponentRegistry&);

    std::string spriteName_;
};

} // namespace gloam
