/*
 * Turns text into the bytes of a WAV file held in memory. SynthesizeSpeech points a file-level
 * pointer at its own sample buffer, espeak-ng passes its output to Collect, which appends it
 * there, and Wav puts a header in front. The pointer is shared by the whole process, so two
 * syntheses must not overlap.
 */
#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/speech_synthesis.h"

namespace platform {
namespace {

std::vector<int16_t>* collecting = nullptr;

// Returning 0 tells espeak-ng to go on; 1 would stop the synthesis. A null samples pointer marks
// its end.
int Collect(short* samples, int count, espeak_EVENT*) {
  if (collecting && samples) collecting->insert(collecting->end(), samples, samples + count);
  return 0;
}

// espeak-ng is set up once per process; 0 when it could not be.
int SampleRate() {
  // Runs on the first call only, and a failure is kept as well: later calls get 0 without another
  // try.
  static const int rate = [] {
    int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (r <= 0) return 0;
    espeak_SetSynthCallback(Collect);
    espeak_VOICE voice{};
    voice.languages = "pt-br";
    if (espeak_SetVoiceByProperties(&voice) != EE_OK) return 0;
    return r;
  }();
  return rate;
}

void Append(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Wav(const std::vector<int16_t>& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its first 8 bytes: 100 samples make 200 data bytes and a size of 236.
  Append(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Append(out, 16, 4);
  Append(out, 1, 2);  // PCM
  Append(out, 1, 2);  // mono
  Append(out, static_cast<uint32_t>(rate), 4);
  Append(out, static_cast<uint32_t>(rate * 2), 4);
  Append(out, 2, 2);
  Append(out, 16, 2);
  out += "data";
  Append(out, dataBytes, 4);
  for (int16_t s : samples) Append(out, static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace

std::optional<std::string> SynthesizeSpeech(const std::string& text) {
  const int rate = SampleRate();
  if (rate == 0) {
    Log::Error("Speech: the pt-br voice of espeak-ng could not be loaded");
    return std::nullopt;
  }
  std::vector<int16_t> samples;
  collecting = &samples;
  espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  espeak_Synchronize();
  // Cleared before samples goes out of scope, so the pointer never outlives the buffer.
  collecting = nullptr;
  if (result != EE_OK || samples.empty()) {
    Log::Error("Speech: espeak-ng made no sound");
    return std::nullopt;
  }
  return Wav(samples, rate);
}

}  // namespace platform
