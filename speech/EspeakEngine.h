#pragma once

#include "speech/SpeechEngine.h"

#include <QtGlobal>

#include <functional>
#include <vector>

namespace xinghe {

/**
 * English speech from espeak-ng. With a sound device the words are heard; without one (or in
 * silent mode) the text is rendered into a buffer and the engine reports speaking for as long as
 * the audio would last, so the program's timing is the same on every machine.
 *
 * espeak-ng keeps its state per process and cannot be started again once terminated: the first
 * engine that needs it starts it, its output (sound device or buffer) then holds for the whole
 * process, and it is terminated at exit. Keep one engine alive at a time.
 */
class EspeakEngine final : public SpeechEngine {
  public:
    enum class Output {
        Automatic, // the sound device when one is found, silent rendering otherwise
        Silent,    // never a sound, the same timing
    };
    // Milliseconds from any fixed point; the default is a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit EspeakEngine(Output output = Output::Automatic, Clock clock = {});
    ~EspeakEngine() override;
    EspeakEngine(const EspeakEngine&) = delete;
    EspeakEngine& operator=(const EspeakEngine&) = delete;

    void Register(const QString& site, const QString& app) override;
    void Speak(const QString& text) override;
    void Speed(int wordsPerMinute) override;
    bool IsSpeaking() override;

    // True once speech goes to a sound device; false while nothing has started or when silent.
    bool playsSound() const { return m_state == State::Playing; }
    // The last text rendered silently: 16-bit mono samples at sampleRate() per second.
    const std::vector<short>& lastSamples() const { return m_samples; }
    int sampleRate() const { return m_sampleRate; }

    // Whether a sound output can be opened right now.
    static bool soundDeviceFound();

  private:
    enum class State { NotStarted, Playing, Rendering, Mute };

    void start();

    Output m_output;
    Clock m_clock;
    State m_state = State::NotStarted;
    int m_wordsPerMinute = 170;
    int m_sampleRate = 0;
    std::vector<short> m_samples;
    qint64 m_silentUntil = 0; // clock time at which the rendered audio would have ended
};

} // namespace xinghe
