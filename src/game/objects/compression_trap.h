#pragma once
// The presser's sound; its clip calls playSound as it slams down. The crushing itself is the
// player's contact with the tag "PRESSER".
#include "platform/core/component.h"

namespace gloam {

class AudioSource;
class ComponentRegistry;

class CCompressionTrap : public Component {
    AudioSource* sounder = nullptr;

public:
    void awake() override;
    void playSound();
};

void registerCCompressionTrap(ComponentRegistry& registry);

} // namespace gloam
