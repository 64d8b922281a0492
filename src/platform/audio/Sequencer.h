#pragma once
// Renders a music loop: every note of every instrument, in the sequence's pattern order, mixed
// into one buffer whose length is exactly the sequence. Notes and effect tails that run past
// the end wrap round to the beginning, so the clip loops without a seam.

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicScore.h"
#include "platform/audio/Synth.h"

namespace engine {

// Instrument name -> the recipe it plays (inline ones from the desc, named ones resolved by
// the caller). Every instrument used by a pattern must be present.
using InstrumentRecipes = std::map<std::string, const SoundRecipe*>;

// Seconds one pass of the sequence lasts.
float MusicLength(const MusicScore& desc);

// Interleaved float samples, desc.channels wide: exactly MusicLength() long for a loop, that
// plus the ring-out for a one-pass tune.
std::vector<float> RenderMusic(const MusicScore& desc, const InstrumentRecipes& recipes, RenderInfo* info = nullptr);
// The same into `out`, whose allocation is reused when it is large enough.
void RenderMusicInto(const MusicScore& desc, const InstrumentRecipes& recipes, std::vector<float>& loop,
                     RenderInfo* info = nullptr);
// Sample frames of a loop (known before rendering); 0 for a one-pass tune, whose ring-out only
// rendering tells.
size_t MusicLoopFrames(const MusicScore& desc);

ClipPtr SequenceClip(std::string name, const MusicScore& desc, const InstrumentRecipes& recipes,
                     RenderInfo* info = nullptr);

}  // namespace engine
