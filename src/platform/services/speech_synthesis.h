#pragma once
// Text spoken in Brazilian Portuguese, made into a WAV file's bytes (16-bit mono PCM) by
// espeak-ng's pt-br voice; desktop builds only (the browser has a speech synthesis of its own).
//
//   std::optional<std::string> wav = platform::SynthesizeSpeech("Ana, 12 pontos");
//
// Synthesis runs on the calling thread and takes a few tens of milliseconds for a short
// phrase. nullopt (with an error line) when the voice cannot be loaded or nothing came out.
#include <optional>
#include <string>

namespace platform {

std::optional<std::string> SynthesizeSpeech(const std::string& text);

}  // namespace platform
