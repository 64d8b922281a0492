#pragma once
// Renders sound recipes to PCM. Pure computation: same recipe, same samples, on every machine.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"

namespace engine {

struct RenderOptions {
    // Multiplies every key-tracking layer's pitch (music notes).
    float pitchRatio = 1.0f;
    // Gate in seconds for layers that sustain (music note lengths); negative keeps the recipe's.
    float gate = -1.0f;
    float velocity = 1.0f;
};

struct RenderInfo {
    // Peak before the safety limiter; above 1 means the recipe clips and was scaled down.
    float peak = 0.0f;
    bool limited = false;
};

// Interleaved float samples, recipe.channels wide, at recipe.sampleRate.
std::vector<float> RenderRecipe(const SoundRecipe& recipe, const RenderOptions& options = {},
                                RenderInfo* info = nullptr);
// The same into `out`, whose allocation is reused when it is large enough.
void RenderRecipeInto(const SoundRecipe& recipe, const RenderOptions& options, std::vector<float>& out,
                      RenderInfo* info = nullptr);
// Sample frames the recipe renders to when its duration is fixed; 0 when only rendering tells.
size_t FixedRecipeFrames(const SoundRecipe& recipe);

// Renders and stores as a 16-bit clip.
ClipPtr SynthesizeClip(std::string name, const SoundRecipe& recipe, RenderInfo* info = nullptr);

// The layer's gate and its full length (gate + release) in seconds.
float LayerGate(const SynthLayer& layer, const RenderOptions& options);
float LayerLength(const SynthLayer& layer, const RenderOptions& options);

}  // namespace engine
