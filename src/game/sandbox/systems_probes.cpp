/*
 * Makes engine events visible in the sandbox scenes by changing sprite colours and a line of text.
 * The light probe subscribes to its light at start and unsubscribes on destruction. The readout's
 * handlers each update their own part of the state and then rebuild the whole label through
 * refresh().
 */
#include "game/sandbox/systems_probes.h"

#include "platform/core/game_object.h"
#include "platform/data/schema.h"
#include "platform/light/light2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_center_on_child.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"

#include <cmath>

namespace gloam {

void SandboxTriggerProbe::show()
{
    // inside_ is compared as a count, so the sprite stays in the occupied colour until it is back
    // to zero.
    if (sprite)
        sprite->color = inside_ > 0 ? occupiedColor : idleColor;
}

void SandboxLightProbe::start()
{
    if (!light)
        return;
    // Taken before subscribing, so the exit handler restores the colour from before the first
    // enter event.
    if (target)
        normal_ = target->color;
    // The handlers capture this, so both handles are kept for onDestroy; a handler left subscribed
    // would run on a destroyed probe.
    enter_ = light->onEnterEvent.subscribe([this](GameObject&, Light2D&) {
        seen_ = true;
        if (target)
            target->color = seenColor;
    });
    exit_ = light->onExitEvent.subscribe([this](GameObject&, Light2D&) {
        seen_ = false;
        if (target)
            target->color = normal_;
    });
}

void SandboxLightProbe::onDestroy()
{
    if (!light)
        return;
    light->onEnterEvent.unsubscribe(enter_);
    light->onExitEvent.unsubscribe(exit_);
}

void SandboxReadout::countEvent()
{
    ++events_;
    refresh();
}

void SandboxReadout::showSlider()
{
    // Rounds to the nearest percent: a slider at 0.756 shows 76%, where a plain cast would give
    // 75%.
    if (slider)
        sliderText_ = "volume " + std::to_string(static_cast<int>(std::lround(slider->value() * 100))) + "%";
    refresh();
}

void SandboxReadout::showCentered()
{
    // With nothing centred the previous name stays in the text.
    if (list && list->centeredObject())
        centeredText_ = "centred: " + list->centeredObject()->name();
    refresh();
}

void SandboxReadout::refresh()
{
    if (!label)
        return;
    // Rebuilt from the stored parts each time, and a part not yet reported is left out. Three
    // events and a slider at 0.5 give "animation events 3   volume 50%".
    std::string text = "animation events " + std::to_string(events_);
    if (!sliderText_.empty())
        text += "   " + sliderText_;
    if (!centeredText_.empty())
        text += "   " + centeredText_;
    label->setText(text);
}

void registerSystemsProbes(ComponentRegistry& registry)
{
    registry.add(Schema<SandboxTriggerProbe>("SandboxTriggerProbe")
                     .field("sprite", &SandboxTriggerProbe::sprite)
                     .field("idleColor", &SandboxTriggerProbe::idleColor)
                     .field("occupiedColor", &SandboxTriggerProbe::occupiedColor));
    registry.add(Schema<SandboxLightProbe>("SandboxLightProbe")
                     .field("light", &SandboxLightProbe::light)
                     .field("target", &SandboxLightProbe::target)
                     .field("seenColor", &SandboxLightProbe::seenColor));
    // The three operations are exposed by name so that scene data can connect them to the events
    // they report.
    registry.add(Schema<SandboxReadout>("SandboxReadout")
                     .field("label", &SandboxReadout::label)
                     .field("slider", &SandboxReadout::slider)
                     .field("list", &SandboxReadout::list)
                     .op<&SandboxReadout::countEvent>("countEvent")
                     .op<&SandboxReadout::showSlider>("showSlider")
                     .op<&SandboxReadout::showCentered>("showCentered"));
}

} // namespace gloam
