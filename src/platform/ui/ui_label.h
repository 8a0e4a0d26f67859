#pragma once
// A line of UI text at the widget's place, in its colour. Below a clipping panel a label is drawn
// only while its anchor point lies inside the region (text is not cut).
#include "platform/ui/ui_widget.h"

#include <string>
#include <string_view>

namespace gloam {

class UILabel : public UIWidget {
public:
    const std::string& text() const { return text_; }
    void setText(std::string_view text) { text_ = text; }
    /// Text height in UI units.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign alignment) { alignment_ = alignment; }

protected:
    void drawWidget(DrawContext& ctx, Color tint, const UIRect* clip) override;

private:
    friend void registerUiComponents(ComponentRegistry&);

    std::string text_;
    float fontSize_ = 24;
    TextAlign alignment_ = TextAlign::Center;
};

} // namespace gloam
