#pragma once
// The audio module: synthesised clips by name, sources on scene objects, and the output system.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
