/*
 * Synthesizes Portuguese phrases, writes them out as WAV files and has the soxi tool measure them,
 * so both a speech engine and sox must be installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/data_test_support.h"
#include "platform/services/speech_synthesis.h"

namespace {

// The length in seconds that sox reads from the file.
double SoxSeconds(const std::filesystem::path& file) {
  std::string command = "soxi -D '" + file.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  // Failure gives -1, below every lower bound in the test, so a missing tool or unreadable file
  // fails there.
  if (!pipe) return -1;
  char line[64] = {};
  bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  return read ? std::atof(line) : -1;
}

TEST(SpeechSynthesis, APhraseInPortugueseBecomesAWavFileOfAboutItsSpokenLength) {
  data_test::TempFolder folder;
  struct Case {
    const char* text;
    double atLeast, atMost;
  } cases[] = {{"Ana, 12 pontos", 0.6, 4}, {"Ana e Bia contra Caio e Duda, mil duzentos e trinta pontos", 2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<std::string> wav = platform::SynthesizeSpeech(c.text);
    ASSERT_TRUE(wav);
    const auto file = folder.Path() / "speech.wav";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // soxi opens it.
    std::ofstream(file, std::ios::binary) << *wav;
    const double seconds = SoxSeconds(file);
    EXPECT_GE(seconds, c.atLeast);
    EXPECT_LE(seconds, c.atMost);
  }
}

}  // namespace
